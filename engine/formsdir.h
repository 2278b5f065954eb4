// FormDirectory: the forms of the return definition by name and by number.
//
// Every form has a six-character name (the form-name prefix "TO" and four characters), a form
// number and a base cell. The directory resource "$TO" (type "402 ") holds a u16 byte size S
// of the entry block, S / 12 entries of 12 bytes, a u16 byte size H of the hash heads and
// H / 2 i16 heads (one per hash value 0-506). An entry is: char[4] the name without its
// prefix, blank-padded; i16 next entry of the same hash chain (0 or less ends it); i16 token
// index; i16 form number; u8 kind (1 = a form); u8 not read. Entry 0 is never reached.
// Resource "wks" (type "402 ") is an array of 6-byte ranges {not read, length n, start s}
// holding the cells s+1 to s+n.
//
// The tables are process-wide: the first FormDirectory constructed loads them; FreeTables
// frees them and the next construction loads them again. Every count read from the library
// is bounded by the bytes really there; chain and head indexes outside the tables end a
// look-up; kind-1 entries whose number is outside 0-749 get no slot in the number index.
#pragma once

#include <cstdint>

namespace engine {

struct FormDirEntry {
    char name[4] = {' ', ' ', ' ', ' '};
    int16_t next = 0;
    int16_t token = 0;
    int16_t number = -1;
    uint8_t kind = 0;
    uint8_t spare = 0;
};

struct WksRange {
    int16_t unused = 0;
    int16_t length = 0;
    int16_t start = 0;
};

constexpr int kFormHashSize = 507;
constexpr int kFormNumberSlots = 750;
constexpr uint8_t kAnyFormKind = 0xFF;

class FormDirectory {
public:
    // Loads the shared tables when they are not loaded; the found number becomes -1, except
    // when the directory resource is missing (the object is then left as it was).
    FormDirectory();
    ~FormDirectory() = default;

    // Hash of a name: 0-506, or negative for a name whose weighted sum passes 32767.
    static int16_t HashName(const char* name);

    // The form number of a name of at most 11 characters (longer names are refused), or -1;
    // `kind` kAnyFormKind matches every kind. On success the entry is kept in the object.
    int16_t Lookup(const char* name, uint8_t kind);

    // Base cell of the form found by the last Lookup, 0 when nothing was found.
    int16_t BaseCell() const;

    // Writes the six-character name and a NUL into `out` (7 bytes), or "failed" for a number
    // that no kind-1 entry holds (also when no directory is loaded).
    void NameOf(int number, char out[7]) const;

    // 1 with the index of the first range holding `cell` and the cell's offset in it
    // (1 for the first cell of a range); 0 when no range holds it.
    int FindWksRange(int cell, int16_t& outRange, int16_t& outOffset) const;

    // Frees the shared tables.
    static void FreeTables();

    const FormDirEntry& Found() const { return mFound; }
    int16_t HeadCount() const { return mHeadCount; }

private:
    int16_t mHeadCount = 0;
    FormDirEntry mFound;
};

// Lookup(name, 1) on a temporary directory: the form number, -1 when not in the directory.
int16_t FormIndexByName(const char* name);
// The same number; `outToken`, when not null, receives the found entry's token index.
int16_t FormNumberByName(const char* name, int16_t* outToken);
// Lookup(name, 1) then BaseCell.
int16_t BaseCellByName(const char* name);
// NameOf on a temporary directory (`out` 7 bytes); the two orders of the arguments.
void FormNameByIndex(char out[7], int number);
void FormNameOfNumber(int number, char out[7]);

}  // namespace engine
