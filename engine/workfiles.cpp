#include "engine/workfiles.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cellaccess.h"
#include "engine/cellindex.h"
#include "engine/edition.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

EngineString WorkFileName(const char* directory, const char* kind) {
    EngineString prefix, year;
    GetStringResource(kStringLibraryPrefix, prefix);
    GetStringResource(kStringTaxYear, year);
    EngineString name = prefix + EngineString(kind) + year;
    if (directory && *directory)
        return EngineString(directory) + EngineString("\\") + name;
    return name;
}

// The cells of a range, bounded by the index.
template <typename Visit>
bool EachCell(uint32_t first, uint32_t last, Visit visit) {
    for (uint32_t cell = first; cell <= last && cell < kIndexEntries; ++cell) {
        if (!visit(cell))
            return false;
    }
    return true;
}

}  // namespace

WorkFileHeader::WorkFileHeader() {
    std::memset(mData, 0, sizeof mData);
    PutLE16(mData + 90, 2);
    PutLE16(mData + 96, static_cast<uint16_t>(kEngineVersion));
}

int WorkFileHeader::Write(FileStream& stream) const {
    stream.Write(mData, sizeof mData);
    return stream.HasWriteError() ? 0 : 1;
}

int WorkFileHeader::Read(FileStream& stream) {
    return stream.Read(mData, sizeof mData) == sizeof mData ? 1 : -1;
}

EngineString WorkFileNameD(const char* directory) {
    return WorkFileName(directory, "W.D");
}

EngineString WorkFileNameI(const char* directory) {
    return WorkFileName(directory, "W.I");
}

int WriteWorkFileD(const char* directory, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    FileStream file;
    if (!file.Open(WorkFileNameD(directory), kOpenCreate))
        return 0;
    WorkFileHeader header;
    header.Write(file);
    auto write = [&](uint32_t cell) {
        char text[kWorkFileTextLimit + 1];
        GetCellAsText(cell, text, sizeof text);
        const uint16_t length = static_cast<uint16_t>(std::strlen(text));
        uint8_t word[2];
        PutLE16(word, length);
        file.Write(word, 2);
        file.Write(text, length);
        return true;
    };
    EachCell(a, b, write);
    EachCell(c, d, write);
    const bool ok = !file.HasWriteError();
    return file.Close() == 0 && ok ? 1 : 0;
}

int ReadWorkFileD(const char* directory, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    FileStream file;
    if (!file.Open(WorkFileNameD(directory), 0))
        return 0;
    WorkFileHeader header;
    header.Read(file);  // a short header reads as -1 and the cells follow as they come
    CellStore* store = GetCurrentCellStore();
    auto read = [&](uint32_t cell) {
        uint8_t word[2];
        if (file.Read(word, 2) != 2)
            return false;
        std::vector<char> text(GetLE16(word) + 1u, '\0');
        if (file.Read(text.data(), GetLE16(word)) != GetLE16(word))
            return false;
        text[text.size() - 1 < kWorkFileTextLimit ? text.size() - 1 : kWorkFileTextLimit] = '\0';
        if (store)
            store->SetText(cell, text.data(), 0);
        return true;
    };
    return EachCell(a, b, read) && EachCell(c, d, read) ? 1 : 0;
}

CellRangeSummary SummarizeCells(uint32_t a, uint32_t b) {
    CellRangeSummary summary;
    const CellIndex* index = GetCellIndex();
    const CellStore* store = GetCurrentCellStore();
    if (!index)
        return summary;
    uint32_t low[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    uint32_t end[3] = {0, 0, 0};
    EachCell(a, b, [&](uint32_t cell) {
        int kind = 0;
        uint16_t descriptor = 0;
        if (!index->Lookup(cell, kind, descriptor) || kind < 0 || kind > 2)
            return true;
        const uint32_t size =
            kind == kKindText ? (store ? store->Pool().Capacity(descriptor) + 3u : 3u) : 1u;
        low[kind] = std::min<uint32_t>(low[kind], descriptor);
        end[kind] = std::max<uint32_t>(end[kind], descriptor + size);
        return true;
    });
    for (int k = 0; k < 3; ++k) {
        if (low[k] == UINT32_MAX)
            continue;
        summary.words[2 * k] = static_cast<uint16_t>(low[k]);
        summary.words[2 * k + 1] = static_cast<uint16_t>(end[k] - low[k]);
    }
    return summary;
}

int ReadWorkFileI(const char* directory, uint32_t a, uint32_t b, uint32_t /*c*/) {
    FileStream file;
    CellStore* store = GetCurrentCellStore();
    if (!store || !file.Open(WorkFileNameI(directory), 0))
        return 0;
    WorkFileHeader header;
    header.Read(file);
    const CellRangeSummary now = SummarizeCells(a, b);
    uint8_t stored[14];
    if (file.Read(stored, sizeof stored) != sizeof stored)
        return 0;
    for (int i = 0; i < 6; ++i) {
        if (GetLE16(stored + 2 * i) != now.words[i])
            return 0;
    }
    const uint16_t decimals = GetLE16(stored + 12);
    return store->ReadInt6Range(file, now.words[0], now.words[1]) &&
                   store->ReadTextRange(file, now.words[2], now.words[3]) &&
                   store->ReadDecimalRange(file, now.words[4], decimals)
               ? 1
               : 0;
}

}  // namespace engine
