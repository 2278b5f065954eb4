// Windows-1252 <-> UTF-8, used by the on-screen backend at its boundary: the program's
// texts stay CP1252 bytes everywhere else.
#pragma once

#include <string>
#include <string_view>

namespace tk {

// Every CP1252 byte becomes its character; the five bytes that CP1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control characters of the same number.
std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters that CP1252 does not have, and malformed UTF-8 sequences, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace tk
