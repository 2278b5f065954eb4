// Capital cost pools and classes.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> CcaRoutines() {
    return {};
}

std::span<const CellRollTable> CcaTables() {
    return {};
}
