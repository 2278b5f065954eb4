#include "platform/dcl/codes.h"

#include <cstddef>

namespace dcl::codes {
namespace {

// Bits per symbol of each code.
constexpr std::array<uint8_t, kLengthSymbols> kLengthBitCounts = {2, 3, 3, 3, 4, 4, 4, 5,
                                                                  5, 5, 5, 6, 6, 6, 7, 7};

constexpr std::array<uint8_t, kDistanceSymbols> MakeDistanceBitCounts() {
    std::array<uint8_t, kDistanceSymbols> n{};
    n[0] = 2;
    n[1] = n[2] = 4;
    for (int s = 3; s < 7; ++s)
        n[s] = 5;
    for (int s = 7; s < 22; ++s)
        n[s] = 6;
    for (int s = 22; s < 48; ++s)
        n[s] = 7;
    for (int s = 48; s < 64; ++s)
        n[s] = 8;
    return n;
}
constexpr std::array<uint8_t, kDistanceSymbols> kDistanceBitCounts = MakeDistanceBitCounts();

// Printable text and the line ends get the short codes; the upper half of the byte range the
// longest ones.
constexpr std::array<uint8_t, kLiteralSymbols> kLiteralBitCounts = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,  // 0x00
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,  // 0x10
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,   // 0x20
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,  // 0x30
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,   // 0x40
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,   // 0x50
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,   // 0x60
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,  // 0x70
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x80
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0x90
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xA0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xB0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xC0
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,  // 0xD0
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,  // 0xE0
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,  // 0xF0
};

template <size_t N>
constexpr std::array<Code, N> MakeCodes(const std::array<uint8_t, N>& bitCounts) {
    std::array<Code, N> codes{};
    uint32_t next = 0;
    for (int length = 1; length <= 16; ++length) {
        for (size_t s = 0; s < N; ++s) {
            if (bitCounts[s] != length)
                continue;
            const uint32_t inverted = ~next & ((1u << length) - 1);
            uint32_t stream = 0;  // the code's first (highest) bit goes first
            for (int b = 0; b < length; ++b) {
                if ((inverted >> (length - 1 - b)) & 1)
                    stream |= 1u << b;
            }
            codes[s] = Code{static_cast<uint16_t>(stream), static_cast<uint8_t>(length)};
            ++next;
        }
        next <<= 1;
    }
    return codes;
}

template <size_t Bits, size_t N>
constexpr std::array<Entry, size_t{1} << Bits> MakeDecode(const std::array<Code, N>& codes) {
    std::array<Entry, size_t{1} << Bits> table{};
    for (size_t s = 0; s < N; ++s) {
        const Code c = codes[s];
        for (size_t high = 0; high < (size_t{1} << (Bits - c.length)); ++high) {
            table[c.bits | (high << c.length)] =
                Entry{static_cast<uint8_t>(s), static_cast<uint8_t>(c.length)};
        }
    }
    return table;
}

constexpr std::array<LengthCode, kEndLength + 1> MakeLengthEncode(
    const std::array<Code, kLengthSymbols>& codes) {
    std::array<LengthCode, kEndLength + 1> table{};
    for (int s = 0; s < kLengthSymbols; ++s) {
        for (uint32_t extra = 0; extra < (1u << kLengthExtra[s]); ++extra) {
            const int length = kLengthBase[s] + static_cast<int>(extra);
            table[length] = LengthCode{codes[s].bits | (extra << codes[s].length),
                                       static_cast<uint8_t>(codes[s].length + kLengthExtra[s])};
        }
    }
    return table;
}

}  // namespace

constexpr std::array<Code, kLengthSymbols> kLengthCodesC = MakeCodes(kLengthBitCounts);
constexpr std::array<Code, kDistanceSymbols> kDistanceCodesC = MakeCodes(kDistanceBitCounts);
constexpr std::array<Code, kLiteralSymbols> kLiteralCodesC = MakeCodes(kLiteralBitCounts);

const std::array<Code, kLengthSymbols> kLengthCodes = kLengthCodesC;
const std::array<Code, kDistanceSymbols> kDistanceCodes = kDistanceCodesC;
const std::array<Code, kLiteralSymbols> kLiteralCodes = kLiteralCodesC;

const std::array<Entry, 1 << kLengthBits> kLengthDecode = MakeDecode<kLengthBits>(kLengthCodesC);
const std::array<Entry, 1 << kDistanceBits> kDistanceDecode =
    MakeDecode<kDistanceBits>(kDistanceCodesC);
const std::array<Entry, 1 << kLiteralBits> kLiteralDecode =
    MakeDecode<kLiteralBits>(kLiteralCodesC);

const std::array<LengthCode, kEndLength + 1> kLengthEncode = MakeLengthEncode(kLengthCodesC);

}  // namespace dcl::codes
