// KVios: the abstract stream of the kernel.
//
// State: a 16-bit word; bit 0 (eofbit) = end of file reached by a read, bit 2 (badbit) = a
// write, seek, flush or open failed. A stream is born bad; only a successful open or attach
// clears the state; nothing else clears the bad bit. Seek and Flush clear the eof bit.
//
// Every read reports a short read by setting eof and returning 0; every write reports a short
// write by setting bad and returning 0; successful reads and writes return 1. Values move as
// little-endian bytes (16-bit words, 32-bit longs, IEEE doubles) whatever the host's order.
// Strings are stored as one length byte n (at most 254) and n bytes, without terminator.
//
// ReadLine(buf, nMaxCount, delim) reads up to nMaxCount - 1 characters through GetChar, stops
// at delim (not stored) and answers the count; when the end of the file comes first it answers
// -1 with the characters read so far in buf. A longer line comes back in pieces.
// WriteLine(text, terminator) writes text and the terminator through PutChar; 0 at the first
// bad character.
//
// Printf writes the formatted text through PutChar and returns the number of characters + 1,
// or -1 as soon as a PutChar returns -1. The text is formatted whole: it never writes past a
// buffer.
//
// The typed operators read and write 8-, 16- and 32-bit integers (signed or unsigned) and
// doubles by width and chain; the operators for KFlagType (the stored value form) are in
// kstored.h. Other widths do not compile.
#pragma once

#include <cstdint>
#include <type_traits>

class KString;

template <class T>
concept KStreamScalar = (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                         (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4)) ||
                        std::is_same_v<T, double>;

class KVios {
public:
    enum : int { in = 1, out = 2, inandout = 3, app = 0x10, nocreate = 0x40 };
    enum : uint16_t { eofbit = 1, badbit = 4 };

    KVios() : state_(badbit) {}
    KVios(const KVios&) = delete;
    KVios& operator=(const KVios&) = delete;
    virtual ~KVios() { state_ |= badbit; }

    virtual int eof() const { return state_ & eofbit; }
    virtual int good() const { return (state_ & badbit) == 0; }
    virtual int bad() const { return (state_ & badbit) != 0; }
    virtual void SetEof() { state_ |= eofbit; }
    virtual void SetBad() { state_ |= badbit; }
    virtual KVios& Seek(int64_t offset, int whence);
    virtual int64_t Tell() = 0;
    virtual KVios& Flush();
    virtual int ReadString(KString& s) = 0;
    virtual int ReadByte(void* out) = 0;
    virtual int ReadWord(void* out) = 0;
    virtual int ReadLong(void* out) = 0;
    virtual int ReadDouble(void* out) = 0;
    virtual int Read(void* buf, int n) = 0;
    virtual int ReadWords(void* buf, int n) = 0;
    virtual int WriteString(const KString& s) = 0;
    virtual int WriteByte(const void* in) = 0;
    virtual int WriteWord(const void* in) = 0;
    virtual int WriteLong(const void* in) = 0;
    virtual int WriteDouble(const void* in) = 0;
    virtual int Write(const void* buf, int n) = 0;
    virtual int WriteWords(const void* buf, int n) = 0;
    virtual int GetChar() = 0;
    virtual int PutChar(int c) = 0;
    virtual int ReadLine(char* buf, int nMaxCount, char delim) = 0;
    virtual int WriteLine(const char* text, char terminator) = 0;

    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    uint16_t GetState() const { return state_; }

    template <KStreamScalar T>
    KVios& operator>>(T& v) {
        if constexpr (std::is_same_v<T, double>) {
            ReadDouble(&v);
        } else if constexpr (sizeof(T) == 1) {
            ReadByte(&v);
        } else if constexpr (sizeof(T) == 2) {
            ReadWord(&v);
        } else {
            ReadLong(&v);
        }
        return *this;
    }

    template <KStreamScalar T>
    KVios& operator<<(T v) {
        if constexpr (std::is_same_v<T, double>) {
            WriteDouble(&v);
        } else if constexpr (sizeof(T) == 1) {
            WriteByte(&v);
        } else if constexpr (sizeof(T) == 2) {
            WriteWord(&v);
        } else {
            WriteLong(&v);
        }
        return *this;
    }

protected:
    // ReadLine through GetChar and eof, for the streams that have no faster way.
    int ReadLineByChars(char* buf, int nMaxCount, char delim);

    void ClearState() { state_ = 0; }
    void ClearEof() { state_ &= static_cast<uint16_t>(~eofbit); }

    uint16_t state_;
};
