// The ids of the transmission error window, 30014 (31014 in French; acklist.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_TRANSMISSION_ERROR = 30014;
constexpr int32_t WIN_TRANSMISSION_ERROR_FRENCH = 31014;
constexpr int32_t XMIT_ERROR_TEXT_FIRST = 10;  // the explanation, one static a line
constexpr int32_t XMIT_ERROR_PLACE = 16;       // the static the list takes
constexpr int32_t XMIT_ERROR_PRINT = 17;
