// Routines that select one old form and fill one new form each.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> SelectedFormRoutines() {
    return {};
}

std::span<const CellRollTable> SelectedFormTables() {
    return {};
}
