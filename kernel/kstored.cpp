#include "kernel/kstored.h"

#include <array>
#include <cmath>
#include <cstring>

#include "kernel/kbytes.h"
#include "kernel/kprofile.h"
#include "kernel/kscramble.h"
#include "platform/charset/charset.h"

namespace {

void ScrambleBytes(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        p[i] = ScrambleByte(p[i]);
}

void UnscrambleBytes(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        p[i] = UnscrambleByte(p[i]);
}

// The 4 stored bytes of a 32-bit value, scrambled, in little-endian order.
int WriteScrambledLong(KVios& s, int32_t v) {
    uint8_t b[4];
    PutLE32(b, static_cast<uint32_t>(v));
    ScrambleBytes(b, 4);
    const uint32_t raw = GetLE32(b);  // WriteLong stores it little-endian again: the same bytes
    return s.WriteLong(&raw);
}

template <class Stream>
int ReadScrambledLong(Stream& s, int32_t* v) {
    uint32_t raw;
    if (!s.ReadLong(&raw))
        return 0;
    uint8_t b[4];
    PutLE32(b, raw);
    UnscrambleBytes(b, 4);
    *v = static_cast<int32_t>(GetLE32(b));
    return 1;
}

bool WritePayload(KVios& s, const KFlagType& value) {
    switch (value.GetType()) {
        case KFlagType::isString: {
            const auto& str = static_cast<const KString&>(value);
            std::string text(static_cast<const char*>(str), str.Length());
            if (IsSendora())
                charset::AnsiToOemInPlace(text.data(), text.size());
            ScrambleBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
            // Scrambled bytes are never 0, so the copy keeps its whole length.
            KString stored;
            stored.Assign(text.c_str());
            return s.WriteString(stored) != 0;
        }
        case KFlagType::isReal: {
            const double v = static_cast<const KReal&>(value).GetValue();
            const double whole = std::trunc(v);
            double f = v - whole;
            f += f >= 0 ? 0.005 : -0.005;
            const auto hundredths = static_cast<int8_t>(std::trunc(f * 100));
            uint8_t h = ScrambleByte(static_cast<uint8_t>(hundredths));
            return WriteScrambledLong(s, static_cast<int32_t>(whole)) && s.WriteByte(&h);
        }
        case KFlagType::isLong:
            return WriteScrambledLong(s, static_cast<const KLong&>(value).GetValue()) != 0;
        default:
            return true;
    }
}

// What a stored text byte reads as: unscrambled and, in the e-filing program, turned into the
// Windows character set, in one look-up.
const uint8_t* TextDecoding() {
    static const auto tables = [] {
        std::array<std::array<uint8_t, 256>, 2> t{};
        for (int b = 0; b < 256; ++b) {
            const uint8_t plain = UnscrambleByte(static_cast<uint8_t>(b));
            t[0][b] = plain;
            t[1][b] = charset::OemToAnsiChar(plain);
        }
        return t;
    }();
    return IsSendora() ? tables[1].data() : tables[0].data();
}

// Reads a payload of `type` into value (of the same type).
template <class Stream>
bool ReadPayload(Stream& s, uint8_t type, KFlagType& value) {
    switch (type) {
        case KFlagType::isString: {
            // The length byte and the bytes, decoded in place (0 maps to 0 through both
            // tables, so the text ends where the stored one does).
            uint8_t n;
            uint8_t text[255];
            if (!s.ReadByte(&n) || !s.Read(text, n))
                return false;
            const uint8_t* decode = TextDecoding();
            for (size_t i = 0; i < n; ++i)
                text[i] = decode[text[i]];
            static_cast<KString&>(value).Assign(reinterpret_cast<const char*>(text), n);
            return true;
        }
        case KFlagType::isReal: {
            int32_t whole;
            uint8_t h;
            if (!ReadScrambledLong(s, &whole) || !s.ReadByte(&h))
                return false;
            const auto hundredths = static_cast<int8_t>(UnscrambleByte(h));
            static_cast<KReal&>(value).SetRounded(whole + hundredths / 100.0);
            return true;
        }
        case KFlagType::isLong: {
            int32_t v;
            if (!ReadScrambledLong(s, &v))
                return false;
            static_cast<KLong&>(value) = v;
            return true;
        }
        default:
            return true;
    }
}

// Reads a payload of `type` and drops it.
template <class Stream>
bool SkipPayload(Stream& s, uint8_t type) {
    uint8_t bytes[255];
    uint8_t n = 0;
    switch (type) {
        case KFlagType::isString:
            if (!s.ReadByte(&n))
                return false;
            break;
        case KFlagType::isReal:
            n = 5;
            break;
        case KFlagType::isLong:
            n = 4;
            break;
        default:
            break;
    }
    return s.Read(bytes, n) != 0;
}

}  // namespace

KVios& operator<<(KVios& s, const KFlagType& value) {
    const uint8_t type = value.GetType();
    if (type == KFlagType::isReal) {
        const double v = static_cast<const KReal&>(value).GetValue();
        const double whole = std::trunc(v);
        if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
            s.SetBad();
            return s;
        }
    }
    if (!s.WriteByte(&type))
        return s;
    if (type == KFlagType::isUndefined)
        return s;
    if (!WritePayload(s, value))
        return s;
    const uint8_t flags = value.GetFlags();
    s.WriteByte(&flags);
    return s;
}

namespace {

// Reads the type byte of a stored value into *pType: true when a payload follows it. A type
// byte above 3 cannot be skipped (its length is unknown): the stream is set bad.
template <class Stream>
bool ReadType(Stream& s, uint8_t* pType) {
    if (!s.ReadByte(pType) || *pType == KFlagType::isUndefined)
        return false;
    if (*pType > KFlagType::isLong) {
        s.SetBad();
        return false;
    }
    return true;
}

// Reads a payload of `type` and its flags byte and drops both.
template <class Stream>
void SkipValue(Stream& s, uint8_t type) {
    uint8_t flags;
    if (SkipPayload(s, type))
        s.ReadByte(&flags);
}

template <class Stream>
Stream& ReadValue(Stream& s, KFlagType& value) {
    uint8_t type = KFlagType::isUndefined;
    if (!ReadType(s, &type))
        return s;
    if (type != value.GetType()) {
        SkipValue(s, type);  // another type: read whole and dropped
        return s;
    }
    value.SetFlags(0);
    uint8_t flags;
    if (ReadPayload(s, type, value) && s.ReadByte(&flags))
        value.SetFlags(flags);
    return s;
}

template <class Stream>
Stream& SkipStored(Stream& s, uint8_t* pType) {
    *pType = KFlagType::isUndefined;
    if (ReadType(s, pType))
        SkipValue(s, *pType);
    return s;
}

}  // namespace

KVios& operator>>(KVios& s, KFlagType& value) {
    return ReadValue(s, value);
}

KVios& SkipStoredValue(KVios& s, uint8_t* pType) {
    return SkipStored(s, pType);
}

namespace {

int32_t UnscrambledLong(const uint8_t* p) {
    const uint8_t b[4] = {UnscrambleByte(p[0]), UnscrambleByte(p[1]), UnscrambleByte(p[2]),
                          UnscrambleByte(p[3])};
    return static_cast<int32_t>(GetLE32(b));
}

}  // namespace

const uint8_t* SkipStoredValue(const uint8_t* p, const uint8_t* end, uint8_t* pType) {
    *pType = KFlagType::isUndefined;
    if (p == end)
        return nullptr;
    *pType = *p++;
    // The bytes after the type byte: the payload (a string's with its length byte) and flags.
    size_t n = 0;
    switch (*pType) {
        case KFlagType::isUndefined:
            return p;
        case KFlagType::isString:
            if (p == end)
                return nullptr;
            n = size_t{*p} + 2;
            break;
        case KFlagType::isReal:
            n = 6;
            break;
        case KFlagType::isLong:
            n = 5;
            break;
        default:
            return nullptr;
    }
    return n <= static_cast<size_t>(end - p) ? p + n : nullptr;
}

const uint8_t* ReadStoredValue(const uint8_t* p, const uint8_t* end, KFlagType& value) {
    if (p == end)
        return nullptr;
    const uint8_t type = *p;
    if (type == KFlagType::isUndefined)
        return p + 1;
    if (type != value.GetType()) {  // another type (or none known): read whole and dropped
        uint8_t skipped;
        return SkipStoredValue(p, end, &skipped);
    }
    ++p;
    const auto left = static_cast<size_t>(end - p);
    // The flags are cleared first: the payload then overwrites a locked element.
    switch (type) {
        case KFlagType::isString: {
            if (left == 0 || left < size_t{*p} + 2)
                return nullptr;
            const uint8_t n = *p++;
            // Decoded into the text's own room; the text ends at a 0 as it would be read (0
            // maps to 0 through both tables).
            value.SetFlags(0);
            auto& text = static_cast<KString&>(value);
            if (n == 0) {
                text.Assign("");
            } else {
                const uint8_t* decode = TextDecoding();
                char* room = text.TextRoom(n);
                for (size_t i = 0; i < n; ++i)
                    room[i] = static_cast<char>(decode[p[i]]);
                if (std::memchr(room, 0, n) != nullptr)
                    text.SetText(room, std::strlen(room));
            }
            value.SetFlags(p[n]);
            return p + n + 1;
        }
        case KFlagType::isReal: {
            if (left < 6)
                return nullptr;
            const auto hundredths = static_cast<int8_t>(UnscrambleByte(p[4]));
            value.SetFlags(0);
            static_cast<KReal&>(value).SetRounded(UnscrambledLong(p) + hundredths / 100.0);
            value.SetFlags(p[5]);
            return p + 6;
        }
        default: {  // isLong
            if (left < 5)
                return nullptr;
            value.SetFlags(0);
            static_cast<KLong&>(value) = UnscrambledLong(p);
            value.SetFlags(p[4]);
            return p + 5;
        }
    }
}
