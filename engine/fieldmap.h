// CellFieldMap: the fields of a table record tied to the cells of one form.
//
// A map resource (named like the map, type "cmp ") holds a u16 byte size of the whole
// resource, this word included, then (size - 2) / 6 entries of three i16 words: the field
// index, the flag field index (-1 = none) and the cell offset from the form's base cell.
// On loading, a word that is negative but not -1 keeps only its low byte (0xFF85 becomes
// 133). The count is bounded by the bytes the resource really holds.
//
// Copying between a record and cells goes through the table cursor the map is bound to;
// the cursor is borrowed, never owned.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/enginestring.h"

namespace engine {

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
};

}  // namespace engine
