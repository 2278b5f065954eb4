// The Win32 resource container (.res), which holds a module's resources: the program's
// own records of custom types (the toolbar resource, type 500), bitmaps and string tables.
// It is kept apart from the product's resource files, where type 500 means a choice list.
//
// A .res file is a row of entries, each starting on a 4-byte boundary:
//   u32 data size, u32 header size (from the entry's start to its data),
//   type, name: each either 0xFFFF followed by a u16 number, or a UTF-16 text ended by 0,
//   padding to a 4-byte boundary,
//   u32 data version, u16 memory flags, u16 language, u32 version, u32 characteristics,
//   the data (data size bytes), padding to a 4-byte boundary.
// The first entry of a 32-bit .res is an empty one (type 0, name 0), which marks the format.
// Bitmaps (type 2) are DIBs without the BMP file header. A string table (type 6) holds the
// strings of ids 16(n-1) .. 16(n-1)+15 in the entry named n, each as a u16 count of UTF-16
// units and the units, with no terminator; a missing string has count 0.
//
// The reader checks every size against the file (a header or data past the end, a name
// running past its header) and refuses the file whole on any fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace user {

// A type or a name: a number, or (when `text` is not empty) a text.
struct ResName {
    uint16_t ordinal = 0;
    std::u16string text;
    bool operator==(const ResName&) const = default;
};

struct ResEntry {
    ResName type;
    ResName name;
    uint16_t memoryFlags = 0x1030;  // moveable, pure, discardable
    uint16_t language = 0x0409;
    std::vector<uint8_t> data;
};

bool ParseResFile(const uint8_t* data, size_t size, std::vector<ResEntry>* out, std::string* error);
// The bytes of a .res file: the empty marker entry, then the entries in order.
std::vector<uint8_t> BuildResFile(const std::vector<ResEntry>& entries);

// Helpers for the writers of fixtures and of the test host's resources.
ResEntry MakeResEntry(uint16_t type, uint16_t name, std::vector<uint8_t> data);
// String table entries for (id, text) pairs; texts are CP1252 bytes.
std::vector<ResEntry> MakeStringTable(const std::vector<std::pair<uint16_t, std::string>>& strings);

// CP1252 <-> UTF-16 for resource texts; a character that CP1252 lacks becomes '?'.
std::u16string AnsiToUtf16(const std::string& ansi);
std::string Utf16ToAnsi(const std::u16string& text);

}  // namespace user
