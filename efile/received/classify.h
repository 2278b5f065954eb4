// The kind of a received file by its content.
//
// The file is opened as a text stream (CR LF and a lone CR end lines) and its first line (at
// most 255 characters) is tested; the first test that matches decides, and every comparison
// is case-sensitive. Offsets count from the line's first character; a line shorter than an
// offset never matches there.
//   1. the file cannot be opened: message 24 with the path, 24
//   2. an empty file: 24, no message
//   3. the first line cannot be read: message 23 with the path, 24
//   4. "00" at 0 and "SAMPLE" at 47: 24 (a sample file)
//   5. "0137" at 0: 7 (acknowledgment)
//   6. "0104" at 0: "00" at 6: 17; else the text at 52: TXLETT(ER) 13, TAXTIPS 14, TROUBLE 15,
//      BUDGET 16, NEWSNEWS 17, OURNEWS 18, SCHEDULE 19 (each over as many characters as
//      stand in this list), anything else 24
//   7. "0" or "1" then "1", "2" or "7": 21 (transmission status report)
//   8. "EX" or "IX" at 0: 22 (return status report)
//   9. "A" or "B" then "1", "2" or "7": 10 (encryption error report)
//  10. "ISA" at 0: the first later line that begins with "ST" decides: "151" at 3 gives 8,
//      "997" at 3 gives 9, anything else 24; no such line: 24
//  11. "*ED" at 56: 11 (network status report)
//  12. "HR8" or "HR9" at 0: 20 (statistics)
//  13. anything else: 24
// A last line without a line end is a line.
#pragma once

#include <cstdint>

uint16_t GetFileTypeFromContent(const char* path);
