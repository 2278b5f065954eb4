#include "platform/charset/charset.h"

#include <array>

namespace charset {

// Tables in charset_tables.cpp.
extern const uint8_t kOemToAnsi[256];
extern const uint8_t kAnsiToOem[256];
extern const uint16_t kOemToUnicode[256];
extern const uint16_t kAnsiToUnicode[256];

namespace {

void MapInPlace(const uint8_t* table, char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(table[static_cast<unsigned char>(bytes[i])]);
    }
}

char* MapText(const uint8_t* table, const char* src, char* dst) {
    size_t i = 0;
    for (; src[i] != '\0'; ++i)
        dst[i] = static_cast<char>(table[static_cast<unsigned char>(src[i])]);
    dst[i] = '\0';
    return dst;
}

std::string MapString(const uint8_t* table, std::string_view text) {
    std::string out(text);
    MapInPlace(table, out.data(), out.size());
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string ToUtf8(const uint16_t* table, std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        AppendUtf8(out, table[static_cast<unsigned char>(c)]);
    return out;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns false for a bad sequence
// (pos then moves past one byte).
bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    int extra;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return false;
    }
    if (pos + extra >= text.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

using ReverseTable = std::array<int16_t, 0x10000>;

ReverseTable MakeReverse(const uint16_t* table) {
    ReverseTable r;
    r.fill(-1);
    for (int b = 255; b >= 0; --b)
        r[table[b]] = static_cast<int16_t>(b);
    return r;
}

bool FromUtf8(const uint16_t* table, std::string_view utf8, std::string* out) {
    static const ReverseTable oem = MakeReverse(kOemToUnicode);
    static const ReverseTable ansi = MakeReverse(kAnsiToUnicode);
    const ReverseTable& reverse = table == kOemToUnicode ? oem : ansi;
    out->clear();
    bool ok = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        if (!DecodeUtf8(utf8, pos, cp) || cp > 0xFFFF || reverse[cp] < 0) {
            *out += '?';
            ok = false;
            continue;
        }
        *out += static_cast<char>(reverse[cp]);
    }
    return ok;
}

}  // namespace

unsigned char OemToAnsiChar(unsigned char c) {
    return kOemToAnsi[c];
}
unsigned char AnsiToOemChar(unsigned char c) {
    return kAnsiToOem[c];
}

char* OemToAnsi(const char* src, char* dst) {
    return MapText(kOemToAnsi, src, dst);
}
char* AnsiToOem(const char* src, char* dst) {
    return MapText(kAnsiToOem, src, dst);
}

void OemToAnsiInPlace(char* text) {
    MapText(kOemToAnsi, text, text);
}
void AnsiToOemInPlace(char* text) {
    MapText(kAnsiToOem, text, text);
}
void OemToAnsiInPlace(char* bytes, size_t n) {
    MapInPlace(kOemToAnsi, bytes, n);
}
void AnsiToOemInPlace(char* bytes, size_t n) {
    MapInPlace(kAnsiToOem, bytes, n);
}

std::string OemToAnsi(std::string_view text) {
    return MapString(kOemToAnsi, text);
}
std::string AnsiToOem(std::string_view text) {
    return MapString(kAnsiToOem, text);
}

char32_t OemToUnicode(unsigned char c) {
    return kOemToUnicode[c];
}
char32_t AnsiToUnicode(unsigned char c) {
    return kAnsiToUnicode[c];
}

std::string OemToUtf8(std::string_view text) {
    return ToUtf8(kOemToUnicode, text);
}
std::string AnsiToUtf8(std::string_view text) {
    return ToUtf8(kAnsiToUnicode, text);
}

bool Utf8ToOem(std::string_view utf8, std::string* out) {
    return FromUtf8(kOemToUnicode, utf8, out);
}
bool Utf8ToAnsi(std::string_view utf8, std::string* out) {
    return FromUtf8(kAnsiToUnicode, utf8, out);
}

}  // namespace charset
