// The control ids of the multi-file picker (xfiledialog.h) and of the client picker
// (xclientfiledialog.h): a program's picker dialogs are made with these ids, which the
// pickers' code and the tests use as well. OK and Cancel are tk::kIdOk and tk::kIdCancel.
#pragma once

#include <cstdint>

constexpr int32_t PICKER_FILES = 1000;  // the files of the current directory
constexpr int32_t PICKER_FILES_LABEL = 1001;
constexpr int32_t PICKER_DIRS = 1010;  // drives and directories
constexpr int32_t PICKER_DIRECTORY_LABEL = 1011;
constexpr int32_t PICKER_DIRECTORY = 1012;  // the current directory, in lower case
constexpr int32_t PICKER_DIRS_LABEL = 1013;
constexpr int32_t PICKER_CHOSEN = 1020;  // the chosen files, full paths
constexpr int32_t PICKER_CHOSEN_LABEL = 1021;
constexpr int32_t PICKER_ADD_ALL = 1030;
constexpr int32_t PICKER_REMOVE_ALL = 1031;
constexpr int32_t PICKER_ADD = 1032;     // the selected file
constexpr int32_t PICKER_REMOVE = 1033;  // the selected chosen file

// The client picker's texts of the selected document, each after its label (id - 1).
constexpr int32_t PICKER_CLIENT_NAME = 2001;
constexpr int32_t PICKER_CLIENT_SIN = 2011;
constexpr int32_t PICKER_CLIENT_NAME2 = 2021;
constexpr int32_t PICKER_CLIENT_STATUS = 2031;
constexpr int32_t PICKER_CLIENT_ROW_STEP = 10;  // from one row of the column to the next
