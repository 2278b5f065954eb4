// CellIndex: the kind and the descriptor of every cell number.
//
// The kind says where a cell lives: 0 in the 6-byte int6 cells, 1 in the text pool, 2 in the
// 7-byte DecimalCell cells. The descriptor is a slot number of the int6 or DecimalCell cells,
// or the byte offset of a text entry in the text block (0: the text cell has no entry yet).
//
// Resources of the version type:
//   "cells"  21023 u16 descriptors, one per index entry (the cells of the return and the
//            engine's temporary cells);
//   "TO1"    (the form-name prefix and "1") u16 not read, u16 size, then size bytes of kinds:
//            2 bits per cell, 4 cells per byte, the lowest bits for the lowest cell.
// The descriptors are followed by 600 spare bytes (300 entries), zero-filled, where the
// engine's temporary cells are numbered. Cells 1 to n are the current form's cells in the
// arena: loading a form rewrites their kinds and descriptors (formrecords.h).
//
// One global index: CreateCellIndex makes it (the client file does so when it opens the
// libraries), FreeCellIndex frees it. A cell number outside the entries, or one whose kind is
// not one of the three, is unknown: Lookup reports 0 and the cell store reads it as empty.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/enginedims.h"

namespace engine {

enum CellKind : int { kKindInt6 = 0, kKindText = 1, kKindDecimal = 2 };

inline constexpr uint32_t kIndexSpareEntries = 300;  // 600 spare bytes
inline constexpr uint32_t kIndexEntries = kIndexSize + kIndexSpareEntries;
// Cells 1 to 499 reach the current form in the arena.
inline constexpr uint16_t kArenaCellLimit = 499;

class CellIndex {
public:
    CellIndex() = default;
    CellIndex(const CellIndex&) = delete;
    CellIndex& operator=(const CellIndex&) = delete;

    // Reads "cells" and the kind table, hands both to the cell engine (cellview.h) and sets
    // cell 0's descriptor to 0: 1, or 0 when a resource is missing or short, or no memory.
    int Load();
    // Reads the kind table: 1 / 0.
    int LoadKinds();

    // The 2-bit kind (0 for a cell outside the table).
    int KindOf(uint32_t cell) const;
    // 1 with the kind and the descriptor of a known cell; 0 for an unknown one.
    int Lookup(uint32_t cell, int& kind, uint16_t& descriptor) const;
    uint16_t Descriptor(uint32_t cell) const;
    // Changes one descriptor (fresh text slots, temporaries); nothing outside the entries.
    void SetDescriptor(uint32_t cell, uint16_t descriptor);
    // Changes one cell's kind (a temporary takes the kind it is made as); nothing outside the
    // kind table.
    void SetKind(uint32_t cell, int kind);

    bool IsLoaded() const { return !mDescriptors.empty() && !mKinds.empty(); }
    uint16_t* Descriptors() { return mDescriptors.data(); }
    uint32_t Entries() const { return static_cast<uint32_t>(mDescriptors.size()); }
    uint8_t* Kinds() { return mKinds.data(); }
    uint32_t KindBytes() const { return static_cast<uint32_t>(mKinds.size()); }

private:
    std::vector<uint16_t> mDescriptors;
    std::vector<uint8_t> mKinds;
};

// The global index: made empty (1, or 0 without memory), the current one (null when none),
// and freed (the cell engine's view of it is cleared too).
int CreateCellIndex();
CellIndex* GetCellIndex();
void FreeCellIndex();

// The kind table's resource name: the form-name prefix and "1" ("TO1").
void KindTableName(char out[4]);

}  // namespace engine
