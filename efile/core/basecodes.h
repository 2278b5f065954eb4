// The short codes of ESP names and of return ids.
//
// EncodeBase36: three characters of the alphabet "0"-"9" then "A"-"Z", most significant first
//   (value / 1296, (value mod 1296) / 36, value mod 36); values 0 to 46655; no terminator.
// EncodeBase32: six characters of "0123456789ABCDEFGHJKMNPRSTUVWXYZ" (no I, L, O, Q), 5 bits
//   each, most significant first, then a NUL; values 0 to 2^30 - 1.
// A value the code cannot carry is refused with message 30201 (the value and the largest
// value) and nothing is written to out.
#pragma once

#include <cstdint>

constexpr int64_t BASE36_MAX_VALUE = 36 * 36 * 36 - 1;
constexpr int64_t BASE32_MAX_VALUE = (int64_t{1} << 30) - 1;

// out holds at least 3 characters. 1, or 0 after the message.
int EncodeBase36(int64_t value, char* out);
// out holds at least 7 characters. 1, or 0 after the message.
int EncodeBase32(int64_t value, char* out);
