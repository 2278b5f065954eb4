// The ids of the acknowledgment list window, 30010 (31010 in French; acklist.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_ACK_LIST = 30010;
constexpr int32_t WIN_ACK_LIST_FRENCH = 31010;
constexpr int32_t ACK_LIST_PRINT = 10;
constexpr int32_t ACK_LIST_PLACE = 11;  // the static whose outer rectangle the list takes
