// The ids of the Batch Content window, 30005 (31005 in French; batchwin.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t BATCH_CONTENT_WINDOW = 30005;
constexpr int32_t BATCH_CONTENT_WINDOW_FRENCH = 31005;
constexpr int32_t BATCH_CONTENT_PRINT = 10;
constexpr int32_t BATCH_CONTENT_PLACE = 11;  // the frame whose outer rectangle the list takes
