// The roll steps and the routines the groups list: every step finds its one routine, and every
// routine a group lists is a step's. A step without a routine would run as a no-op, so the
// list of such steps must stay empty.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "rollfixture.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollsteps.h"

namespace {

using GroupFn = std::span<const RollRoutine> (*)();
constexpr GroupFn kGroups[] = {
    FixedCellRoutines, ComputedRoutines, SelectedFormRoutines, RentalStagingRoutines,
    SlipRoutines,      CcaRoutines,      LinkedCopyRoutines,   StatementRoutines,
};

TEST(rollforward_RollSteps, EightyFourStepsInOrder) {
    const auto steps = RollSteps();
    ASSERT_EQ(steps.size(), 84u);
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_EQ(steps[k].number, static_cast<int>(k + 1));
    EXPECT_STREQ(steps[0].routine, "RollForm199");
    EXPECT_STREQ(steps[75].routine, "RollToasr");
    EXPECT_STREQ(steps[83].routine, "RollTowssf");
    std::set<std::string> names;
    for (const RollStep& step : steps)
        names.insert(step.routine);
    EXPECT_EQ(names.size(), 84u) << "84 steps, 84 routines";
}

TEST(rollforward_RollSteps, EveryListedRoutineIsAStepsAndListedOnce) {
    std::set<std::string> steps;
    for (const RollStep& step : RollSteps())
        steps.insert(step.routine);
    std::set<std::string> listed;
    for (GroupFn group : kGroups)
        for (const RollRoutine& routine : group()) {
            EXPECT_TRUE(steps.count(routine.name)) << routine.name << " is no step's routine";
            EXPECT_TRUE(listed.insert(routine.name).second) << routine.name << " listed twice";
            EXPECT_NE(routine.run, nullptr) << routine.name;
        }
}

TEST(rollforward_RollSteps, EveryStepHasItsRoutine) {
    const auto unbuilt = UnbuiltSteps();
    std::string names;
    for (const char* name : unbuilt)
        names += std::string(" ") + name;
    EXPECT_TRUE(unbuilt.empty()) << "steps without a routine:" << names;
}

TEST(rollforward_RollSteps, TheStepsRunOverAnEmptyOldFile) {
    rolltest::RollFixture roll;
    ASSERT_TRUE(roll.Load(""));
    RunRollSteps(roll.Context());
    SUCCEED() << "every built routine ran, the others were skipped";
}

}  // namespace
