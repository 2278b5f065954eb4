// Typed values: the tagged value KFlagType and its three forms KString, KReal and KLong.
//
// Every datum of a tax form is a KFlagType: a type byte (0 undefined, 1 isString, 2 isReal,
// 3 isLong), a flags byte and a payload. Flags bit 0 locks the value; the other bits are carried
// and stored with it but mean nothing here. The type byte always names the object's class:
// a KFlagType constructed on its own is of type 0, and only KString, KReal and KLong have the
// other types, so code that has checked GetType() may static_cast to the form.
//
// The lock. While flags bit 0 is set these do nothing: KString::operator=, operator+=,
// Assign(ptr, len), SetLong, SetReal, Format, TrimLeft, TrimRight, the append of PadRight;
// KReal::operator=, SetRounded, operator+=; KLong::operator=. These ignore the lock:
// KString::Assign(const char*), Empty, ToLower, ToUpper, PadLeft, the cut of PadRight,
// KReal::ForceRounded, KLong::SetValue, every constructor, and the stored-value reader
// (kstored.h), which clears the flags first.
//
// KString: the text is never null. An empty string points at one shared text (a single NUL)
// that is never freed; a text of up to 11 characters is held in the value itself (most stored
// texts are that short: a form's values cost no allocation each), a longer one in an own heap
// block of length + 1 bytes. The length is 16-bit: a text is cut at 65535 characters. Texts are
// bytes (the Windows character set). KString::Format formats the whole text (up to that length); it
// never writes past a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

class KFlagType {
public:
    enum : uint8_t { isUndefined = 0, isString = 1, isReal = 2, isLong = 3 };

    KFlagType() : type_(isUndefined), flags_(0) {}
    KFlagType(const KFlagType&) = default;
    KFlagType& operator=(const KFlagType&) = delete;
    virtual ~KFlagType() = default;

    uint8_t GetType() const { return type_; }
    uint8_t GetFlags() const { return flags_; }
    void SetFlags(uint8_t flags) { flags_ = flags; }
    int IsLocked() const { return flags_ & 1; }

    // With checkFlags, a value whose flags byte is not 0 is not empty. Otherwise: empty when of
    // type 0, an empty string, a real equal to 0.0 or a long equal to 0.
    int IsEmpty(bool checkFlags) const;

protected:
    explicit KFlagType(uint8_t type) : type_(type), flags_(0) {}

    uint8_t type_;
    uint8_t flags_;
};

// A new value of the given type (0 to 3); null for any other type byte.
std::unique_ptr<KFlagType> MakeFlagType(uint8_t type);

class KString : public KFlagType {
public:
    KString();
    KString(const char* pszStr);    // NOLINT(google-explicit-constructor): texts convert freely
    KString(const KString& other);  // copies the text and the flags byte
    KString(int n, char ch);
    // A text as long as the inline room or longer is the heap block.
    ~KString() override {
        if (len_ >= sizeof inline_)
            std::free(text_);
    }

    operator const char*() const { return text_; }
    uint16_t Length() const { return len_; }

    bool operator==(const char* s) const;
    bool operator>(const char* s) const;
    bool operator>=(const char* s) const;
    bool operator<(const char* s) const;
    bool operator<=(const char* s) const;
    int Compare(const char* s) const;

    // The character at index; null when index is not below the length.
    char* CharAt(int index);
    const char* CharAt(int index) const;

    KString& operator=(const KString& other);  // lock
    void Assign(const char* text);             // no lock test; null empties
    void Assign(const char* ptr, int len);     // lock; stops at a NUL
    void SetLong(int32_t value);               // "%ld" (lock)
    void SetReal(double value);                // "%.2f" (lock)
    // Replaces the text by the formatted one; the new length, or 0 without change when locked.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    KString& operator+=(const char* text);  // lock
    friend KString operator+(const KString& a, const char* b);

    KString Mid(int start, int count) const;
    KString Left(int count) const;
    KString Right(int count) const;

    void ToLower();
    void ToUpper();
    void TrimLeft();   // blanks only (lock)
    void TrimRight();  // blanks only (lock)
    void PadRight(int width, char fill);
    void PadLeft(int width, char fill);
    void Empty();

    // True when the text is the one shared empty text (for tests of the invariant).
    bool IsSharedEmpty() const;

private:
    void SetText(const char* p, size_t n);  // no lock test
    friend const uint8_t* ReadStoredValue(const uint8_t*, const uint8_t*, KFlagType&);
    // Makes the text n characters long (0 < n, at most 255) and answers its room, the
    // characters unset, for a reader that makes them there (no lock test).
    char* TextRoom(size_t n);
    void FreeText();

    // In this order the three fill the room a KFlagType leaves after its bytes: the value stays
    // 32 bytes with its inline text.
    uint16_t len_;
    char inline_[12];
    char* text_;
};

class KReal : public KFlagType {
public:
    KReal() : KFlagType(isReal), value_(0) {}
    KReal(double value)
        : KFlagType(isReal), value_(value) {}  // NOLINT(google-explicit-constructor)
    KReal(const KReal&) = default;

    double GetValue() const { return value_; }
    KReal& operator=(const KReal& other);  // payload only (lock)
    KReal& operator=(double value);        // lock
    // The value rounded to cents, half a cent away from zero (lock / no lock test).
    void SetRounded(double value);
    void ForceRounded(double value);
    KReal& operator+=(const KReal& other);  // without rounding (lock)
    KReal& operator+=(double value);        // without rounding (lock)
    // atof of the text, then SetRounded.
    void SetFromText(const KString& text);

    // floor(x * 100 + 0.5) / 100 for x >= 0, else ceil(x * 100 - 0.5) / 100.
    static double RoundToCents(double x);

private:
    double value_;
};

class KLong : public KFlagType {
public:
    KLong() : KFlagType(isLong), value_(0) {}
    KLong(int32_t value)
        : KFlagType(isLong), value_(value) {}  // NOLINT(google-explicit-constructor)
    KLong(const KLong&) = default;

    int32_t GetValue() const { return value_; }
    KLong& operator=(const KLong& other);  // payload only (lock)
    KLong& operator=(int32_t value);       // lock
    int32_t SetValue(int32_t value) {
        value_ = value;
        return value_;
    }

private:
    int32_t value_;
};
