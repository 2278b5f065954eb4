// Code page 850, the DOS character set in which resource files store their texts.
//
// Sources are written in UTF-8; the compiler stores every character of a text as its
// code page 850 byte. Bytes 0x00-0x7F are ASCII; the upper half holds the Latin-1 letters
// that French needs (é = 0x82, è = 0x8A, à = 0x85, ç = 0x87, É = 0x90 ...) and box drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rescomp {

// The code page 850 byte of a Unicode code point, or -1 when the code page has none.
int UnicodeToCp850(uint32_t codePoint);

// The Unicode code point of a code page 850 byte.
uint32_t Cp850ToUnicode(uint8_t byte);

// Decodes one UTF-8 sequence at text[pos]; on success stores the code point, advances pos and
// returns true. Overlong forms, surrogates, values above U+10FFFF and cut sequences fail.
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& codePoint);

}  // namespace rescomp
