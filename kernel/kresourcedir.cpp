#include "kernel/kresourcedir.h"

#include <cstring>

#include "kernel/kbytes.h"

namespace {

constexpr size_t kMagicSize = 6;
constexpr size_t kDirectoryOffsetAt = 32;
constexpr size_t kHeaderSize = 36;
constexpr size_t kEntrySize = 12;

bool ReadAt(FILE* f, uint64_t at, void* buf, size_t n) {
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && fread(buf, 1, n, f) == n;
}

}  // namespace

KResDirStatus ReadResourceEntries(FILE* f, std::vector<KResEntry>& entries, uint64_t& fileSize) {
    entries.clear();
    if (fseeko(f, 0, SEEK_END) != 0) {
        return kResDirReadError;
    }
    const off_t end = ftello(f);
    if (end < 0) {
        return kResDirReadError;
    }
    fileSize = static_cast<uint64_t>(end);

    uint8_t header[kHeaderSize];
    if (fileSize < kMagicSize) {
        return kResDirBadMagic;
    }
    if (!ReadAt(f, 0, header, kMagicSize)) {
        return kResDirReadError;
    }
    if (memcmp(header, "QZMRES", kMagicSize) != 0) {
        return kResDirBadMagic;
    }
    if (fileSize < kHeaderSize) {
        return kResDirBadDirectory;
    }
    if (!ReadAt(f, 0, header, kHeaderSize)) {
        return kResDirReadError;
    }
    const uint64_t dirOffset = GetLE32(header + kDirectoryOffsetAt);
    uint8_t countBytes[2];
    if (dirOffset + 2 > fileSize) {
        return kResDirBadDirectory;
    }
    if (!ReadAt(f, dirOffset, countBytes, 2)) {
        return kResDirReadError;
    }
    const size_t n = GetLE16(countBytes);
    if (dirOffset + 2 + kEntrySize * n > fileSize) {
        return kResDirBadDirectory;
    }
    std::vector<uint8_t> table(kEntrySize * n);
    if (n > 0 && !ReadAt(f, dirOffset + 2, table.data(), table.size())) {
        return kResDirReadError;
    }
    entries.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = table.data() + kEntrySize * i;
        entries[i].type = GetLE16(p);
        entries[i].id = GetLE16(p + 2);
        entries[i].offset = GetLE32(p + 4);
        entries[i].size = GetLE32(p + 8);
    }
    return kResDirOk;
}

bool ResourceEntryInFile(const KResEntry& entry, uint64_t fileSize) {
    return uint64_t{entry.offset} + entry.size <= fileSize;
}

const KResEntry* FindResourceEntry(const KResEntry* directory, uint16_t type, uint16_t id) {
    if (directory == nullptr) {
        return nullptr;
    }
    for (const KResEntry* e = directory; e->type != RESOURCE_END_TYPE; ++e) {
        if (e->type == type && e->id == id) {
            return e;
        }
    }
    return nullptr;
}
