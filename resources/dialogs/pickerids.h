// The ids of the picker dialogs of the batch commands (pickers.cpp); their controls are
// those of the multi-file picker, gui_util/xfiledialogids.h.
#pragma once

#include <cstdint>

constexpr int16_t DLG_SEND_BATCH = 30000;
constexpr int16_t DLG_FEDERAL_BATCH = 30001;
constexpr int16_t DLG_TRANSMIT_BATCH = 30002;
constexpr int16_t DLG_ESP_BATCH = 30003;
// The French twin of each dialog is this much higher.
constexpr int16_t DLG_FRENCH_OFFSET = 1000;
