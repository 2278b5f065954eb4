// The ids of the transmission list window, 30006 (31006 in French; xmitwin.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_TRANSMISSION_LIST = 30006;
constexpr int32_t WIN_TRANSMISSION_LIST_FRENCH = 31006;
constexpr int32_t XMIT_LIST_REPORTS = 10;
constexpr int32_t XMIT_LIST_PRINT = 11;
constexpr int32_t XMIT_LIST_PLACE = 12;  // the frame whose outer rectangle the list takes
