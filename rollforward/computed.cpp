// Routines that compute amounts and marks from last year's cells.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> ComputedRoutines() {
    return {};
}

std::span<const CellRollTable> ComputedTables() {
    return {};
}
