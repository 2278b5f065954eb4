#include "engine/setstrings.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/edition.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

struct Table {
    uint16_t count = 0;
    std::vector<uint16_t> offsets;
    std::vector<char> block;
};

Table gTable;

// The string i (from 1), or null.
const char* Lookup(int i, size_t* length) {
    if (i < 1 || i > gTable.count)
        return nullptr;
    const uint16_t offset = gTable.offsets[static_cast<size_t>(i - 1)];
    if (offset >= gTable.block.size())
        return nullptr;
    const char* s = gTable.block.data() + offset;
    const void* nul = std::memchr(s, '\0', gTable.block.size() - offset);
    if (!nul)
        return nullptr;
    *length = static_cast<size_t>(static_cast<const char*>(nul) - s);
    return s;
}

}  // namespace

void SetStringTable::LoadSetStrings() {
    FreeSetStrings();
    char versionType[5];
    VersionType(versionType);
    ResourceStream resource;
    if (!resource.OpenResource("setstr", versionType))
        return;
    const uint32_t size = resource.Size();
    uint8_t word[2];
    if (resource.Read(word, 2) != 2)
        return;
    const uint16_t count = GetLE16(word);
    if (size < 2u + 2u * count)
        return;
    Table table;
    try {
        std::vector<uint8_t> raw(2u * count);
        table.offsets.resize(count);
        table.block.resize(size - 2u - 2u * count);
        if (resource.Read(raw.data(), static_cast<uint32_t>(raw.size())) != raw.size())
            return;
        for (uint16_t k = 0; k < count; ++k)
            table.offsets[k] = GetLE16(raw.data() + 2 * k);
        if (resource.Read(table.block.data(), static_cast<uint32_t>(table.block.size())) !=
            table.block.size())
            return;
    } catch (const std::bad_alloc&) {
        return;
    }
    table.count = count;
    gTable = std::move(table);
}

void SetStringTable::FreeSetStrings() {
    gTable = Table{};
}

uint16_t SetStringTable::Count() {
    return gTable.count;
}

int SetStringTable::GetSetStringLength(int i) const {
    size_t length = 0;
    return Lookup(i, &length) ? static_cast<int>(length) : -1;
}

void SetStringTable::GetSetString(char* dst, int i, int size) const {
    size_t length = 0;
    const char* s = Lookup(i, &length);
    if (!s || !dst)
        return;
    if (size == 0) {
        std::memcpy(dst, s, length + 1);
        return;
    }
    if (size < 0)
        return;
    // As strncpy: at most size characters, NUL-padded, then the last position cut to NUL.
    const size_t n = static_cast<size_t>(size);
    const size_t copy = length < n ? length : n;
    std::memcpy(dst, s, copy);
    std::memset(dst + copy, 0, n - copy);
    dst[n - 1] = '\0';
}

}  // namespace engine
