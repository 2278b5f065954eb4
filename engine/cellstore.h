// CellStore: the values of every cell of one client file.
//
// Three storages, addressed through the global cell index (cellindex.h):
//   int6 cells     3247 slots: the arena's 481 + the store count 2762 + 4 spare;
//   DecimalCells   12421 slots in one array (the store count 12046 + the arena's 375); the
//                  Quebec cells begin at slot 8790 (kDecimalSplit);
//   text pool      textpool.h.
// Slots below int6 56, text byte 600 and decimal 35 are the cell engine's; last year's data
// begins there; the arena of the current form begins at the store counts (2762, 45338, 12046).
//
// Flag byte (byte 5 of an int6, byte 6 of a DecimalCell, byte 1 of a text entry):
//   0x80 entered (the cell engine does not overwrite it), 0x40 kept through a reset, 0x10 keep
//   once, 0x02 text cells: the text is a "setstr" choice number; 0x01-0x08 on DecimalCells:
//   status bits of the cell engine.
//
// Last year's file stores each storage as one packed run of the raw array image (packed.h):
// the federal run from the first data slot, the Quebec run after it. A run with a wrong
// signature leaves its storage as it was; a bad code fails the read.
//
// A cell the index does not know, or whose descriptor lies outside its storage, reads as an
// empty text with flags 0, and setting it does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/amount.h"
#include "engine/filestream.h"
#include "engine/streamholder.h"
#include "engine/textpool.h"

namespace engine {

inline constexpr uint32_t kInt6Slots = uint32_t{kArenaCounts.sixByte} + kStoreCounts.sixByte + 4;
static_assert(kInt6Slots == 3247);
// Data version whose Quebec 7-byte cells come in two runs.
inline constexpr int kDataVersion301 = 301;

// The "setstr" number a choice cell's text holds (0 when it holds none).
int ChoiceNumber(const char* text);

class CellStore {
public:
    CellStore() = default;
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    // The three storages, zero-filled: 1 / 0 (no memory).
    int Allocate();
    // The text pool's default texts.
    void LoadDefaults() { mTextPool.LoadDefaults(); }
    // Hands the arrays and the text block to the cell engine (cellview.h).
    void BindEngine();
    // Where the arena begins in each storage; null before Allocate.
    void GetFirstCells(int6*& ints, uint8_t*& text, DecimalCell*& decimals);

    // Federal cells: 1, or 0 when a section holds a bad code.
    int Read(FileStream& stream, const SectionEntry& sixByte, const SectionEntry& text,
             const SectionEntry& sevenByte);
    // Quebec cells (while the edition's Quebec part is on and the file holds Quebec data).
    int ReadQuebec(FileStream& stream, int dataVersion, const SectionEntry& sixByte,
                   const SectionEntry& text, const SectionEntry& sevenByte,
                   const SectionEntry& secondSevenByte);

    // Asks the global index: 1 known, 0 unknown.
    int CellKindOf(uint32_t cell, int& kind, uint16_t& descriptor) const;
    // The cell's value as text (int6: no digit groups; DecimalCell: two decimals; text: a
    // "setstr" number replaced by its choice text), at most size - 1 characters. Always 1.
    int GetText(uint32_t cell, char* buffer, int size) const;
    // Sets the cell from text; a text cell without an entry gets a fresh slot first. A parse
    // error leaves the cell unchanged; `entered` marks text cells only. Always 1.
    int SetText(uint32_t cell, const char* text, int entered);

    uint8_t GetFlags(uint32_t cell) const;
    uint8_t GetTextFlags(uint32_t cell) const;
    // Change the flag byte of a cell of any kind; the new flag byte.
    int OrFlags(uint32_t cell, uint8_t bits);
    int SetFlags(uint32_t cell, uint8_t value);
    int ClearFlags(uint32_t cell, uint8_t bits);
    // Text cells only.
    int OrTextFlags(uint32_t cell, uint8_t bits);
    int SetTextFlags(uint32_t cell, uint8_t value);

    // Raw ranges from a stream at its position (the work-file reader): n int6 cells from a
    // slot, n DecimalCells from a slot, n text bytes from an offset. 1 when all the bytes came;
    // 0, reading nothing, for a range outside its storage.
    int ReadInt6Range(FileStream& stream, uint32_t slot, uint32_t n);
    int ReadDecimalRange(FileStream& stream, uint32_t slot, uint32_t n);
    int ReadTextRange(FileStream& stream, uint32_t offset, uint32_t n);

    // Cell resets: a cell whose flag byte has 0x10 loses that bit and keeps its value; any
    // other has its value cleared (a text entry's text emptied) and keeps only bit 0x40 of its
    // flags. ResetArena resets the arena's first cells of each kind (the current form's
    // counts), ResetData the whole data part (int6 slots from 56, DecimalCells from 35 and the
    // text entries from byte 600, each to the end of last year's data).
    void ResetArena(uint16_t ints, uint16_t textBytes, uint16_t decimals);
    void ResetData();

    // Slots by number: null outside the array.
    int6* Int6Slot(uint32_t slot);
    DecimalCell* DecimalSlot(uint32_t slot);
    TextPool& Pool() { return mTextPool; }
    const TextPool& Pool() const { return mTextPool; }
    // Gives a text cell a fresh slot of the text pool (the index entry is rewritten): the
    // slot's offset, 0 when there is none.
    uint16_t NewStringSlot(uint32_t cell);

private:
    void ResetInts(uint32_t from, uint32_t count);
    void ResetDecimals(uint32_t from, uint32_t count);
    // Text entries from `from` to `end`, walked by capacity + 3 (one byte for capacity 0).
    void ResetTexts(uint32_t from, uint32_t end);
    // The flag byte of a known cell, or null.
    uint8_t* FlagByteOf(uint32_t cell);
    // Decodes one packed run into `bytes` of storage: 1, or 0 on a bad code.
    int ReadRun(FileStream& stream, const SectionEntry& section, uint8_t* bytes, uint32_t size);

    std::vector<int6> mInts;
    std::vector<DecimalCell> mDecimals;
    TextPool mTextPool;
};

}  // namespace engine
