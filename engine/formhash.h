// The hash of a form name, shared by the forms directory and the model compiler that lays
// the directory's chains out.
//
// Walks the name up to its first NUL, blank or '.' (at most `limit` characters), folds
// 'A'-'Z' to lower case and adds character x weight to a 16-bit sum; the weights run 3, 5,
// 8, 13, ... (each the sum of the two before it, from the pair 2, 3), wrapping at 16 bits.
// The hash is the signed remainder of the sum, taken as a signed 16-bit number, by 507: so
// "abc" gives 52, and a long name can give a negative hash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

inline int16_t FormNameHash(const char* name, size_t limit) {
    uint16_t sum = 0;
    uint16_t before = 2;
    uint16_t weight = 3;
    for (size_t i = 0; name && i < limit && name[i] && name[i] != ' ' && name[i] != '.'; ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c) * weight);
        const uint16_t next = static_cast<uint16_t>(before + weight);
        before = weight;
        weight = next;
    }
    return static_cast<int16_t>(static_cast<int16_t>(sum) % 507);
}

}  // namespace engine
