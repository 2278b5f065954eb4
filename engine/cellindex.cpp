#include "engine/cellindex.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/cellview.h"
#include "engine/edition.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

std::unique_ptr<CellIndex> gIndex;

// Every index entry has its two bits, so the table is never smaller than this.
constexpr uint32_t kMinKindBytes = (kIndexEntries + 3) / 4;

}  // namespace

void KindTableName(char out[4]) {
    GetFormPrefix(out);
    out[2] = '1';
    out[3] = '\0';
}

int CellIndex::Load() {
    char type[5];
    VersionType(type);
    ResourceStream cells;
    if (!cells.OpenResource("cells", type) || cells.Size() < uint32_t{kIndexSize} * 2)
        return 0;
    std::vector<uint8_t> raw;
    try {
        raw.resize(uint32_t{kIndexSize} * 2);
        mDescriptors.assign(kIndexEntries, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (cells.Read(raw.data(), static_cast<uint32_t>(raw.size())) != raw.size())
        return 0;
    for (uint32_t i = 0; i < kIndexSize; ++i)
        mDescriptors[i] = GetLE16(raw.data() + 2 * i);
    if (!LoadKinds()) {
        mDescriptors.clear();
        return 0;
    }
    mDescriptors[0] = 0;
    SetIndexTable(IndexTable{mKinds.data(), KindBytes(), mDescriptors.data(), Entries()});
    return 1;
}

int CellIndex::LoadKinds() {
    char type[5];
    VersionType(type);
    char name[4];
    KindTableName(name);
    ResourceStream kinds;
    if (!kinds.OpenResource(name, type))
        return 0;
    uint8_t head[4];
    if (kinds.Read(head, sizeof head) != sizeof head)
        return 0;
    const uint16_t size = GetLE16(head + 2);
    if (size > kinds.Size() - sizeof head)
        return 0;
    try {
        mKinds.assign(size > kMinKindBytes ? size : kMinKindBytes, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (kinds.Read(mKinds.data(), size) != size) {
        mKinds.clear();
        return 0;
    }
    return 1;
}

int CellIndex::KindOf(uint32_t cell) const {
    if (cell / 4 >= mKinds.size())
        return 0;
    return (mKinds[cell / 4] >> (2 * (cell % 4))) & 3;
}

void CellIndex::SetKind(uint32_t cell, int kind) {
    if (cell / 4 >= mKinds.size())
        return;
    const int shift = 2 * static_cast<int>(cell % 4);
    uint8_t& bits = mKinds[cell / 4];
    bits = static_cast<uint8_t>((bits & ~(3 << shift)) | ((kind & 3) << shift));
}

int CellIndex::Lookup(uint32_t cell, int& kind, uint16_t& descriptor) const {
    if (cell >= mDescriptors.size() || cell / 4 >= mKinds.size())
        return 0;
    const int k = KindOf(cell);
    if (k > kKindDecimal)
        return 0;
    kind = k;
    descriptor = mDescriptors[cell];
    return 1;
}

uint16_t CellIndex::Descriptor(uint32_t cell) const {
    return cell < mDescriptors.size() ? mDescriptors[cell] : 0;
}

void CellIndex::SetDescriptor(uint32_t cell, uint16_t descriptor) {
    if (cell < mDescriptors.size())
        mDescriptors[cell] = descriptor;
}

int CreateCellIndex() {
    FreeCellIndex();
    gIndex.reset(new (std::nothrow) CellIndex);
    return gIndex ? 1 : 0;
}

CellIndex* GetCellIndex() {
    return gIndex.get();
}

void FreeCellIndex() {
    gIndex.reset();
    SetIndexTable(IndexTable{});
}

}  // namespace engine
