// The ids of the one-line text prompt and of its controls, for the table, the prompt
// (gui_util/msgbox.h) and the tests. OK and Cancel are tk::kIdOk and tk::kIdCancel.
#pragma once

#include <cstdint>

constexpr int16_t DLG_PROMPT = 132;
constexpr int32_t PROMPT_EDIT = 3;
constexpr int32_t PROMPT_TEXT = 4;  // the prompt above the edit
