// The program's main and its task window, run headless on a private workspace: the menu bar
// of each language, the greying of commands the program lacks and of ESP in transmission
// mode 2, dispatch of every command id, unknown ids, the minimum size, and the clean-up at
// exit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "efile/app/commands.h"
#include "efile/app/taskwindow.h"
#include "efile/core/compress.h"
#include "kernel/ktempfile.h"
#include "platform/toolkit/metrics.h"
#include "startup_test_util.h"

namespace {

using startuptest::WorkspaceTest;

// Every command of the menu bars, each recording its id when it runs.
std::vector<int32_t> gRan;

template <int32_t Id>
void Record(XWindowBase&) {
    gRan.push_back(Id);
}

template <int32_t... Ids>
constexpr std::array<TaskCommand, sizeof...(Ids)> RecordingTable() {
    return {TaskCommand{Ids, Record<Ids>}...};
}

constexpr auto kAllCommands =
    RecordingTable<CMD_RECEIVE, CMD_TRANSMIT, CMD_BATCH_FEDERAL, CMD_BATCH_SEND, CMD_BATCH_ESP,
                   CMD_EXIT, CMD_BATCH_LIST, CMD_ACK_LIST, CMD_TRANSMISSION_LIST, CMD_NEWS,
                   CMD_TAX_LETTER, CMD_TAX_TIPS, CMD_TROUBLE_SHOOTING, CMD_BUDGET,
                   CMD_NEWS_INFORMATION, CMD_SCHEDULE, CMD_STATISTICS, CMD_CLIENT_PATH,
                   CMD_TRANSMIT_SETUP, CMD_HELP_INDEX, CMD_DATAPAC>();

class efile_StartupTaskWindow : public WorkspaceTest {
protected:
    efile_StartupTaskWindow() { gRan.clear(); }
    ~efile_StartupTaskWindow() override { SetTaskCommandsForTest({}); }

    // The menu state seen while the application runs.
    struct Seen {
        std::string title;
        std::vector<int32_t> topLevel;
        std::set<int32_t> disabled;
    };
    Seen Look() const {
        Seen seen;
        const tk::Window task = tk::TaskWindow();
        seen.title = tk::GetTitle(task);
        const tk::MenuBar bar = tk::MenuGetTree(task);
        for (const tk::MenuItem& m : bar)
            seen.topLevel.push_back(m.tag);
        for (int32_t id : MenuBarCommandIds(MENU_BAR_ENGLISH)) {
            if (!tk::MenuIsItemEnabled(task, id))
                seen.disabled.insert(id);
        }
        return seen;
    }
};

TEST_F(efile_StartupTaskWindow, EnglishBarGreysWhatTheProgramLacks) {
    WriteResources();
    Seen seen;
    EXPECT_EQ(Run({[&] { seen = Look(); }}), 0);
    EXPECT_EQ(seen.title, "Test title");
    EXPECT_EQ(seen.topLevel, (std::vector<int32_t>{MENU_FILE, MENU_VIEW, MENU_SETUP, MENU_HELP}));
    std::set<int32_t> lacking;
    for (int32_t id : MenuBarCommandIds(MENU_BAR_ENGLISH)) {
        if (FindTaskCommand(id) == nullptr)
            lacking.insert(id);
    }
    EXPECT_EQ(seen.disabled, lacking);
    EXPECT_EQ(seen.disabled.count(CMD_EXIT), 0u);
    EXPECT_EQ(seen.disabled.count(CMD_HELP_INDEX), 0u);
}

TEST_F(efile_StartupTaskWindow, FrenchBarDispatchesEveryCommand) {
    UseFrench(true);
    WriteResources();
    SetTaskCommandsForTest(kAllCommands);
    Seen seen;
    std::vector<int32_t> refused;
    const std::vector<int32_t> ids = MenuBarCommandIds(MENU_BAR_FRENCH);
    EXPECT_EQ(Run({[&] {
                  seen = Look();
                  for (int32_t id : ids) {
                      if (!tk::headless::Command(tk::TaskWindow(), id))
                          refused.push_back(id);
                  }
              }}),
              0);
    EXPECT_EQ(seen.title, "Titre d'essai");
    EXPECT_EQ(seen.topLevel, (std::vector<int32_t>{
                                 MENU_FILE + MENU_FRENCH_OFFSET, MENU_VIEW + MENU_FRENCH_OFFSET,
                                 MENU_SETUP + MENU_FRENCH_OFFSET, MENU_HELP + MENU_FRENCH_OFFSET}));
    EXPECT_TRUE(seen.disabled.empty());
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(gRan, ids);
}

TEST_F(efile_StartupTaskWindow, TransmissionModeTwoGreysEsp) {
    SetTaskCommandsForTest(kAllCommands);
    for (int mode : {0, 1, 2}) {
        WriteResources(mode);
        tk::headless::Reset();
        Seen seen;
        Run({[&] { seen = Look(); }});
        EXPECT_EQ(seen.disabled.count(CMD_BATCH_ESP), mode == 2 ? 1u : 0u) << "mode " << mode;
        EXPECT_EQ(seen.disabled.size(), mode == 2 ? 1u : 0u) << "mode " << mode;
    }
}

TEST_F(efile_StartupTaskWindow, UnknownIdChangesNothing) {
    WriteResources();
    SetTaskCommandsForTest(kAllCommands);
    bool running = false;
    tk::MenuBar before, after;
    Run({[&] {
        before = tk::MenuGetTree(tk::TaskWindow());
        tk::headless::Command(tk::TaskWindow(), 9999);
        TheTaskWindow().OnCommand(MENU_FILE, false, false);  // a popup is no command
        TheTaskWindow().OnCommand(0, false, false);
        after = tk::MenuGetTree(tk::TaskWindow());
        running = tk::ApplicationRunning();
    }});
    EXPECT_TRUE(gRan.empty());
    EXPECT_TRUE(running);
    ASSERT_EQ(before.size(), after.size());
    for (int32_t id : MenuBarCommandIds(MENU_BAR_ENGLISH)) {
        EXPECT_EQ(tk::FindMenuItem(before, id)->enabled, tk::FindMenuItem(after, id)->enabled);
    }
    EXPECT_FALSE(RunTaskCommand(9999, TheTaskWindow()));
}

TEST_F(efile_StartupTaskWindow, NeverSmallerThan635By440) {
    WriteResources();
    tk::Rect small, large;
    Run({[&] {
        const tk::Window task = tk::TaskWindow();
        tk::headless::Resize(task, 100, 100);
        small = tk::GetClientRect(task);
        tk::headless::Resize(task, 700, 500);
        large = tk::GetClientRect(task);
    }});
    // The limit counts the menu bar with the client area.
    EXPECT_EQ(small.Width(), kTaskMinWidth);
    EXPECT_EQ(small.Height() + tk::metrics::kMenuBarHeight, kTaskMinHeight);
    EXPECT_EQ(large.Width(), 700);
    EXPECT_EQ(large.Height(), 500);
}

// The clean-up of the task window's destruction, by File > Exit and by its close box.
TEST_F(efile_StartupTaskWindow, ExitCleansUp) {
    WriteResources();
    for (bool byMenu : {true, false}) {
        tk::headless::Reset();
        std::string tempName;
        int resourceFiles = 0;
        bool stepAfterExit = false;
        EXPECT_EQ(Run({[&] {
                           KTempFile* t = NewTempFile();
                           FILE* f = OpenTempFile(t);
                           ASSERT_NE(f, nullptr);
                           std::fputs("work", f);
                           CloseTempFile(t);
                           tempName = t->name;
                           resourceFiles = GetResourceFileCount();
                       },
                       [&] {
                           if (byMenu)
                               tk::headless::Command(tk::TaskWindow(), CMD_EXIT);
                           else
                               tk::headless::Close(tk::TaskWindow());
                       },
                       [&] { stepAfterExit = true; }}),
                  0);
        EXPECT_FALSE(stepAfterExit) << byMenu;
        EXPECT_EQ(resourceFiles, 1);
        EXPECT_FALSE(tempName.empty());
        EXPECT_EQ(tempName.rfind(Root("temp"), 0), 0u) << tempName;
        EXPECT_FALSE(ktest::Exists(tempName)) << tempName;
        EXPECT_EQ(FirstTempFile(), nullptr);
        EXPECT_EQ(GetResourceFileCount(), 0);
        EXPECT_FALSE(tk::ApplicationRunning());
    }
}

}  // namespace
