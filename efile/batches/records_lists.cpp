// The line-code lists of records 02 and 03 (records.h tells the items).

#include <cstdlib>
#include <span>
#include <string>

#include "efile/batches/batchmsg.h"
#include "efile/batches/getters.h"
#include "efile/batches/records.h"
#include "efile/core/fieldfmt.h"
#include "kernel/daynumber.h"
#include "kernel/kflagtype.h"
#include "kernel/kform.h"
#include "kernel/kreport.h"

namespace {

constexpr uint16_t kDateLineCode = 3;  // in list 02: a day number written CCYYMMDD

// A whole number at least minWidth digits wide, zeros on the left ("%0*ld"), never cut.
void AppendPadded(std::string& out, int64_t value, size_t minWidth) {
    // The sign is written before the zeros, so minWidth counts digits only.
    if (value < 0)
        out += '-';
    // Negating as unsigned also gives the right magnitude for the lowest int64_t, where a plain
    // -value would overflow.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // Twenty characters hold the longest uint64_t. Digits come out lowest first, so the room is
    // filled from its end and no terminator is kept.
    char room[20];
    char* digits = room + sizeof room;
    // The test is at the end so that 0 still gives one digit.
    do {
        *--digits = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const size_t count = static_cast<size_t>(room + sizeof room - digits);
    // 7 at width 3 becomes "007"; 12345 at width 3 stays whole.
    if (count < minWidth)
        out.append(minWidth - count, '0');
    out.append(digits, count);
}

// The value part of an item, or false when the element gives no item. A real that cannot be
// counted in cents sets *pbBad.
bool ItemValue(std::string& value, const KFormCopy* copy, const LineCodeRow& row, bool bList02,
               bool* pbBad) {
    const KFlagType* held = GetCopyValue(copy, static_cast<uint16_t>(row.elt));
    if (held == nullptr)
        return false;
    const uint16_t elt = static_cast<uint16_t>(row.elt);
    switch (held->GetType()) {
        case KFlagType::isString: {
            const std::string_view text = GetCopyText(copy, elt);
            if (text.empty())
                return false;
            size_t n = 0;
            // Only the leading digits are kept: "125A" gives "125". A text that starts with
            // anything else still returns true with an empty value, so its item is the line code
            // alone.
            while (n < text.size() && text[n] >= '0' && text[n] <= '9')
                ++n;
            value.assign(text.substr(0, n));
            return true;
        }
        case KFlagType::isReal: {
            const double amount = static_cast<const KReal*>(held)->GetValue();
            if (amount == 0.0)
                return false;
            int64_t cents = 0;
            // This false differs from the others: *pbBad makes the caller give up the whole list
            // instead of skipping the row.
            if (!field::Cents(amount, cents)) {
                *pbBad = true;
                return false;
            }
            // On rows marked negative, '&' stands in place of the minus sign: -12.50 is -1250
            // cents and gives "&1250". On other rows AppendPadded writes "-1250".
            if (amount < 0 && row.negative) {
                value = "&";
                cents = -cents;
            }
            AppendPadded(value, cents, 1);
            return true;
        }
        case KFlagType::isLong: {
            const int64_t number = static_cast<const KLong*>(held)->GetValue();
            if (number == 0)
                return false;
            // The date test comes before the sign test, so the date row never takes '&'. Widths 4,
            // 2 and 2 keep a date such as 5 March 2024 at eight digits, "20240305".
            if (bList02 && row.code == kDateLineCode) {
                int32_t day = 0, month = 0, year = 0;
                DayNumberToDate(static_cast<int32_t>(number), &day, &month, &year);
                AppendPadded(value, year, 4);
                AppendPadded(value, month, 2);
                AppendPadded(value, day, 2);
            } else if (number < 0 && row.negative) {
                value = "&";
                AppendPadded(value, -number, 1);
            } else {
                AppendPadded(value, number, 1);
            }
            return true;
        }
        default:
            return false;
    }
}

int WriteLineList(std::string& record, const KFormCopy* copy, std::span<const LineCodeRow> rows,
                  bool bList02, const RecordContext& context) {
    const size_t codeWidth = bList02 ? 3 : 4;
    const size_t max = bList02 ? LINE_LIST_02_MAX : LINE_LIST_03_MAX;
    // The list is made at the end of the record, which keeps its length when it fails.
    const size_t start = record.size();
    std::string value;
    for (const LineCodeRow& row : rows) {
        // A negative element marks the end of the table.
        if (row.elt < 0)
            break;
        // Most rows name elements the copy does not hold.
        if (copy == nullptr ||
            copy->TypeOf(static_cast<uint16_t>(row.elt)) == KFlagType::isUndefined)
            continue;
        // The string is reused from row to row and AppendPadded only appends, so an old value
        // would otherwise run into the new one.
        value.clear();
        bool bBad = false;
        if (!ItemValue(value, copy, row, bList02, &bBad)) {
            if (bBad) {
                record.resize(start);
                KReportError(MSG_FIELD_TOO_WIDE,
                             {context.source, copy ? copy->GetForm() : 0, row.elt});
                return 0;
            }
            continue;
        }
        // The separator depends on where the list starts, not on whether the record is empty,
        // because earlier fields may already be in it.
        if (record.size() > start)
            record += '-';
        // Code 12 with value 1250 gives "0121250" in list 02 and "00121250" in list 03.
        AppendPadded(record, row.code, codeWidth);
        record += value;
        // The limit counts codes, values and separators, but not what stood in the record before.
        // One item too many drops the whole list, never just its tail.
        if (record.size() - start > max) {
            record.resize(start);
            KReportError(MSG_LINE_LIST_TOO_LONG, {context.source, max});
            return 0;
        }
    }
    return 1;
}

}  // namespace

// A null form becomes a null copy, which skips each row: the record stays as it was and the result
// is 1.
int WriteLineList02(std::string& record, const KForm* form6, const RecordContext& context) {
    return WriteLineList(record, form6 ? form6->FindCopy(0) : nullptr, LineCodeTable02(), true,
                         context);
}

int WriteLineList03(std::string& record, const KFormCopy* copy, const RecordContext& context) {
    return WriteLineList(record, copy, LineCodeTable03(), false, context);
}
