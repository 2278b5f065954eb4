// The cell engine's direct view of the cells: the index table and the bases of the arrays.
//
// The cell index hands over its kind table and descriptor words when it is loaded
// (SetIndexTable), the cell store its arrays when a client file is bound to the engine
// (SetCellBases). The cell operations read cells through this view only. Each part carries its
// size, so that a descriptor read from a library can be checked against the array it names.
// The 7-byte cells are one array (a second array once existed only because of 64 KiB
// segments); secondAmounts stays null.
#pragma once

#include <cstdint>

#include "engine/amount.h"

namespace engine {

struct IndexTable {
    const uint8_t* kinds = nullptr;  // 2 bits per cell, lowest bits for the lowest cell
    uint32_t kindBytes = 0;
    uint16_t* descriptors = nullptr;
    uint32_t entries = 0;
};

struct CellBases {
    DecimalCell* amounts = nullptr;
    DecimalCell* secondAmounts = nullptr;
    int6* ints = nullptr;
    uint8_t* text = nullptr;
    uint32_t amountSlots = 0;
    uint32_t intSlots = 0;
    uint32_t textBytes = 0;  // the whole text allocation, work area included
};

void SetIndexTable(const IndexTable& table);
const IndexTable& GetIndexTable();
void SetCellBases(const CellBases& bases);
const CellBases& GetCellBases();
// Both parts empty again (tests, and when the index or the store goes away).
void ResetCellView();

}  // namespace engine
