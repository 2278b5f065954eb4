/*
 * Assembles 813 segments in memory and sends them to the stream through a single function,
 * Write813, which does the checking, the flushing and the counting. The envelope writers and the
 * common segment shapes fill a Seg813 by chained calls; a bad value only marks the segment, and
 * Write813 turns that mark into a message and a 0. BuildX12Batch wraps the caller's isa, gs and
 * set functions into a BatchOutline and runs BuildBatch on it. While a set is being written,
 * gReturn names its return for the messages. Within a set, ST has to come first because it starts
 * the counter, and SE last because it writes the total.
 */
#include "efile/batches/x12_813.h"

#include "efile/batches/batchbuild.h"
#include "efile/batches/getters.h"
#include "efile/batches/records.h"
#include "efile/core/destfields.h"
#include "efile/core/efileini.h"
#include "efile/core/efilemsg.h"
#include "efile/core/fieldfmt.h"
#include "efile/core/filekind.h"
#include "kernel/daynumber.h"
#include "kernel/kclock.h"
#include "kernel/kfile.h"
#include "kernel/kform.h"
#include "kernel/kini.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "platform/charset/charset.h"

namespace {

constexpr int16_t kProduction = 132;
constexpr int16_t kTest = 133;
constexpr int16_t kOxaDestination = 15;  // its BTI takes the transmitter code from the return
constexpr size_t kIdWidth = 15;
constexpr size_t kControlWidth = 9;
constexpr size_t kSetWidth = 4;
constexpr size_t kTransmitterWidth = 5;
constexpr size_t kBatchIdWidth = 13;

// Not owned: it points at the string given to the innermost living X12ReturnScope, and is null
// outside one. It is shared by the whole process without a lock, so builds must not overlap on
// different threads.
const std::string* gReturn = nullptr;

std::string ReturnName(const KFile& stream) {
    return gReturn ? *gReturn : std::string(stream.GetName());
}

std::string TwoDigits(int value) {
    // The second step keeps the result within 0 to 99 even for a negative value: 2024 gives 24,
    // and -1 gives 99.
    return field::Number((value % 100 + 100) % 100, 2);
}

std::string Today() {
    // One reading of the clock supplies all three parts, so they belong to the same day even
    // around midnight.
    const KClockTime now = KClockNow();
    return TwoDigits(now.year) + TwoDigits(now.month) + TwoDigits(now.day);
}

// A destination text as one element; a text holding a separator is a wrong setting.
bool CleanSetting(std::string_view text) {
    if (X12ElementIsClean(text))
        return true;
    KReportError(MSG_SETTING_MISSING);
    return false;
}

}  // namespace

// Only the address is kept, so path must outlive the scope. Saving the previous pointer lets
// scopes nest, provided they end in reverse order.
X12ReturnScope::X12ReturnScope(const std::string& path) : previous_(gReturn) {
    gReturn = &path;
}

X12ReturnScope::~X12ReturnScope() {
    gReturn = previous_;
}

Seg813::Seg813(std::string_view id, const KFormCopy* copy) : id_(id), seg_(id), copy_(copy) {}

// The flag is separate from the element because 0 is a usable element number here: the envelope
// writers pass it for numbers that come from no element.
void Seg813::Refuse(uint16_t elt) {
    if (!refused_) {
        refused_ = true;
        refusedElt_ = elt;
    }
}

Seg813& Seg813::Lit(std::string_view text) {
    size_t start = 0;
    for (;;) {
        // "MRS*" adds "MRS", then finds no further star from position 4 and adds an empty element.
        // A leading star likewise gives an empty element first.
        const size_t star = text.find(X12_ELEMENT_SEPARATOR, start);
        seg_.Add(text.substr(start, star == std::string_view::npos ? star : star - start));
        if (star == std::string_view::npos)
            return *this;
        start = star + 1;
    }
}

Seg813& Seg813::Text(std::string_view text, uint16_t elt) {
    // A refused text is left out and the chain goes on, so the segment is then one element short.
    // That does no harm because Write813 rejects it before it writes.
    if (!X12ElementIsClean(text))
        Refuse(elt);
    else
        seg_.Add(text);
    return *this;
}

Seg813& Seg813::Elt(uint16_t elt) {
    return Text(X12Text(copy_, elt), elt);
}

Seg813& Seg813::Right(uint16_t elt, size_t width) {
    const std::string text = X12Text(copy_, elt);
    // The stored text is tested before it is cut, so a separator beyond width is refused too.
    if (!X12ElementIsClean(text))
        Refuse(elt);
    else
        seg_.Field(text, width, ' ', field::Align::kRight);
    return *this;
}

Seg813& Seg813::Num(int64_t value, size_t width, uint16_t elt) {
    // Width 0 takes any number, with its minus sign if it has one. With a width, 7 at width 4
    // gives "0007", while -7 and 12345 are refused.
    if (width == 0) {
        seg_.Add(field::Whole(value));
        return *this;
    }
    std::string digits;
    if (value < 0 || !field::Number(digits, value, width))
        Refuse(elt);
    else
        seg_.Add(digits);
    return *this;
}

Seg813& Seg813::Date(int32_t dayNumber, bool bFull, uint16_t elt) {
    int32_t day = 0, month = 0, year = 0;
    DayNumberToDate(dayNumber, &day, &month, &year);
    std::string date;
    // The parts are added to one string in the order year, month, day, and the first that does not
    // fit refuses the whole date. With bFull false, 2024 is reduced to 24.
    if (!(bFull ? field::Number(date, year, 4)
                : field::Number(date, (year % 100 + 100) % 100, 2)) ||
        !field::Number(date, month, 2) || !field::Number(date, day, 2))
        Refuse(elt);
    else
        seg_.Add(date);
    return *this;
}

Seg813& Seg813::Clean(std::string_view text) {
    seg_.Add(text);
    return *this;
}

Seg813& Seg813::Hold(size_t width) {
    seg_.Placeholder(width);
    return *this;
}

Seg813& Seg813::SubSeparator() {
    seg_.SubElementSeparator();
    return *this;
}

int Write813(KFile& stream, uint16_t* counter, const Seg813& segment) {
    // The segment can fail its own ok() without any value having been refused; the message then
    // carries element 0.
    if (segment.refused() || !segment.segment().ok()) {
        const KFormCopy* copy = segment.copy();
        KReportError(MSG_X12_VALUE_REFUSED,
                     {ReturnName(stream), static_cast<int>(copy ? copy->GetForm() : 0),
                      static_cast<int>(segment.refusedElt())});
        return 0;
    }
    const std::string bytes = segment.segment().Finish();
    // The bytes include the terminator, hence the 1 added to the limit. The counter is tested
    // before the write, so the increment below cannot wrap to 0.
    if (bytes.size() > X12_813_MAX_SEGMENT + 1 || (counter && *counter == UINT16_MAX)) {
        KReportError(MSG_X12_SEGMENT_TOO_LONG, {ReturnName(stream), segment.id()});
        return 0;
    }
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    // Flushing before the test brings a buffered write error out at this segment, not at a later
    // one.
    stream.Flush();
    if (stream.bad()) {
        KReportError(MSG_WRITE_ERROR, {stream.GetName()});
        return 0;
    }
    if (counter)
        ++*counter;
    return 1;
}

std::string X12Text(const KFormCopy* copy, uint16_t elt) {
    const std::string text = GetCopyString(copy, elt);
    return IsSendora() ? charset::AnsiToOem(text) : text;
}

const KFormCopy* X12Copy(const KForm* form) {
    return form == nullptr ? nullptr : form->FindCopy(0);
}

std::string LeadingDigits(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9')
        ++n;
    return std::string(text.substr(0, n));
}

std::string PostalHead(std::string_view text) {
    return std::string(text.substr(0, 3));
}

std::string PostalTail(std::string_view text) {
    // The fourth character is skipped whatever it is. The length test is needed because substr
    // throws when its start lies past the end, as with a text of three characters.
    return text.size() > 4 ? std::string(text.substr(4, 3)) : std::string();
}

int Write813Isa(KFile& stream, uint16_t batchType, bool bDestinationReceiver) {
    int16_t type = 0;
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_TRANSMISSION_TYPE, &type, EFILE_INI) ||
        (type != kProduction && type != kTest)) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    std::string sender;
    if (!GetDestSenderId(sender, batchType))
        return 0;
    std::string to = type == kProduction ? "REVCANPR" : "REVCANTR";
    if (bDestinationReceiver && !GetDestReceiverId(to, batchType))
        return 0;
    // Both ids go in through Clean, which tests nothing, so they have to be checked here.
    if (!CleanSetting(sender) || !CleanSetting(to))
        return 0;
    Seg813 isa("ISA", nullptr);
    isa.Lit("00").Clean(std::string(10, ' ')).Lit("00").Clean(std::string(10, ' '));
    // The fixed widths place the held fields: the elements up to the receiver and their separators
    // take 70 characters, the first hold starts there, the second at 77 and the control number at
    // 90. An id that was not padded or cut to 15 would shift all three.
    isa.Lit("ZZ").Clean(field::Text(sender, kIdWidth)).Lit("ZZ").Clean(field::Text(to, kIdWidth));
    isa.Hold(6).Hold(4).Lit("U*00300").Hold(kControlWidth).Lit("1");
    isa.Lit(type == kProduction ? "P" : "T").SubSeparator();
    return Write813(stream, nullptr, isa);
}

int Write813Gs(KFile& stream, uint16_t batchType, const KForm* mainForm,
               std::string_view application) {
    std::string code;
    if (!GetTransmitterCode(code, batchType, mainForm) || !CleanSetting(code))
        return 0;
    const KClockTime now = KClockNow();
    Seg813 gs("GS", X12Copy(mainForm));
    gs.Lit("TF").Clean(code).Lit(application).Clean(Today());
    // The time is held as seconds of the day: 47100 / 3600 is 13 and the remaining 300 / 60 is 5,
    // which gives "1305".
    gs.Clean(TwoDigits(now.seconds / 3600) + TwoDigits((now.seconds % 3600) / 60));
    gs.Hold(kControlWidth);
    gs.Lit("X*003041");
    return Write813(stream, nullptr, gs);
}

int Write813St(KFile& stream, uint16_t* counter, int32_t set) {
    Seg813 st("ST", nullptr);
    st.Lit("813").Num(set, kSetWidth, 0);
    // ST is written without the counter, which is set to 1 only on success, so whatever it held
    // before has no influence.
    if (!Write813(stream, nullptr, st))
        return 0;
    *counter = 1;
    return 1;
}

int Write813Bti(KFile& stream, uint16_t* counter, uint16_t batchType, const KForm* form,
                uint16_t idElt, std::string_view head, std::string_view tail) {
    int16_t dest = 0;
    if (!ReadIniInt(INI_SECTION_EFILE, INI_KEY_FEDERAL_DEST, &dest, EFILE_INI) || dest == 0) {
        KReportError(MSG_SETTING_MISSING);
        return 0;
    }
    const KFormCopy* copy = X12Copy(form);
    std::string code;
    if (dest == kOxaDestination)
        code = X12Text(copy, idElt).substr(0, kTransmitterWidth);
    else if (!GetTransmitterCode(code, batchType, form))
        return 0;
    Seg813 bti("BTI", copy);
    bti.Lit(head).Clean(Today()).Lit("*45").Right(idElt, kBatchIdWidth).Lit("46");
    // The code is checked either way, but the message differs: taken from the return it is refused
    // as a value of idElt, taken from the settings it is reported as a wrong setting.
    if (dest == kOxaDestination)
        bti.Text(field::Text(code, kTransmitterWidth, ' ', field::Align::kRight), idElt);
    else if (CleanSetting(code))
        bti.Clean(field::Text(code, kTransmitterWidth, ' ', field::Align::kRight));
    else
        return 0;
    bti.Lit(tail);
    return Write813(stream, counter, bti);
}

int Write813Se(KFile& stream, uint16_t* counter, int32_t set) {
    Seg813 se("SE", nullptr);
    // The 1 added counts SE itself: after ST and ten segments the counter is 11 and SE writes 12.
    // set must be the number given to ST.
    se.Num(*counter + 1, 0, 0).Num(set, kSetWidth, 0);
    return Write813(stream, counter, se);
}

int Write813Ge(KFile& stream, int32_t sets) {
    Seg813 ge("GE", nullptr);
    ge.Num(sets, 0, 0);
    ge.Hold(kControlWidth);
    return Write813(stream, nullptr, ge);
}

int Write813Iea(KFile& stream, int32_t groups) {
    Seg813 iea("IEA", nullptr);
    iea.Num(groups, 0, 0);
    iea.Hold(kControlWidth);
    return Write813(stream, nullptr, iea);
}

// A segment of fixed text only: "FGS*FX".
int Write813Fixed(KFile& stream, uint16_t* counter, const char* id, const char* text) {
    Seg813 seg(id, nullptr);
    seg.Lit(text);
    return Write813(stream, counter, seg);
}

// "<id>*<lead><element's text>"; conditional writers skip an empty text.
int Write813Text(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* id,
                 const char* lead, uint16_t elt, bool bSkipEmpty) {
    if (bSkipEmpty && X12Text(copy, elt).empty())
        return 1;
    Seg813 seg(id, copy);
    seg.Lit(lead).Elt(elt);
    return Write813(stream, counter, seg);
}

// "<id>*<lead><element's long as %ld>"; conditional writers skip 0.
int Write813Long(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* id,
                 const char* lead, uint16_t elt, bool bSkipZero) {
    const int32_t value = GetCopyLong(copy, elt);
    if (bSkipZero && value == 0)
        return 1;
    Seg813 seg(id, copy);
    seg.Lit(lead).Num(value, 0, elt);
    return Write813(stream, counter, seg);
}

int Write813Date(KFile& stream, uint16_t* counter, const KFormCopy* copy, const char* lead,
                 uint16_t elt, bool bFull) {
    Seg813 seg("DTM", copy);
    // There is no skip for 0 here: the element is converted and the segment written whatever it
    // holds.
    seg.Lit(lead).Date(GetCopyLong(copy, elt), bFull, elt);
    return Write813(stream, counter, seg);
}

int BuildX12Batch(KFile& stream, tk::StringList& list, const std::vector<uint16_t>& forms,
                  const std::function<int(KFile&)>& isa,
                  const std::function<int(KFile&, const KForm*)>& gs, const X12SetWriter& set,
                  BatchProgress* progress, std::vector<int32_t>* rows) {
    // The lambdas hold gs and set by reference, so the outline must not be used after this call
    // returns.
    const BatchOutline outline{FILE_FEDERAL_X12,
                               forms,
                               isa,
                               [&](KFile& out, const KReadForms& first, RecordContext&) {
                                   // The first entry of forms must be the main form, since its
                                   // position decides what gs receives.
                                   return gs(out, first[0].get());
                               },
                               [&](KFile& out, const KReadForms& read, const RecordContext& context,
                                   int32_t number, int&, int&) {
                                   // The scope lasts for the whole set, and the counter below
                                   // starts afresh for each return.
                                   X12ReturnScope scope(context.source);
                                   uint16_t counter = 0;
                                   return set(out, &counter, number, read);
                               },
                               [](const KReadForms&, int32_t number) { return number; },
                               [](KFile& out, int32_t returns, int, int) {
                                   return Write813Ge(out, returns) && Write813Iea(out, 1);
                               }};
    return BuildBatch(stream, list, outline, progress, rows);
}
