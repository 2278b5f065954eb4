// The kernel's byte scramble for stored values and the document password.
//
// A fixed permutation of the eight bits of a byte, the same for every byte and every file:
// bit i of the output is bit kScrambleSource[i] of the input. No bit is inverted, so 0 maps to
// 0 and no other byte maps to 0 (a scrambled text never holds a NUL and can be cut at the
// first zero byte). UnscrambleByte is its exact inverse. Documents written by one build are
// read by another only when both use this same mapping: it is part of the file format.
//
// This is an obfuscation the file format requires, not protection of any kind.
#pragma once

#include <cstdint>

// Source bit of each output bit 0..7.
inline constexpr uint8_t kScrambleSource[8] = {3, 6, 0, 5, 7, 1, 4, 2};

uint8_t ScrambleByte(uint8_t b);
uint8_t UnscrambleByte(uint8_t b);
