// The ids of the news window, 30009 (31009 in French; newswin.cpp), and of its controls: the
// table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_NEWS = 30009;
constexpr int32_t WIN_NEWS_FRENCH = 31009;
constexpr int32_t NEWS_PREVIOUS = 10;
constexpr int32_t NEWS_NEXT = 11;
constexpr int32_t NEWS_PRINT = 12;
constexpr int32_t NEWS_DELETE = 13;
constexpr int32_t NEWS_PLACE = 14;  // the frame whose outer rectangle the list takes
