// Character sets of the program.
//
// Texts inside the program are single bytes in the Windows character set (ANSI, code page
// 1252); texts stored in client documents and resource files are in the DOS character set
// (OEM, code page 850). The two conversions are exact inverses of each other over all 256
// byte values, so a text converted one way and back is unchanged:
//   - every byte that has a character in both code pages maps to that character (the pairs
//     are those of glibc's iconv CP850 <-> CP1252);
//   - the 31 DOS bytes without a Windows counterpart (box drawing and a few symbols) and the
//     31 Windows bytes without a DOS counterpart (0x80-0x9F but for 0x83) are paired in
//     ascending order.
// Byte 0 maps to 0 and bytes 0x01-0x7F map to themselves in both directions.
//
// The UTF-8 conversions serve the boundaries where text leaves or enters the single-byte
// world (the on-screen toolkit, the resource compiler's UTF-8 sources). The five Windows
// bytes that name no character (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081 ... U+009D.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace charset {

unsigned char OemToAnsiChar(unsigned char c);
unsigned char AnsiToOemChar(unsigned char c);

// NUL-terminated text from src to dst; dst may be src. Returns dst.
char* OemToAnsi(const char* src, char* dst);
char* AnsiToOem(const char* src, char* dst);

// In place: the NUL-terminated text, or exactly n bytes (NULs included).
void OemToAnsiInPlace(char* text);
void AnsiToOemInPlace(char* text);
void OemToAnsiInPlace(char* bytes, size_t n);
void AnsiToOemInPlace(char* bytes, size_t n);

std::string OemToAnsi(std::string_view text);
std::string AnsiToOem(std::string_view text);

// The Unicode code point of a byte in either code page.
char32_t OemToUnicode(unsigned char c);
char32_t AnsiToUnicode(unsigned char c);

std::string OemToUtf8(std::string_view text);
std::string AnsiToUtf8(std::string_view text);

// UTF-8 to a code page. Returns false when the text is not valid UTF-8 or holds a character
// that the code page lacks; each such character (or bad sequence) becomes '?' in *out.
bool Utf8ToOem(std::string_view utf8, std::string* out);
bool Utf8ToAnsi(std::string_view utf8, std::string* out);

}  // namespace charset
