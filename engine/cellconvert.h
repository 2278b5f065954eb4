// Text forms of the cell engine's integer and amount cells.
//
// DecimalToText: "-" for a negative value, the whole units without leading zeros (at least
// one digit), ".", two decimals. Int6ToText: the digits with "-" for a negative value.
// Buffers must hold kCellTextSize bytes.
//
// TextToDecimal skips characters below "!", reads an optional "-", digits, an optional "."
// and at most two decimals (missing decimals count as zero) and stores the hundredths; an
// empty text stores zero. It returns 0 when nothing follows the number, 1 when characters
// follow (the number read so far is stored), 2 when the number does not fit 48 bits (the
// cell is left as it was).
// TextToInt6 reads decimal digits, skipping characters that are not digits, up to "." or the
// end; a "-" before the first digit makes the value negative. 0, or 2 when the number does
// not fit 40 bits (the cell is left as it was). Neither touches the flag byte.
#pragma once

#include <cstdint>

#include "engine/amount.h"

namespace engine {

inline constexpr int kCellTextSize = 24;

void DecimalToText(const DecimalCell& cell, char* buffer);
void Int6ToText(const int6& cell, char* buffer);
int TextToDecimal(const char* text, DecimalCell& cell);
int TextToInt6(const char* text, int6& cell);

}  // namespace engine
