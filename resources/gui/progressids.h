// The ids of the progress window and of its controls, for the table, XProgress
// (gui_util/xprogress.h) and the tests.
#pragma once

#include <cstdint>

constexpr int32_t WIN_PROGRESS = 121;
constexpr int32_t PROGRESS_CANCEL = 1;
constexpr int32_t PROGRESS_TEXT = 2;     // the message
constexpr int32_t PROGRESS_BAR = 3;      // the frame whose outer rectangle the bar fills
constexpr int32_t PROGRESS_PERCENT = 4;  // "0%" to "100%"
constexpr int32_t PROGRESS_ICON = 5;     // the place of the animation icon
