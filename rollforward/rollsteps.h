#pragma once
// The roll-forward steps in the order they run. Later steps overwrite or add to what earlier
// ones wrote, so the order is part of the result.

#include <span>
#include <vector>

#include "rollforward/rollroutine.h"

struct RollStep {
    int number;           // 1 to 84
    const char* routine;  // the routine's name in its group ("RollToasr" runs with 0)
};

std::span<const RollStep> RollSteps();
// The routine of that name in any group; null when none has it.
RollFn FindRollRoutine(const char* name);
// The steps whose routine no group has yet; they run as no-ops.
std::vector<const char*> UnbuiltSteps();
// Every step in order.
void RunRollSteps(RollContext& context);
