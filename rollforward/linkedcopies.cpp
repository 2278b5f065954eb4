// Routines that create linked copies of forms.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> LinkedCopyRoutines() {
    return {};
}

std::span<const CellRollTable> LinkedCopyTables() {
    return {};
}
