// Routines that carry fixed cells of last year's return into this year's forms.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> FixedCellRoutines() {
    return {};
}

std::span<const CellRollTable> FixedCellTables() {
    return {};
}
