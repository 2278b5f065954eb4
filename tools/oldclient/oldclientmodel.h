// The return model as oldclient sees it: where every cell of last year's data lives, read from
// the libraries generated from resources/model (the cell index "cells" and "TO1", "strings",
// the forms directory, the form records "local" and their definitions "locstr").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oldclient {

// Where a cell's value lies: its kind (0 int6, 1 text, 2 DecimalCell) and its slot (int6 and
// DecimalCell) or the byte offset of its text entry.
struct CellPlace {
    int kind = 0;
    uint32_t slot = 0;
};

// One form's arena layout: its record and, per cell 1 to n, where it lies in the form's own
// stored data (offsets from the start of each part), plus its default texts.
struct FormLayout {
    int number = 0;
    uint16_t ints = 0;
    uint16_t textBytes = 0;
    uint16_t decimals = 0;
    std::vector<CellPlace> cells;  // cell k at k - 1; slots relative to the part
    std::vector<uint8_t> texts;    // the default text entries
};

class Model {
public:
    // Opens the libraries (the first at `library`, then those its "POINTERS" names) and reads the
    // index: false with a message when they cannot be read.
    bool Open(const std::string& library, std::string* error);
    ~Model();

    // false for a cell the index does not know.
    bool Place(uint32_t cell, CellPlace* out) const;
    // The cell whose value lies at a place; 0 when none.
    uint32_t CellAt(int kind, uint32_t slot) const;
    // The form of that name ("TORCBA" or "RCBA"): false when the directory does not know it.
    bool Form(const std::string& name, FormLayout* out) const;
    // The form of that number, and its full name: false when the directory does not name it.
    bool FormOfNumber(int number, std::string* name, FormLayout* out) const;
    // The 572-byte header preset.
    const std::vector<uint8_t>& HeaderPreset() const { return header_; }
    // The text block's default entries from byte 600.
    const std::vector<uint8_t>& Strings() const { return strings_; }

private:
    std::vector<uint8_t> header_;
    std::vector<uint8_t> strings_;
    std::vector<uint8_t> local_;
    std::vector<uint8_t> locstr_;
    bool open_ = false;
};

// A field of a table's dBASE III layout: its place in the record (after the flag byte).
struct TableField {
    std::string name;
    char type = 'C';
    size_t offset = 0, length = 0;
};

// The layout of the table of that name (resource type "dbf "): its whole resource, its fields
// and its record length; false when the libraries do not hold it.
bool ReadTableLayout(const std::string& table, std::vector<uint8_t>* resource,
                     std::vector<TableField>* fields, size_t* recordLength);

// A resource's bytes from the open libraries; false when missing.
bool ReadResource(const char* name, const char* type, std::vector<uint8_t>* out);

}  // namespace oldclient
