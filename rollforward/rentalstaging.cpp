// The rental statements: last year's values staged in an old form, then carried.

#include "rollforward/rollroutine.h"

std::span<const RollRoutine> RentalStagingRoutines() {
    return {};
}

std::span<const CellRollTable> RentalStagingTables() {
    return {};
}
