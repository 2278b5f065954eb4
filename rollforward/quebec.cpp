// The Quebec routines: built and tried, not among the driver's steps.

#include "rollforward/rollroutine.h"

std::span<const CellRollTable> QuebecTables() {
    return {};
}
