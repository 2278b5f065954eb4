// The ids of the directory chooser, dialog 5501 (dirdlg.cpp), and of its controls: the
// table, the dialog's code and the tests use these. OK and Cancel are tk::kIdOk and
// tk::kIdCancel.
#pragma once

#include <cstdint>

constexpr int16_t DLG_DIRECTORY = 5501;
constexpr int32_t DIR_LIST = 5502;   // sub-directories, then drives
constexpr int32_t DIR_LABEL = 5503;  // "&Directory:"
constexpr int32_t DIR_TEXT = 5504;   // the current directory
