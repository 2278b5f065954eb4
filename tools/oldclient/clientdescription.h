// The text description of one of last year's client files, as oldclient reads it.
//
// One setting a line; "#" starts a comment; texts are quoted ("..." with \xNN escapes):
//   first "TEXT"              the first text (offset 0)
//   second "TEXT"             the second text (offset 40)
//   field80 BYTE "CHARS"      the byte at offset 80 and the 7 characters after it
//   word90 N                  the word at offset 90
//   flags N                   the flags word (offset 92); bit 15 is set by "body imploded"
//   flags2 N                  the second flags word (offset 480)
//   data-version N            301 to 402 (the preset's when not given)
//   file-version N            941 or 942 (the preset's when not given; others are written too)
//   body plain|imploded|marked  marked: the implode bit over a body that is not imploded
//   quebec yes|no             the Quebec sections are written (also when no Quebec cell is set)
//   quebec-mark N             the word at offset 268 as given (signed), whatever was written
//   cell N VALUE              a cell of last year's data by number
//   form NAME K VALUE         cell K of the form's own data (NAME "TORCBA" or "RCBA")
//   tokens W...               the form-token words (token-number order)
//   token-numbering N         the token section's numbering (99, token-number order, when not
//                             given; any other value: the token-index order of the data version)
//   record TABLE FIELD VALUE...  one record of the table asset, cca or tslips, its fields by
//                             name (the others blank); values bare or quoted
// A VALUE is a quoted text for a text cell, a whole number for an int6 cell, and an amount
// ("-12.34", "5") for a DecimalCell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oldclient {

struct CellSetting {
    uint32_t cell = 0;
    std::string form;  // empty: a cell of last year's data
    std::string value;
    int line = 0;
};

struct TableRecord {
    std::string table;
    std::vector<std::pair<std::string, std::string>> fields;
    int line = 0;
};

struct Description {
    std::string first, second;
    bool hasField80 = false;
    uint8_t byte80 = 0;
    std::string chars80;
    bool hasWord90 = false, hasFlags = false, hasFlags2 = false;
    uint16_t word90 = 0, flags = 0, flags2 = 0;
    int dataVersion = 0, fileVersion = 0;  // 0: the preset's
    enum class Body { kPlain, kImploded, kMarked } body = Body::kPlain;
    bool quebec = false;
    bool hasQuebecMark = false;
    int16_t quebecMark = 0;
    std::vector<CellSetting> cells;
    std::vector<uint16_t> tokens;
    uint16_t tokenNumbering = 99;
    std::vector<TableRecord> records;
};

// Reads a description: false with "line N: message" in `error`.
bool ParseDescription(const std::string& text, Description* out, std::string* error);

}  // namespace oldclient
