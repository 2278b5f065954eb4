#include "engine/textpool.h"

#include <cstring>
#include <new>

#include "engine/edition.h"
#include "engine/resourcestream.h"

namespace engine {

int TextPool::Allocate() {
    try {
        mBlock.assign(kTextAllocation, 0);
    } catch (const std::bad_alloc&) {
        mBlock.clear();
        return 0;
    }
    ResetStringSlots();
    return 1;
}

int TextPool::LoadDefaults() {
    if (mBlock.empty())
        return 0;
    char type[5];
    VersionType(type);
    ResourceStream strings;
    if (!strings.OpenResource("strings", type))
        return 1;
    const uint32_t room = kTextBlockSize - kFirstDataText;
    const uint32_t size = strings.Size() < room ? strings.Size() : room;
    strings.Read(mBlock.data() + kFirstDataText, size);
    return 1;
}

bool TextPool::IsEntry(uint32_t offset) const {
    if (offset == 0 || offset >= mBlock.size())
        return false;
    return uint64_t{offset} + 3 + mBlock[offset] <= mBlock.size();
}

int TextPool::Capacity(uint32_t offset) const {
    return IsEntry(offset) ? mBlock[offset] : 0;
}

void TextPool::SetText(uint32_t offset, const char* text, int entered) {
    if (!IsEntry(offset))
        return;
    const size_t capacity = mBlock[offset];
    uint8_t* at = mBlock.data() + offset + 2;
    const size_t length = text ? strnlen(text, capacity) : 0;
    if (length)
        std::memcpy(at, text, length);
    std::memset(at + length, 0, capacity + 1 - length);
    if (entered)
        mBlock[offset + 1] |= kFlagEntered;
}

void TextPool::GetText(uint32_t offset, char* buffer, int size) const {
    if (!buffer || size <= 0)
        return;
    size_t length = 0;
    if (IsEntry(offset)) {
        const size_t most = static_cast<size_t>(size - 1) < mBlock[offset]
                                ? static_cast<size_t>(size - 1)
                                : mBlock[offset];
        const char* text = reinterpret_cast<const char*>(mBlock.data() + offset + 2);
        length = strnlen(text, most);
        std::memcpy(buffer, text, length);
    }
    buffer[length] = '\0';
}

uint8_t TextPool::GetFlags(uint32_t offset) const {
    return IsEntry(offset) ? mBlock[offset + 1] : 0;
}

void TextPool::SetFlags(uint32_t offset, uint8_t value) {
    if (IsEntry(offset))
        mBlock[offset + 1] = value;
}

void TextPool::OrFlags(uint32_t offset, uint8_t bits) {
    if (IsEntry(offset))
        mBlock[offset + 1] |= bits;
}

void TextPool::ClearFlags(uint32_t offset, uint8_t bits) {
    if (IsEntry(offset))
        mBlock[offset + 1] &= static_cast<uint8_t>(~bits);
}

int TextPool::CopyIn(uint32_t offset, const char* from, int count) {
    if (!IsEntry(offset) || !from || count <= 0)
        return 0;
    const int n = count < kScratchSize ? count : kScratchSize;
    const int moved = n < mBlock[offset] ? n : mBlock[offset];
    std::memcpy(mBlock.data() + offset + 2, from, static_cast<size_t>(moved));
    return moved;
}

int TextPool::CopyOut(uint32_t offset, char* to, int count) const {
    if (!IsEntry(offset) || !to || count <= 0)
        return 0;
    const int n = count < kScratchSize ? count : kScratchSize;
    const int moved = n < mBlock[offset] ? n : mBlock[offset];
    std::memcpy(to, mBlock.data() + offset + 2, static_cast<size_t>(moved));
    return moved;
}

uint16_t TextPool::NewStringSlot() {
    if (mBlock.empty())
        return 0;
    if (mNextSlot < kFirstStringSlot || mNextSlot + kStringSlotSize > kStringSlotsEnd) {
        // The ring is used up: the last slot that fits is handed out again.
        mNextSlot = kFirstStringSlot +
                    ((kStringSlotsEnd - kFirstStringSlot) / kStringSlotSize - 1) * kStringSlotSize;
    }
    const uint32_t slot = mNextSlot;
    std::memset(mBlock.data() + slot, 0, kStringSlotSize);
    mBlock[slot] = kStringSlotCapacity;
    mNextSlot = slot + kStringSlotSize;
    return static_cast<uint16_t>(slot);
}

}  // namespace engine
