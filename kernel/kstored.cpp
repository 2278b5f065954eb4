#include "kernel/kstored.h"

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

int ReadScrambledLong(KVios& s, int32_t* v) {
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

// Reads a payload of `type` into value (of the same type).
bool ReadPayload(KVios& s, uint8_t type, KFlagType& value) {
    switch (type) {
        case KFlagType::isString: {
            KString raw;
            if (!s.ReadString(raw))
                return false;
            std::string text(static_cast<const char*>(raw), raw.Length());
            UnscrambleBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
            if (IsSendora())
                charset::OemToAnsiInPlace(text.data(), text.size());
            static_cast<KString&>(value).Assign(text.c_str(), static_cast<int>(text.size()));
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

KVios& operator>>(KVios& s, KFlagType& value) {
    uint8_t type;
    if (!s.ReadByte(&type))
        return s;
    if (type == KFlagType::isUndefined)
        return s;
    if (type > KFlagType::isLong) {
        s.SetBad();
        return s;
    }
    uint8_t flags;
    if (type == value.GetType()) {
        value.SetFlags(0);
        if (ReadPayload(s, type, value) && s.ReadByte(&flags))
            value.SetFlags(flags);
        return s;
    }
    // Another type: read it whole into a temporary and drop it.
    auto temp = MakeFlagType(type);
    if (ReadPayload(s, type, *temp))
        s.ReadByte(&flags);
    return s;
}
