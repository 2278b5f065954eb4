// Routines over last year's table of slips.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> SlipRoutines() {
    return {};
}

std::span<const CellRollTable> SlipTables() {
    return {};
}
