// Builds the bytes of a QZMRES resource file.
//
// Layout (all numbers little-endian):
//   0   6 bytes  magic "QZMRES"
//   6  26 bytes  zeros (not interpreted by the readers)
//  32  u32       offset of the directory from the start of the file
//  36  ...       the records, one after the other, in the order given
//  dir u16       n, the number of entries, then n entries of 12 bytes:
//                u16 type, u16 id, u32 offset of the record, u32 size of the record
// The directory comes last so that the file is written in one pass.
//
// Header-only so that tests can make well-formed fixtures with the compiler's own writer and
// then damage them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct QzmresRecord {
    uint16_t type = 0;
    uint16_t id = 0;
    std::string bytes;
};

constexpr size_t kQzmresHeaderSize = 36;
constexpr size_t kQzmresEntrySize = 12;

inline void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

inline void PutU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

inline void SetU32At(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// Fills image with the file; false when the records do not fit the format (more than 65535
// records, or a file that would pass 4 GiB).
inline bool BuildQzmresImage(const std::vector<QzmresRecord>& records, std::string& image) {
    if (records.size() > 0xFFFF) {
        return false;
    }
    uint64_t total = kQzmresHeaderSize + 2 + kQzmresEntrySize * records.size();
    for (const auto& r : records) {
        total += r.bytes.size();
    }
    if (total > 0xFFFFFFFFull) {
        return false;
    }
    image.assign("QZMRES");
    image.append(26, '\0');
    PutU32(image, 0);  // directory offset, set below
    std::vector<uint32_t> offsets;
    offsets.reserve(records.size());
    for (const auto& r : records) {
        offsets.push_back(static_cast<uint32_t>(image.size()));
        image += r.bytes;
    }
    SetU32At(image, 32, static_cast<uint32_t>(image.size()));
    PutU16(image, static_cast<uint16_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        PutU16(image, records[i].type);
        PutU16(image, records[i].id);
        PutU32(image, offsets[i]);
        PutU32(image, static_cast<uint32_t>(records[i].bytes.size()));
    }
    return true;
}

}  // namespace rescomp
