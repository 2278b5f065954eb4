// The social insurance number (SIN) check.
#pragma once

#include <cstdint>

// 1 when *sin is 0 (no SIN), or a nine-digit number (100,000,000 to 999,999,999) whose
// digits pass the Luhn check: from the right, every second digit is doubled (9 taken off a
// double above 9) and the sum of all nine is a multiple of 10. Any other number gives 0.
int SinIsValid(const int32_t* sin);
