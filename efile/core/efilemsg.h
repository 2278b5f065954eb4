// Message ids (string type 900) that the e-filing routines show. The texts are in the
// resource files, English and French. The table messages 30008-30010 are in efile/tables/tables.h.
#pragma once

#include <cstdint>

constexpr uint16_t MSG_READ_ERROR = 23;          // a file's name: it cannot be read
constexpr uint16_t MSG_CANNOT_OPEN = 24;         // a file's name: it cannot be opened
constexpr uint16_t MSG_WRITE_ERROR = 25;         // a file's name: it cannot be written
constexpr uint16_t MSG_SETTING_MISSING = 30000;  // an [EFile] setting or destination field
constexpr uint16_t MSG_DOC_HEADER = 30013;       // a client file's path: its header is unreadable
// A counter too large for the seven digits of a file name (the counter's value).
constexpr uint16_t MSG_COUNTER_TOO_LARGE = 30200;
// A value that a code of so many characters cannot carry (the value, the largest value).
constexpr uint16_t MSG_CODE_OUT_OF_RANGE = 30201;
