// The ids of the Batch List window, 30004 (31004 in French; batchwin.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t BATCH_LIST_WINDOW = 30004;
constexpr int32_t BATCH_LIST_WINDOW_FRENCH = 31004;
constexpr int32_t BATCH_LIST_SEE_FILES = 10;
constexpr int32_t BATCH_LIST_SET_ELIGIBLE = 11;
constexpr int32_t BATCH_LIST_PRINT = 12;
constexpr int32_t BATCH_LIST_PLACE = 13;  // the frame whose outer rectangle the list takes
