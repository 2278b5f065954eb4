#include "engine/cellstore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/cellindex.h"
#include "engine/cellview.h"
#include "engine/packed.h"
#include "engine/setstrings.h"
#include "engine/wholenumber.h"

namespace engine {
namespace {

// Copies a formatted value into the caller's buffer, cut to size - 1 characters.
void CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0)
        return;
    const size_t n =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

}  // namespace

int ChoiceNumber(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return (n > 0 && n < 65536) ? static_cast<int>(n) : 0;
}

int CellStore::Allocate() {
    try {
        mInts.assign(kInt6Slots, int6{});
        mDecimals.assign(kDecimalSlots, DecimalCell{});
    } catch (const std::bad_alloc&) {
        mInts.clear();
        mDecimals.clear();
        return 0;
    }
    return mTextPool.Allocate();
}

void CellStore::BindEngine() {
    CellBases bases;
    bases.amounts = mDecimals.empty() ? nullptr : mDecimals.data();
    bases.ints = mInts.empty() ? nullptr : mInts.data();
    bases.text = mTextPool.Block();
    bases.amountSlots = static_cast<uint32_t>(mDecimals.size());
    bases.intSlots = static_cast<uint32_t>(mInts.size());
    bases.textBytes = mTextPool.AllocatedSize();
    SetCellBases(bases);
}

void CellStore::GetFirstCells(int6*& ints, uint8_t*& text, DecimalCell*& decimals) {
    ints = Int6Slot(kStoreCounts.sixByte);
    decimals = DecimalSlot(kStoreCounts.sevenByte);
    text = mTextPool.Block() ? mTextPool.Block() + kStoreCounts.textBytes : nullptr;
}

int CellStore::ReadRun(FileStream& stream, const SectionEntry& section, uint8_t* bytes,
                       uint32_t size) {
    if (section.length == 0)
        return 1;
    PackState state;
    stream.Seek(static_cast<int32_t>(section.position), kSeekBegin);
    // A short or unsigned run keeps what it decoded (or nothing); only a bad code fails.
    return PackUnpacker(bytes, size, section.length, stream, state) == kUnpackBadCode ? 0 : 1;
}

int CellStore::Read(FileStream& stream, const SectionEntry& sixByte, const SectionEntry& text,
                    const SectionEntry& sevenByte) {
    if (mInts.empty() || mDecimals.empty() || !mTextPool.Block())
        return 0;
    LoadDefaults();
    if (!ReadRun(stream, sixByte, mInts[kFirstDataSixByte].bytes,
                 uint32_t{kFederalCounts.sixByte} * sizeof(int6)))
        return 0;
    if (!ReadRun(stream, text, mTextPool.Block() + kFirstDataText, kFederalCounts.textBytes))
        return 0;
    return ReadRun(stream, sevenByte, mDecimals[kFirstDataSevenByte].bytes,
                   uint32_t{kFederalCounts.sevenByte} * sizeof(DecimalCell));
}

int CellStore::ReadQuebec(FileStream& stream, int dataVersion, const SectionEntry& sixByte,
                          const SectionEntry& text, const SectionEntry& sevenByte,
                          const SectionEntry& secondSevenByte) {
    if (mInts.empty() || mDecimals.empty() || !mTextPool.Block())
        return 0;
    const uint32_t firstInt = kFirstDataSixByte + kFederalCounts.sixByte;  // 2034
    const uint32_t firstText = kFirstDataText + kFederalCounts.textBytes;  // 31388
    if (dataVersion == kDataVersion301) {
        // The older layout: the Quebec cells end at the data end counts, and the 7-byte cells
        // come in two runs, the second from slot 8755 + 993.
        constexpr uint32_t kFirstRunCells = 958;
        constexpr uint32_t kSecondRunSlot = kFederalCounts.sevenByte + 993u;   // 9748
        constexpr uint32_t kSecondArrayCells = kDecimalSlots - kDecimalSplit;  // 3631
        constexpr uint32_t kZeroFrom = kDecimalSplit + 2605u;                  // 11395
        if (!ReadRun(stream, sixByte, mInts[firstInt].bytes,
                     (kDataCounts.sixByte - firstInt) * uint32_t{sizeof(int6)}))
            return 0;
        if (!ReadRun(stream, text, mTextPool.Block() + firstText,
                     kDataCounts.textBytes - firstText))
            return 0;
        if (!ReadRun(stream, sevenByte, mDecimals[kDecimalSplit].bytes,
                     kFirstRunCells * uint32_t{sizeof(DecimalCell)}))
            return 0;
        if (!ReadRun(stream, secondSevenByte, mDecimals[kSecondRunSlot].bytes,
                     (kSecondArrayCells - kFirstRunCells) * uint32_t{sizeof(DecimalCell)}))
            return 0;
        for (uint32_t slot = kZeroFrom; slot < kDecimalSlots; ++slot)
            mDecimals[slot] = DecimalCell{};
        return 1;
    }
    if (!ReadRun(stream, sixByte, mInts[firstInt].bytes,
                 uint32_t{kQuebecCounts.sixByte} * sizeof(int6)))
        return 0;
    if (!ReadRun(stream, text, mTextPool.Block() + firstText, kQuebecCounts.textBytes))
        return 0;
    return ReadRun(stream, sevenByte, mDecimals[kDecimalSplit].bytes,
                   uint32_t{kQuebecCounts.sevenByte} * sizeof(DecimalCell));
}

int CellStore::CellKindOf(uint32_t cell, int& kind, uint16_t& descriptor) const {
    const CellIndex* index = GetCellIndex();
    return index ? index->Lookup(cell, kind, descriptor) : 0;
}

int6* CellStore::Int6Slot(uint32_t slot) {
    return slot < mInts.size() ? &mInts[slot] : nullptr;
}

DecimalCell* CellStore::DecimalSlot(uint32_t slot) {
    return slot < mDecimals.size() ? &mDecimals[slot] : nullptr;
}

int CellStore::GetText(uint32_t cell, char* buffer, int size) const {
    if (!buffer || size <= 0)
        return 1;
    buffer[0] = '\0';
    int kind = 0;
    uint16_t descriptor = 0;
    if (!CellKindOf(cell, kind, descriptor))
        return 1;
    std::string text;
    if (kind == kKindInt6) {
        if (descriptor < mInts.size()) {
            FormatWhole(text, kFormatNoGroups, 0, ' ', mInts[descriptor]);
            CopyOut(text, buffer, size);
        }
    } else if (kind == kKindText) {
        mTextPool.GetText(descriptor, buffer, size);
        SetStringTable choices;
        if (choices.IsSetStrIndex(mTextPool.GetFlags(descriptor)))
            choices.GetSetString(buffer, ChoiceNumber(buffer), size);
    } else if (descriptor < mDecimals.size()) {
        FormatCents(text, kFormatNoGroups, 0, ' ', mDecimals[descriptor]);
        CopyOut(text, buffer, size);
    }
    return 1;
}

uint16_t CellStore::NewStringSlot(uint32_t cell) {
    CellIndex* index = GetCellIndex();
    if (!index)
        return 0;
    const uint16_t slot = mTextPool.NewStringSlot();
    if (slot)
        index->SetDescriptor(cell, slot);
    return slot;
}

int CellStore::SetText(uint32_t cell, const char* text, int entered) {
    int kind = 0;
    uint16_t descriptor = 0;
    if (!text || !CellKindOf(cell, kind, descriptor))
        return 1;
    if (kind == kKindInt6) {
        if (descriptor < mInts.size())
            ParseWhole(text, 0, mInts[descriptor]);
    } else if (kind == kKindText) {
        if (descriptor == 0)
            descriptor = NewStringSlot(cell);
        mTextPool.SetText(descriptor, text, entered);
    } else if (descriptor < mDecimals.size()) {
        ParseCents(text, 0, mDecimals[descriptor]);
    }
    return 1;
}

uint8_t* CellStore::FlagByteOf(uint32_t cell) {
    int kind = 0;
    uint16_t descriptor = 0;
    if (!CellKindOf(cell, kind, descriptor))
        return nullptr;
    if (kind == kKindInt6)
        return descriptor < mInts.size() ? &FlagByte(mInts[descriptor]) : nullptr;
    if (kind == kKindDecimal)
        return descriptor < mDecimals.size() ? &FlagByte(mDecimals[descriptor]) : nullptr;
    return mTextPool.IsEntry(descriptor) ? mTextPool.Block() + descriptor + 1 : nullptr;
}

uint8_t CellStore::GetFlags(uint32_t cell) const {
    const uint8_t* flags = const_cast<CellStore*>(this)->FlagByteOf(cell);
    return flags ? *flags : 0;
}

uint8_t CellStore::GetTextFlags(uint32_t cell) const {
    int kind = 0;
    uint16_t descriptor = 0;
    if (!CellKindOf(cell, kind, descriptor) || kind != kKindText)
        return 0;
    return mTextPool.GetFlags(descriptor);
}

int CellStore::OrFlags(uint32_t cell, uint8_t bits) {
    uint8_t* flags = FlagByteOf(cell);
    return flags ? (*flags |= bits) : 0;
}

int CellStore::SetFlags(uint32_t cell, uint8_t value) {
    uint8_t* flags = FlagByteOf(cell);
    return flags ? (*flags = value) : 0;
}

int CellStore::ClearFlags(uint32_t cell, uint8_t bits) {
    uint8_t* flags = FlagByteOf(cell);
    return flags ? (*flags &= static_cast<uint8_t>(~bits)) : 0;
}

int CellStore::OrTextFlags(uint32_t cell, uint8_t bits) {
    return GetCellIndex() && GetCellIndex()->KindOf(cell) == kKindText ? OrFlags(cell, bits) : 0;
}

int CellStore::SetTextFlags(uint32_t cell, uint8_t value) {
    return GetCellIndex() && GetCellIndex()->KindOf(cell) == kKindText ? SetFlags(cell, value) : 0;
}

int CellStore::ReadInt6Range(FileStream& stream, uint32_t slot, uint32_t n) {
    if (uint64_t{slot} + n > mInts.size())
        return 0;
    std::vector<uint8_t> bytes(n * sizeof(int6));
    const uint32_t got = stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (uint32_t i = 0; i < got / sizeof(int6); ++i)
        std::memcpy(mInts[slot + i].bytes, &bytes[i * sizeof(int6)], sizeof(int6));
    return got == bytes.size() ? 1 : 0;
}

int CellStore::ReadDecimalRange(FileStream& stream, uint32_t slot, uint32_t n) {
    if (uint64_t{slot} + n > mDecimals.size())
        return 0;
    std::vector<uint8_t> bytes(n * sizeof(DecimalCell));
    const uint32_t got = stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    for (uint32_t i = 0; i < got / sizeof(DecimalCell); ++i)
        std::memcpy(mDecimals[slot + i].bytes, &bytes[i * sizeof(DecimalCell)],
                    sizeof(DecimalCell));
    return got == bytes.size() ? 1 : 0;
}

int CellStore::ReadTextRange(FileStream& stream, uint32_t offset, uint32_t n) {
    if (!mTextPool.Block() || uint64_t{offset} + n > mTextPool.BlockSize())
        return 0;
    return stream.Read(mTextPool.Block() + offset, n) == n ? 1 : 0;
}

namespace {

constexpr uint8_t kKeepOnce = 0x10;
constexpr uint8_t kKeptThroughReset = 0x40;

// Resets one value: true when the value is to be cleared (the flag byte is updated).
bool ResetFlags(uint8_t& flags) {
    if (flags & kKeepOnce) {
        flags = static_cast<uint8_t>(flags & ~kKeepOnce);
        return false;
    }
    flags &= kKeptThroughReset;
    return true;
}

}  // namespace

namespace {

// Resets `count` cells of a storage from `from`, within the storage.
template <typename CellType>
void ResetCells(std::vector<CellType>& cells, uint32_t from, uint32_t count) {
    for (uint32_t s = from; s < from + count && s < cells.size(); ++s) {
        if (ResetFlags(FlagByte(cells[s])))
            SetAmountValue(cells[s], 0);
    }
}

}  // namespace

void CellStore::ResetInts(uint32_t from, uint32_t count) {
    ResetCells(mInts, from, count);
}

void CellStore::ResetDecimals(uint32_t from, uint32_t count) {
    ResetCells(mDecimals, from, count);
}

void CellStore::ResetTexts(uint32_t from, uint32_t end) {
    uint8_t* block = mTextPool.Block();
    if (!block)
        return;
    end = std::min(end, mTextPool.BlockSize());
    for (uint32_t at = from; at < end;) {
        const uint8_t capacity = block[at];
        if (capacity == 0 || !mTextPool.IsEntry(at)) {
            ++at;
            continue;
        }
        if (ResetFlags(block[at + 1]))
            std::memset(block + at + 2, 0, capacity + 1u);
        at += capacity + 3u;
    }
}

void CellStore::ResetArena(uint16_t ints, uint16_t textBytes, uint16_t decimals) {
    ResetInts(kStoreCounts.sixByte, ints);
    ResetDecimals(kStoreCounts.sevenByte, decimals);
    ResetTexts(kStoreCounts.textBytes, uint32_t{kStoreCounts.textBytes} + textBytes);
}

void CellStore::ResetData() {
    ResetInts(kFirstDataSixByte, kDataCounts.sixByte);
    ResetDecimals(kFirstDataSevenByte, kDataCounts.sevenByte);
    ResetTexts(kFirstDataText, uint32_t{kFirstDataText} + kDataCounts.textBytes);
}

}  // namespace engine
