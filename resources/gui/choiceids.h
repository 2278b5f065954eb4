// The ids of the choice list dialog and of its list, for the table, XPopup (gui_util/xpopup.h)
// and the tests. OK and Cancel are tk::kIdOk and tk::kIdCancel.
#pragma once

#include <cstdint>

constexpr int16_t DLG_CHOICES = 107;
constexpr int32_t CHOICE_LIST = 3;
