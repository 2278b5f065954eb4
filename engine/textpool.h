// TextPool: the text cells of a client file in one block of bytes.
//
// An entry is: capacity c (1 byte), flag byte, c text bytes, one NUL; the next entry begins
// c + 3 bytes later. A text cell's descriptor is the byte offset of its entry (0: none).
//
// The block holds the store's text bytes and the arena's (45338 + 3934), rounded up to the
// next multiple of 16 above (49280, the block size); 3000 zero bytes follow it as the cell
// engine's text work area: text temporaries, and the 83-byte slots (capacity 80) handed to
// text cells that have no entry yet, from offset 49377 (105 after the arena) on. Once a slot
// would end past 52272 (3000 after the arena), the last slot is handed out again.
//
// Every offset is checked against the allocation before use: an entry must lie inside it with
// its capacity, its flag byte and its NUL, so a descriptor or a capacity byte read from a file
// can neither read nor write outside the block. Operations on an offset that is no entry do
// nothing (reads give an empty text and flags 0).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/enginedims.h"

namespace engine {

inline constexpr uint32_t kTextDataBytes =
    uint32_t{kStoreCounts.textBytes} + kArenaCounts.textBytes;
inline constexpr uint32_t kTextBlockSize = kTextDataBytes + (16 - kTextDataBytes % 16);
inline constexpr uint32_t kTextWorkArea = 3000;
inline constexpr uint32_t kTextAllocation = kTextBlockSize + kTextWorkArea;
// Fresh text slots: capacity 80, 83 bytes each, from 105 bytes after the arena's text to 3000.
inline constexpr uint8_t kStringSlotCapacity = 80;
inline constexpr uint32_t kStringSlotSize = kStringSlotCapacity + 3;
inline constexpr uint32_t kFirstStringSlot = kTextDataBytes + 105;
inline constexpr uint32_t kStringSlotsEnd = kTextDataBytes + 3000;
static_assert(kTextBlockSize == 49280 && kFirstStringSlot == 49377 && kStringSlotsEnd == 52272);
// Bytes moved between a text entry and the engine's scratch block.
inline constexpr int kScratchSize = 100;

inline constexpr uint8_t kFlagEntered = 0x80;

class TextPool {
public:
    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // The zero-filled block with its work area: 1 / 0 (no memory).
    int Allocate();
    // Reads resource "strings" of the version type into the block from byte 600, at most up to
    // the block's end. A missing resource reads nothing. 1, or 0 when there is no block.
    int LoadDefaults();

    uint8_t* Block() { return mBlock.empty() ? nullptr : mBlock.data(); }
    const uint8_t* Block() const { return mBlock.empty() ? nullptr : mBlock.data(); }
    // The rounded block size (without the work area).
    uint32_t BlockSize() const { return mBlock.empty() ? 0 : kTextBlockSize; }
    uint32_t AllocatedSize() const { return static_cast<uint32_t>(mBlock.size()); }

    // Whether an entry lies at the offset (not 0, inside the allocation whole).
    bool IsEntry(uint32_t offset) const;
    // Capacity of the entry (0 when there is none).
    int Capacity(uint32_t offset) const;

    // Copies at most the capacity's bytes of the text into the entry, NUL-padded to the
    // capacity; `entered` sets flag 0x80.
    void SetText(uint32_t offset, const char* text, int entered);
    // At most size - 1 characters, always ended with NUL (size 0 writes nothing).
    void GetText(uint32_t offset, char* buffer, int size) const;

    uint8_t GetFlags(uint32_t offset) const;
    void SetFlags(uint32_t offset, uint8_t value);
    void OrFlags(uint32_t offset, uint8_t bits);
    void ClearFlags(uint32_t offset, uint8_t bits);

    // Up to kScratchSize bytes into or out of an entry, cut to its capacity: the bytes moved.
    int CopyIn(uint32_t offset, const char* from, int count);
    int CopyOut(uint32_t offset, char* to, int count) const;

    // The fresh-slot ring: the next 83-byte slot (capacity 80 written, flags and text zero),
    // or 0 without a block; where the next slot begins; moving it; back to the first slot.
    uint16_t NewStringSlot();
    uint32_t GetNextStringSlot() const { return mNextSlot; }
    void SetNextStringSlot(uint32_t offset) { mNextSlot = offset; }
    void ResetStringSlots() { mNextSlot = kFirstStringSlot; }

private:
    std::vector<uint8_t> mBlock;
    uint32_t mNextSlot = kFirstStringSlot;
};

}  // namespace engine
