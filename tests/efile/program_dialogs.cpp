// Every test binary of the program starts as the program does (SendoraMain): the program's
// dialog and window definitions registered once, before the first test.
#include <gtest/gtest.h>

#include "resources/dialogs/dialogs.h"

namespace {

class ProgramDialogs : public testing::Environment {
public:
    void SetUp() override { resources::RegisterProgramResources(); }
};

[[maybe_unused]] testing::Environment* const gProgramDialogs =
    testing::AddGlobalTestEnvironment(new ProgramDialogs);

}  // namespace
