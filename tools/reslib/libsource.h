// The text source of a resource library, compiled by reslib.
//
//   # a comment
//   resource NAME TYPE        NAME 1 to 8 characters, TYPE exactly 4 ("402 " in quotes)
//     u8  1 2 3               little-endian numbers, several per line
//     u16 628 0xFFFF
//     u32 0
//     i16 -1
//     i32 -100000
//     text "abc"              the bytes, no NUL
//     cstr "abc"              the bytes and a NUL
//     field 12 "QB1X.RES"     the bytes NUL-padded to 12 (longer is an error)
//     zeros 572               that many zero bytes
//     fill 10 0x20            that many copies of a byte
//     hex 5A 94 49 A5         bytes in hexadecimal (tokens of an even number of digits)
//     file "data.bin"         the bytes of a file, relative to the source's folder
//   end
//
// Resources go into the library in the order of the source; types that differ only in case
// are one type.
#pragma once

#include <string>

#include "engine/reslibwriter.h"

namespace reslib {

// Reads a source into the writer: true, or false with "path:line: message".
bool CompileSource(const std::string& path, engine::ResourceLibraryWriter& writer,
                   std::string& error);

}  // namespace reslib
