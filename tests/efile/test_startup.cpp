// Every test binary of the program starts as the program does (main, SendoraMain): a toolkit
// backend chosen, here the headless one, and the program's dialog and window definitions
// registered, once before the first test.
#include <gtest/gtest.h>

#include "platform/toolkit/headless.h"
#include "resources/dialogs/dialogs.h"

namespace {

class ProgramStartup : public testing::Environment {
public:
    void SetUp() override {
        tk::headless::Install();
        resources::RegisterProgramResources();
    }
};

[[maybe_unused]] testing::Environment* const gProgramStartup =
    testing::AddGlobalTestEnvironment(new ProgramStartup);

}  // namespace
