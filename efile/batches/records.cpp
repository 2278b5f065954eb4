/*
 * Builds the records of a batch in memory and writes each one to the stream whole, with its line
 * end. Records 02, 03 and 04 are driven by constant tables: one loop walks the rows in order and
 * appends each field, so the order and widths of the rows are the layout. Records 02 and 03 then
 * receive their line-code list and, last, their real length in the first four bytes. The header
 * and trailer are put together by hand. A failure at any step answers 0 before that record reaches
 * the stream, and the counts go up only after a good write.
 */
#include "efile/batches/records.h"

#include <algorithm>
#include <span>

#include "efile/batches/batchmsg.h"
#include "efile/batches/getters.h"
#include "efile/core/basecodes.h"
#include "efile/core/destfields.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/fieldfmt.h"
#include "efile/core/filekind.h"
#include "kernel/daynumber.h"
#include "kernel/kfile.h"
#include "kernel/kform.h"
#include "kernel/kini.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "platform/charset/charset.h"

namespace {

// How a field is filled.
enum class Conv : uint8_t {
    kConst,        // the field's fixed text
    kZeroText,     // "%0Ns": right-aligned, zeros on the left
    kBlankText,    // "%Ns": right-aligned, blanks on the left
    kLeftText,     // "% -Ns": left-aligned, blanks on the right
    kNulText,      // "%0s", "%1s", "%01s": the text, then NUL bytes
    kHead3,        // "%03s" of the text's first three characters
    kFrom5,        // "%03s" of the text from its fifth character (empty when shorter)
    kBlankNumber,  // "%Nld"
    kZeroNumber,   // "%0Nld"
    kDate8,        // a day number as DDMMYYYY
    kDate6,        // a day number as DDMMYY
    kId13,         // "%013s" under the destination-18 rule
};

// One row of a record table. The fixed text is used by kConst rows alone, which leave the element
// at 0; the other rows carry a null text. A changed width moves every later field of the record.
struct FieldSpec {
    uint8_t width;
    Conv conv;
    uint16_t elt;
    const char* text;
};

constexpr FieldSpec F(uint8_t width, Conv conv, uint16_t elt) {
    return {width, conv, elt, nullptr};
}
constexpr FieldSpec K(uint8_t width, const char* text) {
    return {width, Conv::kConst, 0, text};
}

using C = Conv;

// Record 02: elements of form 6. Offsets in the comments.
constexpr FieldSpec kRecord02[] = {
    K(4, "0000"),               // 0   length, patched
    K(2, "02"),                 // 4
    F(13, C::kId13, 3),         // 6
    F(7, C::kZeroText, 1),      // 19
    F(8, C::kZeroText, 4),      // 26
    F(9, C::kBlankNumber, 5),   // 34
    F(8, C::kDate8, 6),         // 43
    F(2, C::kBlankText, 7),     // 51
    F(2, C::kBlankText, 8),     // 53
    F(1, C::kNulText, 9),       // 55
    F(9, C::kZeroNumber, 10),   // 56
    F(4, C::kBlankText, 11),    // 65
    F(30, C::kLeftText, 12),    // 69
    F(30, C::kLeftText, 471),   // 99
    F(26, C::kLeftText, 13),    // 129
    F(30, C::kLeftText, 14),    // 155
    F(28, C::kLeftText, 15),    // 185
    F(2, C::kZeroText, 16),     // 213
    F(3, C::kHead3, 17),        // 215
    F(3, C::kFrom5, 17),        // 218
    F(3, C::kZeroText, 52),     // 221
    F(7, C::kZeroText, 26),     // 224
    F(1, C::kNulText, 19),      // 231
    F(2, C::kBlankText, 18),    // 232
    F(1, C::kZeroNumber, 229),  // 234
    F(1, C::kNulText, 44),      // 235
    F(2, C::kZeroNumber, 47),   // 236
    F(9, C::kZeroNumber, 20),   // 238
    F(2, C::kZeroNumber, 141),  // 247
    K(4, "005 "),               // 249
    F(6, C::kDate6, 161),       // 253
    K(9, "000000000"),          // 259
    F(1, C::kNulText, 285),     // 268
};

// Record 03: elements of the form-3 copy.
constexpr FieldSpec kRecord03[] = {
    K(4, "0000"),              // 0   length, patched
    K(2, "03"),                // 4
    F(13, C::kId13, 3),        // 6
    F(2, C::kZeroNumber, 4),   // 19
    F(1, C::kNulText, 7),      // 21
    F(4, C::kZeroText, 8),     // 22
    F(30, C::kLeftText, 9),    // 26
    F(30, C::kLeftText, 10),   // 56
    F(3, C::kHead3, 11),       // 86
    F(3, C::kFrom5, 11),       // 89
    F(8, C::kDate8, 12),       // 92
    F(8, C::kDate8, 13),       // 100
    F(9, C::kLeftText, 70),    // 108
    F(9, C::kLeftText, 80),    // 117
    F(1, C::kZeroNumber, 23),  // 126
    F(9, C::kZeroText, 14),    // 127
    F(2, C::kZeroText, 15),    // 136
    F(8, C::kZeroText, 16),    // 138
    F(1, C::kZeroNumber, 17),  // 146
    F(15, C::kLeftText, 401),  // 147
};

// Record 04: elements of form 1.
constexpr FieldSpec kRecord04[] = {
    K(4, "0137"),               // 0
    K(2, "04"),                 // 4
    F(13, C::kId13, 25),        // 6
    F(7, C::kZeroText, 23),     // 19
    F(8, C::kZeroText, 26),     // 26
    F(9, C::kBlankNumber, 27),  // 34
    F(8, C::kDate8, 28),        // 43
    F(30, C::kLeftText, 29),    // 51
    F(30, C::kLeftText, 36),    // 81
    F(1, C::kNulText, 30),      // 111 the first character of the text
    K(3, "005"),                // 112
    K(1, " "),                  // 115
    F(6, C::kDate6, 32),        // 116
    K(15, "000000000000000"),   // 122
};

constexpr uint16_t ELT_FEDERAL_CODE = 5;  // form 6: the long coded under the destination-18 rule
constexpr uint16_t ELT_SEND_CODE = 27;    // form 1: the same
// The 13 characters of the id are 5 kept ones, 2 of the prefix and 6 of the code.
constexpr size_t kIdPrefixKeep = 5;
// Room that holds a usual record with its line list whole.
constexpr size_t kRecordRoom = 1024;

// The text of an element as the document stores it. The e-filing program's reader turned
// stored texts into the Windows character set; the batch carries them in the DOS one.
// The text is a view of the element or of room.
std::string_view RecordText(const KFormCopy* copy, uint16_t elt, std::string& room) {
    // The view must not outlive the element or room, whichever holds it. The conversion is done in
    // room so that the element keeps its own character set.
    const std::string_view text = GetCopyText(copy, elt);
    if (!IsSendora())
        return text;
    room.assign(text);
    charset::AnsiToOemInPlace(room.data(), room.size());
    return room;
}

// Returns an owned string, because the view may point into the local room, which ends with this
// call.
std::string RecordText(const KFormCopy* copy, uint16_t elt) {
    std::string room;
    return std::string(RecordText(copy, elt, room));
}

const KFormCopy* CurrentCopy(const KForm* form) {
    return form == nullptr ? nullptr : form->FindCopy(0);
}

// Answers 0 so that a caller can return the call itself. A null copy is reported as form 0.
int FieldTooWide(const RecordContext& context, const KFormCopy* copy, uint16_t elt) {
    KReportError(MSG_FIELD_TOO_WIDE, {context.source, copy ? copy->GetForm() : 0, elt});
    return 0;
}

// DDMMYYYY (or DDMMYY) of a day number.
bool AppendDate(std::string& out, int32_t dayNumber, bool fullYear) {
    int32_t day = 0, month = 0, year = 0;
    DayNumberToDate(dayNumber, &day, &month, &year);
    // Day and month may already be appended when the year turns out too wide, so the old size is
    // kept to take a partial date off again.
    const size_t before = out.size();
    // The two-digit year is brought into 0 to 99 even when the remainder is negative: 1998 gives
    // 98, and -1 gives -1 + 100 = 99.
    const bool ok =
        field::Number(out, day, 2) && field::Number(out, month, 2) &&
        (fullYear ? field::Number(out, year, 4) : field::Number(out, (year % 100 + 100) % 100, 2));
    if (!ok)
        out.resize(before);
    return ok;
}

// Fills the fields of fields from the copy. codeValue is the long coded under the
// destination-18 rule.
int AppendFields(std::string& out, std::span<const FieldSpec> fields, const KFormCopy* copy,
                 int32_t codeValue, const RecordContext& context) {
    std::string room;
    const bool toDos = IsSendora();
    for (const FieldSpec& f : fields) {
        // An element's text in its field, turned into the DOS character set where it lies in
        // the record (the padding is left or right of it).
        auto text = [&](std::string_view value, char pad, field::Align align) {
            // The field's start is taken before the append, since the text is converted at its
            // place inside the finished field.
            const size_t at = out.size();
            field::AppendText(out, value, f.width, pad, align);
            // Only the text's own bytes are converted, not the padding. A text of 3 characters
            // right-aligned in a field of 7 begins at offset 7 - 3 = 4 of the field; one longer
            // than the field counts as the full width and begins at 0.
            const size_t n = std::min<size_t>(value.size(), f.width);
            if (toDos && n > 0)
                charset::AnsiToOemInPlace(
                    out.data() + at + (align == field::Align::kRight ? f.width - n : 0), n);
        };
        switch (f.conv) {
            case Conv::kConst:
                field::AppendText(out, f.text, f.width);
                break;
            case Conv::kZeroText:
                text(GetCopyText(copy, f.elt), '0', field::Align::kRight);
                break;
            case Conv::kBlankText:
                text(GetCopyText(copy, f.elt), ' ', field::Align::kRight);
                break;
            case Conv::kLeftText:
                text(GetCopyText(copy, f.elt), ' ', field::Align::kLeft);
                break;
            case Conv::kNulText:
                text(GetCopyText(copy, f.elt), '\0', field::Align::kLeft);
                break;
            case Conv::kHead3:
                // Together with kFrom5 this splits one text into two fields: "ABC-DEF" gives "ABC"
                // here and "DEF" there, and the fourth character goes into neither.
                text(GetCopyText(copy, f.elt).substr(0, 3), '0', field::Align::kRight);
                break;
            case Conv::kFrom5: {
                const std::string_view value = GetCopyText(copy, f.elt);
                // The size test comes first because substr throws when its start lies beyond the
                // end; a text of four characters or fewer gives "000".
                text(value.size() > 4 ? value.substr(4) : std::string_view(), '0',
                     field::Align::kRight);
                break;
            }
            case Conv::kBlankNumber:
            case Conv::kZeroNumber:
                // An element without a value arrives as 0 and is written as a number all the same,
                // so the field is never left out.
                if (!field::Number(out, GetCopyLong(copy, f.elt), f.width,
                                   f.conv == Conv::kZeroNumber ? '0' : ' '))
                    return FieldTooWide(context, copy, f.elt);
                break;
            case Conv::kDate8:
            case Conv::kDate6:
                // A missing date arrives as day number 0 and is converted like any other.
                if (!AppendDate(out, GetCopyLong(copy, f.elt), f.conv == Conv::kDate8))
                    return FieldTooWide(context, copy, f.elt);
                break;
            case Conv::kId13: {
                // The text is padded to its full width and converted before anything is joined to
                // it, so the prefix and the code are not converted with it.
                std::string id =
                    field::Text(RecordText(copy, f.elt, room), f.width, '0', field::Align::kRight);
                if (context.bPrefixRule) {
                    char code[7] = {};
                    // The array starts as all zeros, so the code ends in a NUL and can be joined
                    // as a C string.
                    if (!EncodeBase32(codeValue, code))
                        return 0;
                    // The five characters kept are those of the padded id: "12345678" becomes
                    // "0000012345678", of which "00000" stays in front of the prefix and the code.
                    id = id.substr(0, kIdPrefixKeep) + context.prefix.substr(0, 2) + code;
                }
                field::AppendText(out, id, f.width);
                break;
            }
        }
    }
    return 1;
}

// The record and its line end, in one write.
int WriteWhole(KFile& stream, std::string& record) {
    // The line end is added after the length has been set and is therefore not counted in it. The
    // caller's string keeps these two bytes, so a record must not be written twice from the same
    // string.
    record += "\r\n";
    stream.Write(record.data(), static_cast<int>(record.size()));
    if (!stream.good()) {
        KReportError(MSG_WRITE_ERROR, {stream.GetName()});
        return 0;
    }
    return 1;
}

}  // namespace

int WriteHeaderRecord(KFile& stream, uint16_t batchType, const KForm* mainForm) {
    int16_t transmission = 0;
    // The setting and then the transmitter code are checked before the record is begun, so a
    // refused header puts nothing into the stream.
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_TRANSMISSION_TYPE, &transmission, EFILE_INI) ||
        (transmission != TRANSMISSION_PRODUCTION && transmission != TRANSMISSION_TEST)) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    std::string transmitter;
    if (!GetTransmitterCode(transmitter, batchType, mainForm))
        return 0;
    const bool bSend = batchType == FILE_SEND_FIXED;
    // Length "0100" and type "01" in one text. The length is fixed here and not patched, so the
    // parts below must add up to 100 bytes.
    std::string record = "010001";
    record += bSend ? '1' : '0';
    record += transmission == TRANSMISSION_PRODUCTION ? '1' : '2';
    record += field::Text(transmitter, 5);
    // The first five characters of the batch's id element, with NUL bytes after a shorter text.
    record += field::Text(RecordText(CurrentCopy(mainForm), bSend ? ELT_SEND_ID : ELT_FEDERAL_ID),
                          5, '\0');
    // The parts before this come to 6 + 1 + 1 + 5 + 5 = 18 bytes, and these 82 zeros make 100.
    record += std::string(10 + 10 + 62, '0');
    return WriteWhole(stream, record);
}

// The long of form 6 is passed in any case, but is used only when the context's prefix rule is on.
int WriteRecord02(std::string& record, const KForm* form6, const RecordContext& context) {
    return AppendFields(record, kRecord02, CurrentCopy(form6), GetFormLong(form6, ELT_FEDERAL_CODE),
                        context);
}

int WriteRecord03(std::string& record, const KForm* form6, const KFormCopy* copy,
                  const RecordContext& context) {
    // The fields come from the slip's copy but the coded long from form 6, so all slips of a
    // return carry the same code as its record 02.
    return AppendFields(record, kRecord03, copy, GetFormLong(form6, ELT_FEDERAL_CODE), context);
}

int PatchRecordLength(std::string& record, const RecordContext& context) {
    // The lower bound makes sure that the four bytes to be replaced exist.
    if (record.size() < 4 || record.size() > RECORD_MAX_LENGTH) {
        KReportError(MSG_RECORD_TOO_LONG, {context.source, RECORD_MAX_LENGTH});
        return 0;
    }
    // The size includes these four digits themselves; a record 02 with an empty list is 269 bytes
    // and gets "0269".
    record.replace(0, 4, field::Number(static_cast<int64_t>(record.size()), 4));
    return 1;
}

int WriteRecordGroup02(KFile& stream, const KForm* form6, const RecordContext& context,
                       int& count) {
    std::string record;
    record.reserve(kRecordRoom);
    // The order matters: the list must follow the fixed part, the length needs both, and the write
    // must come last because it adds the line end.
    if (!WriteRecord02(record, form6, context) || !WriteLineList02(record, form6, context) ||
        !PatchRecordLength(record, context) || !WriteWhole(stream, record))
        return 0;
    ++count;
    return 1;
}

int WriteRecords03(KFile& stream, const KForm* form6, const KForm* form3,
                   const RecordContext& context, int& count) {
    // A return without form 3 has no slips, which is a success and leaves the count alone.
    if (form3 == nullptr)
        return 1;
    for (const KFormCopy* copy = form3->GetFirstCopy(); copy != nullptr; copy = copy->GetNext()) {
        // Leading blanks are already gone from the text, so " 03" matches as well; a copy without
        // this element gives an empty text and is passed over.
        if (GetCopyText(copy, ELT_SLIP_KIND) != "03")
            continue;
        std::string record;
        record.reserve(kRecordRoom);
        // When a later copy fails, the records of earlier copies are already in the stream and in
        // the count; undoing them is left to the caller.
        if (!WriteRecord03(record, form6, copy, context) ||
            !WriteLineList03(record, copy, context) || !PatchRecordLength(record, context) ||
            !WriteWhole(stream, record))
            return 0;
        ++count;
    }
    return 1;
}

// No list follows and no length is patched: the table carries the length "0137" as fixed text, so
// its widths must go on adding up to 137.
int WriteRecord04(KFile& stream, const KForm* form1, const RecordContext& context) {
    std::string record;
    return AppendFields(record, kRecord04, CurrentCopy(form1), GetFormLong(form1, ELT_SEND_CODE),
                        context) &&
           WriteWhole(stream, record);
}

int WriteTrailerRecord(KFile& stream, int countA, int countB) {
    std::string record = "001899";
    // Each count is tested before the sum, which therefore stays below 20000. The sum can be too
    // wide when both counts fit: 6000 and 5000 give 11000, which is refused. Counts 2 and 5 give
    // "0002", "0005" and "0007" after the "001899".
    if (countA < 0 || countB < 0 || !field::Number(record, countA, 4) ||
        !field::Number(record, countB, 4) || !field::Number(record, countA + countB, 4)) {
        KReportError(MSG_TOO_MANY_RECORDS, {RECORD_MAX_LENGTH});
        return 0;
    }
    return WriteWhole(stream, record);
}
