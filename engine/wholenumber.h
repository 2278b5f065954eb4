// Whole numbers read into the 6-byte int6 cell.
//
// ParseWhole reads the integer part of a text; digits after a "." are not read into the value
// (12.99 gives 12). The cell store sets its whole-amount cells through it.
#pragma once

#include "engine/amount.h"

namespace engine {

// Text to a whole number: kParseOk, kParseSyntax or kParseOverflow (beyond 2^39 - 1). Leading
// blanks, then "-", "+" or (with option kParseBrackets) "(" for a negative number closed by
// ")"; "," is skipped wherever it stands; NUL, a blank or "." ends the digits. On success all
// six bytes of `out` are written (flag byte 0); on an error `out` is untouched.
int ParseWhole(const char* text, int option, int6& out);

void ClearWhole(int6& value);
// The value only; value and flag byte.
void CopyWhole(int6& to, const int6& from);
void CopyWholeAndFlags(int6& to, const int6& from);
// value = value * 10 + digit: 1 ok, 0 overflow past 2^39 - 1 (the value is then unchanged).
int AppendWholeDigit(char digit, int6& value);

}  // namespace engine
