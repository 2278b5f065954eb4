// Resource libraries: files of named resources grouped by a four-character type.
//
// Layout (offsets from the start of the file, numbers little-endian):
//   last 4 bytes   u32 T, the offset of the type table;
//   at T           the type table: 8-byte entries {type (4 characters, no NUL), u32 offset of
//                  that type's name directory}, (file size - 4 - T) / 8 of them; the last is an
//                  end mark whose offset is where the previous type's directory ends;
//   at each directory offset, up to the next one:
//                  20-byte name entries {name (8 characters, NUL-padded), 4 bytes not read,
//                  u32 start, u32 end}; a resource's bytes are [start, end).
// So a type with directory offset D(i) holds (D(i+1) - D(i)) / 20 names.
//
// The open libraries form one list in opening order. FindResource takes, in the first library
// that has both, the first type entry equal to the asked type without regard to case, and in
// it a name equal without regard to case ("dbf " and "DBF " are one type; "402" is not
// "402 "). Libraries are opened for reading only and never written.
//
// A library is checked whole when it is opened: a type table, directory or resource that does
// not lie inside the file refuses the library (it is not added), so that no offset read from
// it is ever used unchecked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/enginestring.h"
#include "engine/filestream.h"

namespace engine {

struct ResourceEntry {
    char name[9] = {};
    uint32_t start = 0;
    uint32_t end = 0;
};

struct ResourceType {
    char type[5] = {};
    std::vector<ResourceEntry> names;
};

// Why a library could not be read.
enum LibraryStatus : int {
    kLibraryOk = 0,
    kLibraryCannotOpen,
    kLibraryTooShort,      // shorter than the 4-byte type table offset
    kLibraryBadTypeTable,  // the type table does not lie inside the file
    kLibraryBadDirectory,  // directory offsets out of order or outside the file
    kLibraryBadResource,   // a resource's start or end outside the file, or end < start
    kLibraryReadError,
    kLibraryNoMemory,
};
const char* LibraryStatusText(int status);

class ResourceLibrary {
public:
    ResourceLibrary() = default;
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    ResourceLibrary* mpNext = nullptr;
    FileStream mStream;
    std::vector<ResourceType> mTypes;
    EngineString mPath;
};

// Opens and reads a library without adding it to the list (for tools); null on failure with
// the reason in `status`.
std::unique_ptr<ResourceLibrary> LoadResourceLibrary(const char* path, int* status);

// Reads the type table and every name directory of an open library: a LibraryStatus.
int ReadLibraryDirectory(ResourceLibrary& library);

// Opens a library and appends it to the list: 1, or 0 when it cannot be opened or read.
int OpenResourceLibrary(const char* path);
// Closes and frees every open library; the list is then empty.
void CloseResourceLibraries();
// The first open library (the list in opening order follows mpNext).
ResourceLibrary* FirstResourceLibrary();

// Looks a resource up: 1 found (its library's stream, start and end offsets), 0 not found.
// The reserved argument is not used.
int FindResource(const char* name, const char* type, int reserved, FileStream** library,
                 uint32_t* start, uint32_t* end);

// Comparison without regard to case: a to z compare as their capitals; both end at their NUL.
bool SameWithoutCase(const char* a, const char* b);

// Name and type of the list of further libraries in the first one.
inline constexpr char kPointersName[] = "POINTERS";
inline constexpr char kPointersType[] = "RES ";
inline constexpr int kPointerNameSize = 12;

// Opens the libraries that "POINTERS" names: a u16 count, then count names of 12 characters
// (NUL-padded; no NUL when all 12 are used). A name must be a bare file name (no directory, no
// drive, not "." or ".."); it is opened beside the library that holds the list. Names that
// cannot be opened, or are not bare, are passed over. Returns the number opened.
int OpenListedLibraries();

}  // namespace engine
