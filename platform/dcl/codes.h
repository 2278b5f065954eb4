// The fixed prefix codes of the implode format.
//
// Three codes, each given by the number of bits of every symbol:
//   - copy lengths: 16 symbols; symbol s stands for kLengthBase[s] plus kLengthExtra[s] plain
//     bits that follow its code (lengths 2 to 519, where 519 is the end code);
//   - copy distances: 64 symbols for the high part of (distance - 1); the low part follows as
//     plain bits: 2 bits after a copy of length 2, else as many bits as the dictionary's
//     header byte says (4, 5 or 6);
//   - ASCII literals: 256 symbols, one per byte value (binary mode writes 8 plain bits instead).
// From the lengths, codes are assigned the canonical way: shorter codes first, codes of the same
// length in symbol order, counting upwards. The stream carries every code bit inverted, first
// bit first, and plain bits lowest bit first.
#pragma once

#include <array>
#include <cstdint>

namespace dcl::codes {

constexpr int kMinCopy = 2;
constexpr int kMaxCopy = 518;
constexpr int kEndLength = 519;
constexpr int kMaxDistanceForLength2 = 256;

constexpr int kLengthSymbols = 16;
constexpr int kDistanceSymbols = 64;
constexpr int kLiteralSymbols = 256;

constexpr std::array<uint16_t, kLengthSymbols> kLengthBase = {3,  2,  4,  5,  6,  7,  8,   9,
                                                              10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::array<uint8_t, kLengthSymbols> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0,
                                                              1, 2, 3, 4, 5, 6, 7, 8};

// A code as it appears in the stream: `length` bits, the first one in bit 0 of `bits`.
struct Code {
    uint16_t bits;
    uint8_t length;
};

extern const std::array<Code, kLengthSymbols> kLengthCodes;
extern const std::array<Code, kDistanceSymbols> kDistanceCodes;
extern const std::array<Code, kLiteralSymbols> kLiteralCodes;

// Decoding: index a table with the next `k...Bits` bits of the stream (first bit lowest).
struct Entry {
    uint8_t symbol;
    uint8_t length;  // bits the code takes
};
constexpr int kLengthBits = 7;
constexpr int kDistanceBits = 8;
constexpr int kLiteralBits = 13;
extern const std::array<Entry, 1 << kLengthBits> kLengthDecode;
extern const std::array<Entry, 1 << kDistanceBits> kDistanceDecode;
extern const std::array<Entry, 1 << kLiteralBits> kLiteralDecode;

// Encoding a copy length: the length symbol's code followed by its plain bits, in stream order.
struct LengthCode {
    uint32_t bits;
    uint8_t count;
};
// Indexed by length 0..519; entries below 2 are unused.
extern const std::array<LengthCode, kEndLength + 1> kLengthEncode;

}  // namespace dcl::codes
