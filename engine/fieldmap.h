// CellFieldMap: the fields of a table record tied to the cells of one form.
//
// A map resource (named like the map, type "cmp ") holds a u16 byte size of the whole
// resource, this word included, then (size - 2) / 6 entries of three i16 words: the field
// index, the flag field index (-1 = none) and the cell offset from the form's base cell.
// On loading, a word that is negative but not -1 keeps only its low byte (0xFF85 becomes
// 133). The count is bounded by the bytes the resource really holds.
//
// Copying between a record and cells goes through the table cursor the map is bound to;
// the cursor is borrowed, never owned. The flag field of an entry carries the cell's entered
// mark (0x80): "O" (capital O) in the field enters the cell; writing back puts "O" for a cell
// whose flag byte has 0x80 and a blank otherwise, so that a round trip keeps the mark as it was
// and never enters a cell that only holds another flag (a choice, 0x02). Entries whose field is
// not in the cursor's table are passed over.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cellstore.h"
#include "engine/enginestring.h"

namespace engine {

class DbfCursor;

struct CellMapEntry {
    int16_t field = 0;
    int16_t flagField = -1;
    int16_t offset = 0;
};

class CellFieldMap {
public:
    CellFieldMap() = default;
    ~CellFieldMap() = default;
    CellFieldMap(const CellFieldMap&) = delete;
    CellFieldMap& operator=(const CellFieldMap&) = delete;

    // Cuts the name at its first '.', looks it up as a form of kind 1 and loads the map with
    // that form's base cell (0 for a name that is not a form, so the offsets are cell
    // numbers): 0 loaded, 1 failed (form number 0, or the resource is missing).
    int LoadForForm(const char* name);

    // Stores the name (cut at '.') and the base cell and reads the "cmp " resource of that
    // name: 0 loaded, 1 missing (the map is then empty).
    int Load(int16_t base, const char* name);

    // The cursor whose current record the map reads and writes (null: none).
    void SetCursor(DbfCursor* cursor) { cursor_ = cursor; }
    DbfCursor* Cursor() const { return cursor_; }

    // Copies the cursor's current record into cells of `client` (the cursor's own client file
    // when null): the field of each entry into base + offset (offsets above 0 only), entered
    // when its flag field begins with "O". Nothing without a cursor.
    void RecordToCells(CellStore* client = nullptr);
    // Copies the cells into the cursor's current record: each entry's cell into its field, and
    // "O" or a blank into its flag field.
    void CellsToRecord(CellStore* client = nullptr);

    // Has no effect in this system (the script built-in DbMapOption calls it).
    void SetOption(int16_t) {}

    int16_t Count() const { return static_cast<int16_t>(mEntries.size()); }
    const CellMapEntry& Entry(int i) const { return mEntries[static_cast<size_t>(i)]; }
    int16_t BaseCell() const { return mBase; }
    const EngineString& Name() const { return mName; }

private:
    std::vector<CellMapEntry> mEntries;
    int16_t mBase = 0;
    EngineString mName;
    DbfCursor* cursor_ = nullptr;
};

}  // namespace engine
