// The kernel's byte scramble for stored values and the document password.
//
// A fixed permutation of the eight bits of a byte, the same for every byte and every file:
// bit i of the output is bit kScrambleSource[i] of the input. No bit is inverted, so 0 maps to
// 0 and no other byte maps to 0 (a scrambled text never holds a NUL and can be cut at the
// first zero byte). UnscrambleByte is its exact inverse. Documents written by one build are
// read by another only when both use this same mapping: it is part of the file format.
//
// This is an obfuscation the file format requires, not protection of any kind. Both directions
// are looked up in tables made from the permutation at compile time: every byte of every stored
// value passes through them.
#pragma once

#include <array>
#include <cstdint>

// Source bit of each output bit 0..7.
inline constexpr uint8_t kScrambleSource[8] = {3, 6, 0, 5, 7, 1, 4, 2};

namespace kscramble {

constexpr std::array<uint8_t, 256> MakeTable(bool unscramble) {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        int out = 0;
        for (int i = 0; i < 8; ++i) {
            out |= unscramble ? ((b >> i) & 1) << kScrambleSource[i]
                              : ((b >> kScrambleSource[i]) & 1) << i;
        }
        table[b] = static_cast<uint8_t>(out);
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kScramble = MakeTable(false);
inline constexpr std::array<uint8_t, 256> kUnscramble = MakeTable(true);

}  // namespace kscramble

inline uint8_t ScrambleByte(uint8_t b) {
    return kscramble::kScramble[b];
}
inline uint8_t UnscrambleByte(uint8_t b) {
    return kscramble::kUnscramble[b];
}
