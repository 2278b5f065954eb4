// The ids of the transmission report window, 30007 (31007 in French; xmitwin.cpp), and of its
// controls: the table, the window's code and the tests use these.
#pragma once

#include <cstdint>

constexpr int32_t WIN_TRANSMISSION_REPORT = 30007;
constexpr int32_t WIN_TRANSMISSION_REPORT_FRENCH = 31007;
constexpr int32_t XMIT_REPORT_HISTORY = 10;  // "EDI PRO"
constexpr int32_t XMIT_REPORT_FIRST = 11;    // the report buttons, hidden until given a report
constexpr int32_t XMIT_REPORT_SECOND = 12;
constexpr int32_t XMIT_REPORT_PRINT = 13;
constexpr int32_t XMIT_REPORT_PLACE = 14;  // the frame whose outer rectangle the list takes
