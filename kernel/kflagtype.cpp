/*
 * Holds the texts and numbers of typed values and applies the lock in the methods that honour it.
 * A KString's text_ points at the shared empty text, at inline_ or at a heap block; text_ and len_
 * have to change together, because the destructor decides by len_ alone whether to free. SetText
 * cuts a new text, picks its storage and releases the old block. It tests no lock, so a caller
 * that honours the lock tests it first. KReal and KLong own no storage: their setters test the
 * lock, if at all, and store the number.
 */
#include "kernel/kflagtype.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/kassert.h"
#include "kernel/ktrim.h"
#include "kernel/kvformat.h"
#include "platform/charset/asciicase.h"

namespace {

// Shared by many values at once, so nothing may write to it: the methods that change characters in
// place loop up to len_, which is 0 here.
char gEmptyText[1] = {'\0'};

// The largest length that the 16-bit len_ can hold.
constexpr size_t kMaxLength = 0xFFFF;

// A form copy's slots are sized for its largest value (kform.cpp): the inline text costs none.
static_assert(sizeof(KString) <= 4 * sizeof(void*));

}  // namespace

int KFlagType::IsEmpty(bool checkFlags) const {
    if (checkFlags && flags_ != 0)
        return 0;
    // The casts rely on type_ naming the real class. A string of blanks is not empty, while a real
    // of -0.0 is, since it equals 0.0.
    switch (type_) {
        case isUndefined:
            return 1;
        case isString:
            return static_cast<const KString*>(this)->Length() == 0;
        case isReal:
            return static_cast<const KReal*>(this)->GetValue() == 0.0;
        case isLong:
            return static_cast<const KLong*>(this)->GetValue() == 0;
        default:
            return 0;
    }
}

// An unknown type byte gives null here, whereas KFormCopy::Element makes an undefined value of it.
std::unique_ptr<KFlagType> MakeFlagType(uint8_t type) {
    switch (type) {
        case KFlagType::isUndefined:
            return std::make_unique<KFlagType>();
        case KFlagType::isString:
            return std::make_unique<KString>();
        case KFlagType::isReal:
            return std::make_unique<KReal>();
        case KFlagType::isLong:
            return std::make_unique<KLong>();
        default:
            return nullptr;
    }
}

// ---- KString

KString::KString() : KFlagType(isString), len_(0), text_(gEmptyText) {}

KString::KString(const char* pszStr) : KFlagType(isString), len_(0), text_(gEmptyText) {
    if (!KCHECK(pszStr != NULL))
        return;
    SetText(pszStr, std::strlen(pszStr));
}

// The base copy brings the flags along, so the new value may already be locked; SetText fills it
// all the same. text_ has to be set before that call, which reads it to see whether there is a
// block to free.
KString::KString(const KString& other) : KFlagType(other), len_(0), text_(gEmptyText) {
    SetText(other.text_, other.len_);
}

KString::KString(int n, char ch) : KFlagType(isString), len_(0), text_(gEmptyText) {
    // An own text even when n is 0.
    size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    if (count > kMaxLength)
        count = kMaxLength;
    // The same boundary as in SetText and the destructor: 11 characters and the NUL fit the 12
    // bytes of inline_, while 12 characters take a block of 13.
    char* block = count < sizeof inline_ ? inline_ : static_cast<char*>(std::malloc(count + 1));
    if (!block)
        throw std::bad_alloc();
    std::memset(block, ch, count);
    block[count] = '\0';
    text_ = block;
    len_ = static_cast<uint16_t>(count);
}

// Resetting len_ matters as much as resetting text_: a length of 12 or more left behind would make
// the destructor free the shared text.
void KString::FreeText() {
    if (text_ != gEmptyText && text_ != inline_)
        std::free(text_);
    text_ = gEmptyText;
    len_ = 0;
}

void KString::SetText(const char* p, size_t n) {
    if (n > kMaxLength)
        n = kMaxLength;
    if (n == 0) {
        FreeText();
        return;
    }
    // p may point into the old text: it is copied before the old text goes (a move when both
    // are the inline room).
    if (n < sizeof inline_) {
        std::memmove(inline_, p, n);
        inline_[n] = '\0';
        if (text_ != gEmptyText && text_ != inline_)
            std::free(text_);
        text_ = inline_;
        len_ = static_cast<uint16_t>(n);
        return;
    }
    // The old text is untouched until the new block is filled, so a failed allocation leaves the
    // value as it was.
    char* block = static_cast<char*>(std::malloc(n + 1));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, p, n);
    block[n] = '\0';
    FreeText();
    text_ = block;
    len_ = static_cast<uint16_t>(n);
}

// An own block is reused when the present length is at least n, as it then has room for n + 1
// bytes: going from 40 characters to 20 allocates nothing. The old characters are not kept as a
// text.
char* KString::TextRoom(size_t n) {
    char* room = inline_;
    if (n >= sizeof inline_) {
        room = text_ != gEmptyText && text_ != inline_ && len_ >= n
                   ? text_
                   : static_cast<char*>(std::malloc(n + 1));
        if (!room)
            throw std::bad_alloc();
    }
    if (room != text_)
        FreeText();
    room[n] = '\0';
    text_ = room;
    len_ = static_cast<uint16_t>(n);
    return room;
}

bool KString::IsSharedEmpty() const {
    return text_ == gEmptyText;
}

bool KString::operator==(const char* s) const {
    return Compare(s) == 0;
}
bool KString::operator>(const char* s) const {
    return Compare(s) > 0;
}
bool KString::operator>=(const char* s) const {
    return Compare(s) >= 0;
}
bool KString::operator<(const char* s) const {
    return Compare(s) < 0;
}
bool KString::operator<=(const char* s) const {
    return Compare(s) <= 0;
}
// A null s compares as an empty text. The comparison goes by unsigned bytes, so characters from
// 0x80 up sort after ASCII.
int KString::Compare(const char* s) const {
    return std::strcmp(text_, s ? s : "");
}

// The closing NUL cannot be reached: an index equal to the length gives null. The pointer holds
// only until the text is next replaced.
char* KString::CharAt(int index) {
    return index >= 0 && index < len_ ? text_ + index : nullptr;
}
const char* KString::CharAt(int index) const {
    return index >= 0 && index < len_ ? text_ + index : nullptr;
}

KString& KString::operator=(const KString& other) {
    if (IsLocked() || this == &other)
        return *this;
    SetText(other.text_, other.len_);
    return *this;
}

void KString::Assign(const char* text) {
    if (!text) {
        FreeText();
        return;
    }
    SetText(text, std::strlen(text));
}

// Reads at most len bytes, so ptr needs no NUL within them. A len of 0 or less empties the text.
void KString::Assign(const char* ptr, int len) {
    if (IsLocked())
        return;
    if (!KCHECK(ptr != NULL))
        return;
    SetText(ptr, len > 0 ? strnlen(ptr, static_cast<size_t>(len)) : 0);
}

void KString::SetLong(int32_t value) {
    if (IsLocked())
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%" PRId32, value);
    SetText(buf, std::strlen(buf));
}

void KString::SetReal(double value) {
    if (IsLocked())
        return;
    // The largest double takes 309 digits before the point, so sign, point and two decimals still
    // fit.
    char buf[400];
    int n = std::snprintf(buf, sizeof buf, "%.2f", value);
    if (n < 0)
        n = 0;
    SetText(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
}

int KString::Format(const char* format, ...) {
    if (IsLocked())
        return 0;
    va_list ap;
    va_start(ap, format);
    // The result is built apart from the value, so an argument may point into the present text.
    const std::string text = KVFormat(format, ap);
    va_end(ap);
    SetText(text.data(), text.size());
    return len_;
}

KString& KString::operator+=(const char* text) {
    if (IsLocked())
        return *this;
    if (!KCHECK(text != NULL))
        return *this;
    const size_t add = std::strlen(text);
    if (add == 0)
        return *this;
    // Joining in a separate string lets text point into this very value, as when a string is
    // appended to itself.
    std::string joined(text_, len_);
    joined.append(text, add);
    SetText(joined.data(), joined.size());
    return *this;
}

KString operator+(const KString& a, const char* b) {
    KString result(a);  // carries a's flags: a locked a yields a itself
    result += b;
    return result;
}

KString KString::Mid(int start, int count) const {
    KString result;
    if (start < 0 || start >= len_ || count <= 0)
        return result;
    // Comparing with the rest avoids start + count, which could overflow. With length 10, start 7
    // and count 100, count becomes 3.
    if (count > len_ - start)
        count = len_ - start;
    result.SetText(text_ + start, static_cast<size_t>(count));
    return result;
}

KString KString::Left(int count) const {
    KString result;
    if (count <= 0)
        return result;
    result.SetText(text_, std::min(static_cast<size_t>(count), static_cast<size_t>(len_)));
    return result;
}

KString KString::Right(int count) const {
    KString result;
    // A count of 0 gives the whole text, as does one that reaches the length; a negative count
    // gives an empty result.
    if (count == 0 || count >= len_ || len_ == 0) {
        result.SetText(text_, len_);
    } else if (count > 0) {
        result.SetText(text_ + (len_ - count), static_cast<size_t>(count));
    }
    return result;
}

void KString::ToLower() {
    for (uint16_t i = 0; i < len_; ++i)
        text_[i] = charset::LowerAscii(text_[i]);
}

void KString::ToUpper() {
    for (uint16_t i = 0; i < len_; ++i)
        text_[i] = charset::UpperAscii(text_[i]);
}

void KString::TrimLeft() {
    if (IsLocked())
        return;
    const std::string_view kept = ::TrimLeft(std::string_view(text_, len_));
    // The kept part lies inside the old text, which SetText allows for. With nothing to trim, the
    // copy is skipped.
    if (kept.size() < len_)
        SetText(kept.data(), kept.size());
}

void KString::TrimRight() {
    if (IsLocked())
        return;
    const std::string_view kept = ::TrimRight(std::string_view(text_, len_));
    if (kept.size() < len_)
        SetText(text_, kept.size());
}

// Appends width fill characters, then cuts to width: "abc" with width 5 grows to 8 characters and
// is cut to "abc" and two fills. A locked "abcdef" with width 3 still becomes "abc", but a locked
// "ab" stays short.
void KString::PadRight(int width, char fill) {
    if (width < 0)
        width = 0;
    if (!IsLocked()) {
        std::string padded(text_, len_);
        padded.append(static_cast<size_t>(width), fill);
        SetText(padded.data(), padded.size());
    }
    if (len_ > width)
        SetText(text_, static_cast<size_t>(width));  // the cut ignores the lock
}

void KString::PadLeft(int width, char fill) {
    if (width < 0)
        width = 0;
    std::string padded(static_cast<size_t>(width), fill);
    padded.append(text_, len_);
    // Keeps the last width characters, so a long text loses its start: with width 5 "abc" gets two
    // fills before it, with width 3 "abcdef" becomes "def".
    SetText(padded.data() + (padded.size() - static_cast<size_t>(width)),
            static_cast<size_t>(width));
}

void KString::Empty() {
    FreeText();
}

// ---- KReal

double KReal::RoundToCents(double x) {
    // The two branches mirror each other: 0.125 gives floor(13.0) / 100 = 0.13 and -0.125 gives
    // ceil(-13.0) / 100 = -0.13. Using floor for both would turn the latter into -0.12.
    return x >= 0 ? std::floor(x * 100 + 0.5) / 100 : std::ceil(x * 100 - 0.5) / 100;
}

KReal& KReal::operator=(const KReal& other) {
    if (!IsLocked())
        value_ = other.value_;
    return *this;
}

KReal& KReal::operator=(double value) {
    if (!IsLocked())
        value_ = value;
    return *this;
}

void KReal::SetRounded(double value) {
    if (!IsLocked())
        value_ = RoundToCents(value);
}

void KReal::ForceRounded(double value) {
    value_ = RoundToCents(value);
}

KReal& KReal::operator+=(const KReal& other) {
    if (!IsLocked())
        value_ += other.value_;
    return *this;
}

KReal& KReal::operator+=(double value) {
    if (!IsLocked())
        value_ += value;
    return *this;
}

// atof reads as far as the number goes: "12abc" gives 12 and a text without a number gives 0.
// SetRounded tests the lock.
void KReal::SetFromText(const KString& text) {
    SetRounded(std::atof(text));
}

// ---- KLong

KLong& KLong::operator=(const KLong& other) {
    if (!IsLocked())
        value_ = other.value_;
    return *this;
}

// Returns the object even when the lock kept the old number, so the result does not tell whether
// the value was stored.
KLong& KLong::operator=(int32_t value) {
    if (!IsLocked())
        value_ = value;
    return *this;
}
