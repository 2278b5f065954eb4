// The ids of the statistics window, 30008 (31008 in French; stats.cpp), and of its controls:
// the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_STATISTICS = 30008;
constexpr int32_t WIN_STATISTICS_FRENCH = 31008;
constexpr int32_t STATISTICS_PRINT = 10;
constexpr int32_t STATISTICS_PLACE = 11;  // the static whose outer rectangle the list takes
