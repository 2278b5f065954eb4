#include "kernel/datamask.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/choicevalue.h"
#include "kernel/daynumber.h"
#include "kernel/editmask.h"
#include "kernel/kappoptions.h"
#include "kernel/kassert.h"
#include "kernel/kflagtype.h"
#include "kernel/kformat.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "kernel/sinnumber.h"
#include "platform/charset/asciicase.h"

// A check whose report carries the program's own expression text.
#define MASK_CHECK(cond, text) \
    (static_cast<bool>(cond) || (!IsTessaro() && (KAssertFailed(text, __FILE__, __LINE__), false)))

namespace {

bool UseFrench() {
    return KAppOptions::UseFrench(TheAppOptions()) != 0;
}

constexpr uint16_t kMsgBadSin = 29;
constexpr uint16_t kMsgBadDate = 32;
constexpr uint16_t kLongDateResType = 1400;

// The largest amount text formatted before the width test; wider amounts show "*".
constexpr size_t kAmountBuffer = 64;

void PutText(char* buf, size_t size, const char* text, size_t max = static_cast<size_t>(-1)) {
    if (size == 0) {
        return;
    }
    size_t n = std::strlen(text);
    if (n > max) {
        n = max;
    }
    if (n > size - 1) {
        n = size - 1;
    }
    std::memmove(buf, text, n);
    buf[n] = '\0';
}

void PutFormatted(char* buf, size_t size, const char* format, const KFormatArgs& args) {
    KFormat(buf, size, format, args);
}

// Rounding can leave a negative zero, which would print as "-0".
double NoNegativeZero(double v) {
    return v == 0 ? 0.0 : v;
}

const KString* AsString(const KFlagType* p) {
    if (!MASK_CHECK(p->GetType() == KFlagType::isString, "pData->type==KFlagType::isString")) {
        return nullptr;
    }
    return static_cast<const KString*>(p);
}

const KReal* AsReal(const KFlagType* p) {
    if (!MASK_CHECK(p->GetType() == KFlagType::isReal, "pData->type==KFlagType::isReal")) {
        return nullptr;
    }
    return static_cast<const KReal*>(p);
}

const KLong* AsLong(const KFlagType* p) {
    if (!MASK_CHECK(p->GetType() == KFlagType::isLong, "pData->type==KFlagType::isLong")) {
        return nullptr;
    }
    return static_cast<const KLong*>(p);
}

KString* AsString(KFlagType* p) {
    return const_cast<KString*>(AsString(static_cast<const KFlagType*>(p)));
}
KReal* AsReal(KFlagType* p) {
    return const_cast<KReal*>(AsReal(static_cast<const KFlagType*>(p)));
}
KLong* AsLong(KFlagType* p) {
    return const_cast<KLong*>(AsLong(static_cast<const KFlagType*>(p)));
}

// ---- to text ----

// Strings.
void StringLeft(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KString* s = AsString(p);
    if (!s) {
        PutText(buf, size, "");
        return;
    }
    // A width of -1 here means the pattern had none: the whole text.
    PutText(buf, size, *s, width < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(width));
}

void RightAligned(char* buf, size_t size, const char* text, int16_t width) {
    PutFormatted(buf, size, "%*s", {static_cast<int>(width), text});
}

void StringRight(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KString* s = AsString(p);
    RightAligned(buf, size, s ? static_cast<const char*>(*s) : "", width);
}

void YesNoText(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KString* s = AsString(p);
    const char* text = s ? static_cast<const char*>(*s) : "";
    if (UseFrench() && text[0] == 'Y') {
        text = "O";
    }
    RightAligned(buf, size, text, width);
}

// Amounts: the number right-aligned in the width ("*" when it is wider and the mask says
// so), then the thousands separators. Widths are at most kAmountBuffer.
void AmountText(char* buf, size_t size, const char* number, int16_t width, int16_t sepWidth,
                bool star) {
    const int w =
        width < 0
            ? 0
            : (width > static_cast<int>(kAmountBuffer) ? static_cast<int>(kAmountBuffer) : width);
    if (star && std::strlen(number) > static_cast<size_t>(w)) {
        PutText(buf, size, "*");
        return;
    }
    char aligned[2 * kAmountBuffer + 1];
    KFormat(aligned, sizeof aligned, "%*s", {w, number});
    char separated[sizeof aligned];
    InsertThousandsSeparators(separated, aligned, sepWidth);
    PutText(buf, size, separated);
}

void RealCents(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KReal* r = AsReal(p);
    char number[kAmountBuffer];
    std::snprintf(number, sizeof number, "%.2f",
                  NoNegativeZero(KReal::RoundToCents(r ? r->GetValue() : 0)));
    AmountText(buf, size, number, width, static_cast<int16_t>(width - 2), true);
}

void RealWhole(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KReal* r = AsReal(p);
    char number[kAmountBuffer];
    std::snprintf(number, sizeof number, "%.0f", NoNegativeZero(std::trunc(r ? r->GetValue() : 0)));
    AmountText(buf, size, number, width, static_cast<int16_t>(width + 1), false);
}

// Mask 7: no decimals; half a unit rounds away from zero, as the program's amounts do.
void RealRounded(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KReal* r = AsReal(p);
    char number[kAmountBuffer];
    std::snprintf(number, sizeof number, "%.0f", NoNegativeZero(std::round(r ? r->GetValue() : 0)));
    AmountText(buf, size, number, width, static_cast<int16_t>(width + 1), true);
}

// Mask 8: a long in ten-thousandths; the sign belongs to the whole amount.
void LongFixed4(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KLong* l = AsLong(p);
    const int64_t v = l ? l->GetValue() : 0;
    if (v > 9999999) {
        PutText(buf, size, "*");
        return;
    }
    const int64_t a = v < 0 ? -v : v;
    char whole[32];
    std::snprintf(whole, sizeof whole, "%s%lld", v < 0 ? "-" : "",
                  static_cast<long long>(a / 10000));
    const int wholeWidth = width - 5 > 0 ? (width - 5 > 40 ? 40 : width - 5) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%*s.%04lld", wholeWidth, whole,
                  static_cast<long long>(a % 10000));
    PutText(buf, size, text);
}

void LongSeparated(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KLong* l = AsLong(p);
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(l ? l->GetValue() : 0));
    AmountText(buf, size, number, width, static_cast<int16_t>(width + 1), false);
}

void LongPlain(char* buf, size_t size, const KFlagType* p, int16_t width) {
    const KLong* l = AsLong(p);
    PutFormatted(buf, size, "%*ld", {static_cast<int>(width), l ? l->GetValue() : 0});
}

void SinText(char* buf, size_t size, const KFlagType* p, int16_t) {
    const KLong* l = AsLong(p);
    const int32_t v = l ? l->GetValue() : 0;
    PutFormatted(buf, size, gMaskTable[12].format, {v / 1000000, (v / 1000) % 1000, v % 1000});
}

template <int K>
void CheckText(char* buf, size_t size, const KFlagType* p, int16_t) {
    const KLong* l = AsLong(p);
    PutText(buf, size, l && l->GetValue() == K ? "X" : " ");
}

struct Ymd {
    int32_t day, month, year;
};

Ymd DateOf(const KFlagType* p) {
    const KLong* l = AsLong(p);
    Ymd d{0, 0, 0};
    DayNumberToDate(l ? l->GetValue() : 0, &d.day, &d.month, &d.year);
    return d;
}

template <int Mask>
void DateText(char* buf, size_t size, const KFlagType* p, int16_t) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const Ymd d = DateOf(p);
    const char* format = gMaskTable[Mask].format;
    switch (Mask) {
        case 23:
            PutFormatted(buf, size, format, {d.day, d.month, d.year - 1900});
            break;
        case 24:
            PutFormatted(buf, size, format,
                         {d.day, d.month >= 1 && d.month <= 12 ? kMonths[d.month - 1] : "???",
                          d.year - 1900});
            break;
        case 25:
            PutFormatted(buf, size, format, {d.day, d.month, d.year});
            break;
        case 26:
            PutFormatted(buf, size, format, {d.year - 1900, d.month, d.day});
            break;
        case 27:
            PutFormatted(buf, size, format, {d.year, d.month, d.day});
            break;
        case 28:
            PutFormatted(buf, size, format, {d.day, d.month});
            break;
        case 29:
            PutFormatted(buf, size, format, {d.month, d.day});
            break;
        case 30:
            PutFormatted(buf, size, format, {d.year - 1900, d.month});
            break;
        case 31:
            PutFormatted(buf, size, format, {d.month, d.year - 1900});
            break;
        case 32:
            PutFormatted(buf, size, format, {d.year - 1000, d.month, d.day});
            break;
    }
}

// Mask 33: the long date; the format and the month names are string resources (1400, n).
void LongDateText(char* buf, size_t size, const KFlagType* p, int16_t) {
    const Ymd d = DateOf(p);
    const std::string format = LoadResString(kLongDateResType, 0);
    const std::string month = d.month >= 1 && d.month <= 12
                                  ? LoadResString(kLongDateResType, static_cast<uint16_t>(d.month))
                                  : "";
    if (UseFrench()) {
        PutFormatted(buf, size, format.c_str(), {d.day, month, d.year});
    } else {
        PutFormatted(buf, size, format.c_str(), {month, d.day, d.year});
    }
}

// ---- from text ----

void StoreString(KFlagType* p, const char* text) {
    if (KString* s = AsString(p)) {
        *s = KString(text);
    }
}

int StringTyped(KFlagType* p, const char* text) {
    if (!AsString(p)) {
        return 0;
    }
    StoreString(p, text);
    return 1;
}

int YesNoTyped(KFlagType* p, const char* text) {
    if (!AsString(p)) {
        return 0;
    }
    StoreString(p, text[0] == 'O' ? "Y" : text);
    return 1;
}

int CrossTyped(KFlagType* p, const char* text) {
    if (!AsString(p)) {
        return 0;
    }
    StoreString(p, text[0] == 'X' ? "X" : "");
    return 1;
}

int RealTyped(KFlagType* p, const char* text) {
    KReal* r = AsReal(p);
    if (!r) {
        return 0;
    }
    r->ForceRounded(ReadDecimalText(text));
    return 1;
}

int StoreLong(KFlagType* p, int32_t v) {
    KLong* l = AsLong(p);
    if (!l) {
        return 0;
    }
    *l = v;
    return 1;
}

int Fixed4Typed(KFlagType* p, const char* text) {
    int32_t v = 0;
    if (!AsLong(p) || !ReadFixed4Text(text, &v)) {
        return 0;
    }
    return StoreLong(p, v);
}

int WholeTyped(KFlagType* p, const char* text) {
    if (!AsLong(p)) {
        return 0;
    }
    const double v = std::trunc(ReadDecimalText(text));
    if (!(v >= INT32_MIN && v <= INT32_MAX)) {
        return 0;  // beyond a 32-bit whole number
    }
    return StoreLong(p, static_cast<int32_t>(v));
}

int AtolTyped(KFlagType* p, const char* text) {
    if (!AsLong(p)) {
        return 0;
    }
    return StoreLong(p, Atol32(text));
}

int SinTyped(KFlagType* p, const char* text) {
    if (!AsLong(p)) {
        return 0;
    }
    int32_t v = 0;
    if (!ReadSinDigits(text, &v)) {
        KReportInfo(kMsgBadSin);
        return 0;
    }
    return StoreLong(p, v);
}

template <int K>
int CheckTyped(KFlagType* p, const char* text) {
    KLong* l = AsLong(p);
    if (!l) {
        return 0;
    }
    if (text[0] == 'X') {
        *l = K;
    } else if (l->GetValue() == K) {
        *l = K == 0 ? 1 : 0;
    }
    return 1;
}

// Stores the day number of a date read from text: only zeros give 0 (no date), a date that
// does not exist shows message 32 and is refused.
int StoreDate(KFlagType* p, int32_t day, int32_t month, int32_t year) {
    if (!AsLong(p)) {
        return 0;
    }
    if (day == 0 && month == 0 && year == 0) {
        return StoreLong(p, 0);
    }
    int32_t n = 0;
    if (!DateToDayNumber(&n, day, month, year)) {
        KReportInfo(kMsgBadDate);
        return 0;
    }
    return StoreLong(p, n);
}

template <int Mask>
int DateTyped(KFlagType* p, const char* text) {
    const int32_t n = ReadDigits(text);
    switch (Mask) {
        case 23:
        case 24:
            return StoreDate(p, n / 10000, (n / 100) % 100, n % 100);
        case 25:
            return StoreDate(p, n / 1000000, (n / 10000) % 100, n % 10000);
        case 26:
        case 27:
            return StoreDate(p, n % 100, (n / 100) % 100, n / 10000);
        case 28:
            return StoreDate(p, n / 100, n % 100, n ? kDefaultYear : 0);
        case 29:
            return StoreDate(p, n % 100, n / 100, n ? kDefaultYear : 0);
        case 30:
            return StoreDate(p, n ? 1 : 0, n % 100, n / 100);
        case 31:
            return StoreDate(p, n ? 1 : 0, n / 100, n % 100);
        case 32:
            // Its own pattern, "yyy-mm-dd": the year is shown less 1000.
            return StoreDate(p, n % 100, (n / 100) % 100, n ? n / 10000 + 1000 : 0);
    }
    return 0;
}

// Mask 33 reads its own long form: a month name (string 1400, 1 to 12, compared without
// regard to ASCII case), a day and a year, the day before the year ("March 15, 1995",
// "15 mars 1995"). Blank text or only zeros give 0 (no date); anything else that is not
// such a date shows message 32 and is refused.
bool SameWord(const std::string& a, const std::string& b) {
    return !a.empty() && charset::EqualNoCase(a, b);
}

int LongDateTyped(KFlagType* p, const char* text) {
    if (!AsLong(p)) {
        return 0;
    }
    int32_t numbers[2] = {0, 0};
    int count = 0;
    int32_t month = 0;
    bool other = false;
    bool nonZero = false;
    for (const char* s = text; *s;) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c >= '0' && c <= '9') {
            int64_t v = 0;
            while (*s >= '0' && *s <= '9') {
                v = v * 10 + (*s++ - '0');
                if (v > 99999) {
                    v = 99999;
                }
            }
            nonZero = nonZero || v != 0;
            if (count < 2) {
                numbers[count] = static_cast<int32_t>(v);
            }
            ++count;
        } else if (c == ' ' || c == ',' || c == '.' || c == '-' || c == '\t') {
            ++s;
        } else {
            std::string word;
            while (*s && !(*s >= '0' && *s <= '9') && *s != ' ' && *s != ',' && *s != '.' &&
                   *s != '-' && *s != '\t') {
                word += *s++;
            }
            int32_t found = 0;
            for (uint16_t m = 1; m <= 12 && !found; ++m) {
                if (SameWord(word, LoadResString(kLongDateResType, m))) {
                    found = m;
                }
            }
            if (!found || month) {
                other = true;
            }
            month = found;
        }
    }
    if (!other && !month && !nonZero) {
        return StoreLong(p, 0);
    }
    if (other || !month || count != 2) {
        KReportInfo(kMsgBadDate);
        return 0;
    }
    return StoreDate(p, numbers[0], month, numbers[1]);
}

}  // namespace

const KMaskRow gMaskTable[kDateFull + 1] = {
    {0, StringLeft, StringTyped, "", "%-.*s"},
    {1, StringRight, StringTyped, "U9U 9U9", "%*s"},
    {2, YesNoText, YesNoTyped, "Y", "%*s"},
    {3, StringRight, CrossTyped, "X", "%*s"},
    {4, StringRight, StringTyped, "(999)999-9999", "%*s"},
    {5, RealCents, RealTyped, "888888888$00", "%*.2f"},
    {6, RealWhole, RealTyped, "888888888888", "%*ld"},
    {7, RealRounded, RealTyped, "999999999$00", "%*.0f"},
    {8, LongFixed4, Fixed4Typed, "8888888$0000", "%*ld.%04ld"},
    {9, LongSeparated, WholeTyped, "888888888888", "%*ld"},
    {10, LongPlain, AtolTyped, "888888888888", "%*ld"},
    {11, LongPlain, AtolTyped, "999999999999", "%*ld"},
    {12, SinText, SinTyped, "999-999-999", "%03ld-%03ld-%03ld"},
    {13, CheckText<0>, CheckTyped<0>, "X", "%c"},
    {14, CheckText<1>, CheckTyped<1>, "X", "%c"},
    {15, CheckText<2>, CheckTyped<2>, "X", "%c"},
    {16, CheckText<3>, CheckTyped<3>, "X", "%c"},
    {17, CheckText<4>, CheckTyped<4>, "X", "%c"},
    {18, CheckText<5>, CheckTyped<5>, "X", "%c"},
    {19, CheckText<6>, CheckTyped<6>, "X", "%c"},
    {20, CheckText<7>, CheckTyped<7>, "X", "%c"},
    {21, CheckText<8>, CheckTyped<8>, "X", "%c"},
    {22, CheckText<9>, CheckTyped<9>, "X", "%c"},
    {23, DateText<23>, DateTyped<23>, "dd-mm-yy", "%02ld-%02ld-%02ld"},
    {24, DateText<24>, DateTyped<24>, "dd-UUU-yy", "%02ld-%3s-%02ld"},
    {25, DateText<25>, DateTyped<25>, "dd-mm-yyyy", "%02ld-%02ld-%04ld"},
    {26, DateText<26>, DateTyped<26>, "yy-mm-dd", "%02ld-%02ld-%02ld"},
    {27, DateText<27>, DateTyped<27>, "yyyy-mm-dd", "%04ld-%02ld-%02ld"},
    {28, DateText<28>, DateTyped<28>, "dd-mm", "%02ld-%02ld"},
    {29, DateText<29>, DateTyped<29>, "mm-dd", "%02ld-%02ld"},
    {30, DateText<30>, DateTyped<30>, "yy-mm", "%02ld-%02ld"},
    {31, DateText<31>, DateTyped<31>, "mm-yy", "%02ld-%02ld"},
    {32, DateText<32>, DateTyped<32>, "yyy-mm-dd", "%3ld-%02ld-%02ld"},
    {33, LongDateText, LongDateTyped, "", "%s"},
};

int IsEmptyForMask(const KFlagType* pData) {
    switch (pData->GetType()) {
        case KFlagType::isString:
            return static_cast<const KString*>(pData)->Length() == 0;
        case KFlagType::isReal:
            return 0;
        case KFlagType::isLong:
            return static_cast<const KLong*>(pData)->GetValue() == 0;
        default:
            MASK_CHECK(false, "0");
            return 1;
    }
}

const char* GetMaskPattern(int16_t sMask, int16_t width) {
    if (sMask >= 64 || sMask < 0 || !MASK_CHECK(sMask <= kDateFull, "sMask<=kDateFull")) {
        return "";
    }
    const char* pattern = gMaskTable[sMask].pattern;
    const int len = static_cast<int>(std::strlen(pattern));
    if (width == -1) {
        return pattern;
    }
    if (width > len) {
        if (sMask != 0 && sMask != kDateFull) {
            KBeep();
            KBeep();
            KBeep();
        }
        return "";
    }
    if (width < 0) {
        return pattern;
    }
    return pattern + (len - width);
}

void DataToText(char* buf, size_t size, const KFlagType* pData, int16_t sMask, int16_t width) {
    if (size == 0) {
        return;
    }
    buf[0] = '\0';
    if (!MASK_CHECK(sMask >= 0, "sMask>=0")) {
        return;
    }
    if (sMask <= kDateFull) {
        // Masks 9 and 13 show their empty value: 0 as a number, and the cross of 13.
        if (sMask != 9 && sMask != 13 && IsEmptyForMask(pData)) {
            FormatWithMask(buf, size, GetMaskPattern(sMask, width), "");
            return;
        }
        int16_t w = width;
        if (w == -1 && gMaskTable[sMask].pattern[0] != '\0') {
            w = static_cast<int16_t>(std::strlen(gMaskTable[sMask].pattern));
        }
        gMaskTable[sMask].toText(buf, size, pData, w);
        return;
    }
    if (!MASK_CHECK(sMask >= 64, "sMask<=kDateFull")) {
        return;
    }
    const size_t max = width < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(width);
    if (sMask < 128) {
        const KLong* l = AsLong(pData);
        if (!l || l->GetValue() == 0) {
            return;
        }
        const uint32_t v = static_cast<uint32_t>(l->GetValue());
        PutText(buf, size,
                LoadResString(static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v & 0xFFFF)),
                max);
        return;
    }
    char text[kChoiceTextSize];
    text[0] = '\0';
    if (sMask < 192) {
        PopupValueText(text, sizeof text, pData, static_cast<int16_t>(sMask - 128),
                       static_cast<int16_t>(width < 0 ? kMaxChoiceText : width));
    } else {
        CodeDescriptionText(text, sizeof text, pData, static_cast<int16_t>(sMask - 192));
    }
    PutText(buf, size, text, max);
}

int TextToData(KFlagType* pData, const char* text, int16_t sMask) {
    if (!text) {
        text = "";
    }
    if (sMask >= 128) {
        return ParsePopupText(pData, text, sMask);
    }
    if (sMask >= 64) {
        // Fields of these masks show a resource text and cannot be typed into.
        if (pData->GetType() == KFlagType::isLong) {
            *static_cast<KLong*>(pData) = Atol32(text);
        }
        MASK_CHECK(false, "0");
        return 1;
    }
    if (!MASK_CHECK(sMask >= 0, "sMask>=0") ||
        !MASK_CHECK(sMask <= kDateFull, "sMask<=kDateFull")) {
        return 0;
    }
    return gMaskTable[sMask].fromText(pData, text);
}

void InsertThousandsSeparators(char* out, const char* in, int16_t w) {
    const size_t len = std::strlen(in);
    std::memcpy(out, in, len + 1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (w > 5 && static_cast<size_t>(w - 4) < len && out[1] == ' ' && isDigit(out[w - 5])) {
        std::memmove(out, out + 1, w - 4);
        out[w - 5] = ',';
    }
    if (w > 9 && static_cast<size_t>(w - 9) < len && out[0] == ' ' && isDigit(out[w - 9])) {
        std::memmove(out, out + 1, w - 9);
        out[w - 9] = ',';
    }
}

double ReadDecimalText(const char* text) {
    char kept[34];
    size_t n = 0;
    for (const char* p = text; *p && n < sizeof kept - 1; ++p) {
        if (*p == '.' || *p == '-' || (*p >= '0' && *p <= '9')) {
            kept[n++] = *p;
        }
    }
    kept[n] = '\0';
    return std::atof(kept);
}

int ReadFixed4Text(const char* text, int32_t* out) {
    const char* p = text;
    while (*p == ' ') {
        ++p;
    }
    int64_t whole = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        whole = whole * 10 + (*p - '0');
        if (whole > INT32_MAX) {
            return 0;
        }
    }
    int64_t fraction = 0;
    int digits = 0;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p) {
            if (digits < 4) {
                fraction = fraction * 10 + (*p - '0');
                ++digits;
            }
        }
    }
    for (; digits < 4; ++digits) {
        fraction *= 10;
    }
    const int64_t v = whole * 10000 + fraction;
    if (v > INT32_MAX) {
        return 0;
    }
    *out = static_cast<int32_t>(v);
    return 1;
}

int32_t Atol32(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > static_cast<int64_t>(INT32_MAX) + 1) {
            v = static_cast<int64_t>(INT32_MAX) + 1;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > INT32_MAX) {
        v = INT32_MAX;
    }
    return static_cast<int32_t>(v);
}

int32_t ReadDigits(const char* text) {
    int64_t v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            v = v * 10 + (*p - '0');
            if (v > INT32_MAX) {
                return INT32_MAX;
            }
        }
    }
    return static_cast<int32_t>(v);
}

int ReadSinDigits(const char* text, int32_t* out) {
    const int32_t v = ReadDigits(text);
    if (!SinIsValid(&v)) {
        return 0;
    }
    *out = v;
    return 1;
}
