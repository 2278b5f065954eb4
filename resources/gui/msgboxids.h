// The ids of the message-box templates and of their controls, for the tables, the message box
// (gui_util/msgbox.h) and the tests. The buttons are the dialog's standard ones: from left to
// right tk::kIdOk, tk::kIdNo and tk::kIdCancel in the box of three, tk::kIdOk and
// tk::kIdCancel in the box of two, tk::kIdCancel alone in the box of one.
#pragma once

#include <cstdint>

constexpr int16_t MSGBOX_3BUTTON = 104;
constexpr int16_t MSGBOX_2BUTTON = 105;
constexpr int16_t MSGBOX_1BUTTON = 106;
constexpr int32_t MSGBOX_ICON = 5;  // the place of the icon
constexpr int32_t MSGBOX_TEXT = 6;  // the first line of the message; line i is MSGBOX_TEXT + i
