// The directory of a resource file.
//
// A resource file begins with the magic "QZMRES"; the u32 at offset 32 is the offset of its
// directory: a u16 count n, then n entries of 12 bytes (u16 type, u16 id, u32 offset of the
// record from the start of the file, u32 size of the record), all little-endian. Entries need
// not be sorted and records may lie anywhere in the file.
//
// These functions read and check a directory; they show nothing. The resource module
// (kernel/kresource.h) reports and decides what a damaged file means for the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// One directory entry as stored.
struct KResEntry {
    uint16_t type = 0;
    uint16_t id = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// A loaded directory is an array of entries ended by one whose type is this value, so a
// record stored with type 0xFFFF can never be found.
constexpr uint16_t RESOURCE_END_TYPE = 0xFFFF;

enum KResDirStatus {
    kResDirOk = 0,
    kResDirBadMagic,      // shorter than 6 bytes or not "QZMRES"
    kResDirBadDirectory,  // header cut short, or the directory runs past the end of the file
    kResDirReadError,
};

// Reads the directory of a file open for reading (from its start; the position is left
// anywhere). On kResDirOk, entries holds the n stored entries, unchecked, and fileSize the
// file's length in bytes. A directory whose table does not lie inside the file is refused as
// a whole (kResDirBadDirectory).
KResDirStatus ReadResourceEntries(FILE* f, std::vector<KResEntry>& entries, uint64_t& fileSize);

// True when the record of the entry lies wholly inside a file of fileSize bytes.
bool ResourceEntryInFile(const KResEntry& entry, uint64_t fileSize);

// The first entry, in directory order, with this type and id, searching up to the end mark;
// null when there is none.
const KResEntry* FindResourceEntry(const KResEntry* directory, uint16_t type, uint16_t id);
