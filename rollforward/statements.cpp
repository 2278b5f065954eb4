// The income-statement families.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> StatementRoutines() {
    return {};
}

std::span<const CellRollTable> StatementTables() {
    return {};
}
