// Compiled-in dimensions of this year's return definition.
//
// The engine works on one fixed return definition: the cell counts and array sizes below are
// part of the program, not read from a file. The resource libraries, the client files and the
// return model under resources/model are laid out to fit them, so the model compiler includes
// this header too. Everything here is constexpr; the accessors of enginesetup.h hand the
// values out the way the rest of the engine asks for them.
#pragma once

#include <cstdint>

namespace engine {

// Engine version; the resource type "402 " is made from it.
inline constexpr int16_t kEngineVersion = 402;

// Two upper-case letters that begin every form name of the return definition ("TORCBA").
inline constexpr char kFormPrefix[] = "TO";

// Cells of the return definition: 0 to 20836.
inline constexpr uint16_t kCellCount = 20837;
// Index entries: the cells of the return and the engine's temporary cells.
inline constexpr uint16_t kIndexSize = 21023;
// A second engine count, kept but not used by this program.
inline constexpr uint16_t kSecondEngineCount = 13104;

// Counts of the three cell kinds: 6-byte whole amounts, text bytes, 7-byte amounts.
struct CellCounts {
    uint16_t sixByte;
    uint16_t textBytes;
    uint16_t sevenByte;
};

// Federal data read from a client file.
inline constexpr CellCounts kFederalCounts{1978, 30788, 8755};
// Quebec data read from a client file.
inline constexpr CellCounts kQuebecCounts{667, 13950, 3195};
// End of the data part of each array: the sums of the two rows above.
inline constexpr CellCounts kDataCounts{2645, 44738, 11950};
// Where the arena (the current form's cells) begins in each array.
inline constexpr CellCounts kStoreCounts{2762, 45338, 12046};
// Size of the arena.
inline constexpr CellCounts kArenaCounts{481, 3934, 375};

static_assert(kDataCounts.sixByte == kFederalCounts.sixByte + kQuebecCounts.sixByte);
static_assert(kDataCounts.textBytes == kFederalCounts.textBytes + kQuebecCounts.textBytes);
static_assert(kDataCounts.sevenByte == kFederalCounts.sevenByte + kQuebecCounts.sevenByte);

// Where last year's data begins in each array (the cells below are engine temporaries).
inline constexpr uint16_t kFirstDataSixByte = 56;
inline constexpr uint16_t kFirstDataText = 600;
inline constexpr uint16_t kFirstDataSevenByte = 35;

// 7-byte cells of the whole store: the store count and the arena (12421). They are kept in one
// array; kDecimalSplit is where the Quebec cells begin (slot 35 + 8755), which the arithmetic
// of data version 301 still counts from.
inline constexpr uint16_t kDecimalSlots = kStoreCounts.sevenByte + kArenaCounts.sevenByte;
inline constexpr uint16_t kDecimalSplit = kFirstDataSevenByte + kFederalCounts.sevenByte;
static_assert(kDecimalSlots == 12421 && kDecimalSplit == 8790);

// Four fixed cell numbers each; nothing calls their accessors.
inline constexpr uint16_t kEndCellsFirst[4] = {20829, 20830, 20832, 20831};
inline constexpr uint16_t kEndCellsSecond[4] = {20833, 20834, 20836, 20835};

// The per-form base-cell table: one entry per form number 0 to 629.
inline constexpr int kFormBaseEntries = 630;
// Forms of the return definition (records of resource "local" are numbered 1 to 628);
// FormOfBaseCell scans this many entries.
inline constexpr int kFormCount = 628;

// Raw bytes one packed chunk may decode to: a table chunk, and a form data chunk (the size of
// the cell index's descriptor words from entry 500 on, which once served as its buffer).
inline constexpr uint32_t kTableChunkSize = 3000;
inline constexpr uint32_t kFormDataChunkSize = (kCellCount - 500u) * 2u;
static_assert(kFormDataChunkSize == 40674);

}  // namespace engine
