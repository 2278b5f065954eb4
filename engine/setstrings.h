// SetStringTable: the choice texts ("setstr") of the return definition.
//
// Resource "setstr" of the version type: u16 count n, n u16 offsets into the string block,
// then the string block of NUL-terminated strings (the rest of the resource). A text cell
// whose flag byte has bit 0x02 holds the decimal number of one of these strings, counted from
// 1. The table is process-wide; the class has no members of its own, so users construct one
// on the stack and call its methods.
//
// Offsets are checked when a string is fetched: an offset outside the block, or a string
// without its NUL inside the block, gives nothing, like a number not in the table.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr uint8_t kSetStrFlag = 0x02;

class SetStringTable {
public:
    // Reads "setstr" of the version type; a missing or short resource leaves the table empty.
    static void LoadSetStrings();
    // Frees the offsets and the string block; the table is then empty.
    static void FreeSetStrings();

    // Text of string i (from 1) into dst. For i below 1 or above the count nothing is written.
    // With a size, at most size characters are copied and dst[size - 1] becomes NUL; with size
    // 0 the whole string is copied (dst must hold GetSetStringLength(i) + 1 bytes).
    void GetSetString(char* dst, int i, int size) const;
    // Length of string i, or -1 when there is none.
    int GetSetStringLength(int i) const;
    // Non-zero when the flag byte marks a text as a "setstr" number.
    int IsSetStrIndex(uint8_t flags) const { return flags & kSetStrFlag; }

    static uint16_t Count();
};

}  // namespace engine
