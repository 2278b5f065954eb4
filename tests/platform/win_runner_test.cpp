// The program runner: lookup by logical name, argument vectors, the start-up directory, the
// task list, and the timers by id on the toolkit's clock.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/toolkit/headless.h"
#include "platform/toolkit/toolkit.h"
#include "platform/win/winexec.h"
#include "platform/win/wintimer.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tests/support/workdir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::TempDir;

// The temporary stream is destroyed at the end of its statement, so the script is flushed and
// closed before its mode is set or anything starts it. The mode comes from chmod and so does not
// depend on the umask.
void WriteScript(const std::string& path, const std::string& body, bool executable = true) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), executable ? 0755 : 0644);
}

// Runs until every started program has ended, walking the task list as the waiting timer does.
void WaitUntilNoTask() {
    win::TASKENTRY e;
    // The loop has no time limit, so the programs started must end by themselves. Each turn waits
    // at most 50 before the list is walked again.
    while (win::TaskFirst(&e))
        win::WaitForTask(50);
}

// Programs go in bin_ and run in work_. The runner's settings outlive a test, so the destructor
// puts them back. Its body runs before the TempDir members are destroyed, so the tasks are reaped
// while both directories still exist.
class platform_WinRunner : public testing::Test {
protected:
    platform_WinRunner() {
        fs::create_directories(bin_ / "");
        fs::create_directories(work_ / "");
        win::SetProgramDirectories(bin_.path());
        win::SetStartupDirectory(work_.path());
    }
    ~platform_WinRunner() override {
        win::ReapAllTasks();
        win::ResetProgramDirectories();
        win::SetStartupDirectory("");
    }
    TempDir bin_, work_;
};

TEST_F(platform_WinRunner, LogicalNamesResolveOnlyInTheNamedDirectories) {
    WriteScript(bin_ / "ravot", "exit 0\n");
    WriteScript(bin_ / "enc93b", "exit 0\n");
    EXPECT_EQ(win::FindProgram("ravot.exe"), bin_ / "ravot");
    EXPECT_EQ(win::FindProgram("RAVOT.EXE").empty(), true);  // the file is named in lower case
    EXPECT_EQ(win::FindProgram("enc93b.pif"), bin_ / "enc93b");
    // The file "ravot" is present, so a refusal here comes from the form of the name: no known
    // extension, a path or drive, an empty stem, a blank or a second extension.
    for (const char* refused : {"ravot", "ravot.txt", "../bin/ravot.exe", "x/ravot.exe",
                                "C:ravot.exe", ".exe", "ra vot.exe", "ravot.exe.exe"}) {
        EXPECT_EQ(win::FindProgram(refused), "") << refused;
    }
    // The current directory and relative entries of the setting are never searched.
    WriteScript(work_ / "enc", "exit 0\n");
    testsupport::CwdGuard cwd(work_.path());
    // With work_ as the current directory, "." would reach the enc script just written. The
    // absolute entry comes last, so finding ravot shows that relative entries are skipped without
    // ending the search.
    win::SetProgramDirectories(":.:bin:" + bin_.path());
    EXPECT_EQ(win::FindProgram("enc.pif"), "");
    EXPECT_EQ(win::FindProgram("ravot.exe"), bin_ / "ravot");
    EXPECT_EQ(win::WinExec("enc.pif", {}, win::SW_SHOWNORMAL), win::EXEC_FILE_NOT_FOUND);
}

TEST_F(platform_WinRunner, SettingFromTheEnvironment) {
    WriteScript(bin_ / "enc", "exit 0\n");
    // The constructor named the directories explicitly; that choice has to be dropped before the
    // environment setting counts. The last lookup, after unsetenv, shows that the value found
    // earlier is not kept.
    win::ResetProgramDirectories();
    setenv(win::PROGRAMS_SETTING, ("/nonexistent:" + bin_.path()).c_str(), 1);
    EXPECT_EQ(win::FindProgram("enc.pif"), bin_ / "enc");
    unsetenv(win::PROGRAMS_SETTING);
    EXPECT_EQ(win::FindProgram("enc.pif"), "");
}

TEST_F(platform_WinRunner, ArgumentsTravelAsTheyAreInTheStartupDirectory) {
    // The relative args.txt lands in the program's own current directory, and the brackets make
    // blanks and an empty argument visible.
    WriteScript(bin_ / "enc",
                "pwd > args.txt\nfor a in \"$@\"; do echo \"[$a]\" >> args.txt; done\n");
    const std::vector<std::string> args = {"C:\\TAX\\BATCH\\F0000001.PRO",
                                           "with blank.enc",
                                           "x; touch pwned",
                                           "$(touch pwned2)",
                                           "'\"",
                                           ""};
    const uint32_t h = win::WinExec("enc.pif", args, win::SW_SHOWMINIMIZED);
    ASSERT_GE(h, win::EXEC_FIRST_INSTANCE);
    WaitUntilNoTask();
    // The temporary path may pass through a symbolic link, so it is resolved before being compared
    // with what pwd prints.
    EXPECT_EQ(ReadFile(work_ / "args.txt"),
              fs::canonical(work_.path()).string() +
                  "\n[C:\\TAX\\BATCH\\F0000001.PRO]\n[with blank.enc]\n[x; touch pwned]\n"
                  "[$(touch pwned2)]\n['\"]\n[]\n");
    // Had a shell expanded the arguments, their touch commands would have left these files.
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
    EXPECT_FALSE(fs::exists(work_ / "pwned2"));
    EXPECT_FALSE(fs::exists(bin_ / "pwned2"));
}

TEST_F(platform_WinRunner, ErrorsBelow32) {
    EXPECT_EQ(win::WinExec("ravot.exe", {}, win::SW_SHOWNORMAL), win::EXEC_FILE_NOT_FOUND);
    WriteScript(bin_ / "ravot", "exit 0\n", /*executable=*/false);
    EXPECT_EQ(win::WinExec("ravot.exe", {}, win::SW_SHOWNORMAL), win::EXEC_ACCESS_DENIED);
    // Executable but without a "#!" line: the start must report a bad format, not hand the text to
    // a shell as execvp would.
    std::ofstream(bin_ / "enc") << "not a program\n";
    chmod((bin_ / "enc").c_str(), 0755);
    EXPECT_EQ(win::WinExec("enc.pif", {}, win::SW_SHOWNORMAL), win::EXEC_BAD_FORMAT);
    win::TASKENTRY e;
    EXPECT_FALSE(win::TaskFirst(&e));
}

TEST_F(platform_WinRunner, TaskListHoldsARunningProgramUntilItEnds) {
    // The program waits for a file that the test makes, so its end is the test's to choose.
    WriteScript(bin_ / "ravot", "while [ ! -e go ]; do sleep 0.01; done\n");
    const uint32_t h = win::WinExec("ravot.exe", {}, win::SW_SHOWNORMAL);
    ASSERT_GE(h, win::EXEC_FIRST_INSTANCE);
    win::TASKENTRY e;
    ASSERT_TRUE(win::TaskFirst(&e));
    EXPECT_EQ(e.hInst, h);
    // The module name is the stem in upper case: "ravot.exe" gives "RAVOT".
    EXPECT_EQ(e.szModule, "RAVOT");
    EXPECT_FALSE(win::TaskNext(&e));
    // Still running: a wait takes its whole time.
    EXPECT_GE(win::WaitForTask(30), 30u);
    ASSERT_TRUE(win::TaskFirst(&e));
    std::ofstream(work_ / "go") << "";
    // The end cuts the wait short, once; the list shows it no more at the next walk.
    EXPECT_LT(win::WaitForTask(20000), 20000u);
    EXPECT_GE(win::WaitForTask(20), 20u);
    EXPECT_FALSE(win::TaskFirst(&e));
    // Handles are never reused.
    const uint32_t h2 = win::WinExec("ravot.exe", {}, win::SW_SHOWNORMAL);
    EXPECT_GT(h2, h);
}

TEST(platform_WinTimer, TimerByTheCallersIdOnTheToolkitClock) {
    tk::headless::Install();
    tk::headless::Reset();
    // Static, so that the lambda can reach it without a capture; cleared because it would keep its
    // ticks if the test were repeated in one process.
    static std::vector<uint32_t> ticks;
    ticks.clear();
    EXPECT_EQ(win::SetTimer(666, 1000, [](uint32_t id) { ticks.push_back(id); }), 666u);
    tk::headless::AdvanceClock(999);
    EXPECT_TRUE(ticks.empty());
    // 999 + 2001 = 3000, so this one advance delivers the ticks due at 1000, 2000 and 3000.
    tk::headless::AdvanceClock(2001);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{666, 666, 666}));
    EXPECT_TRUE(win::KillTimer(666));
    EXPECT_FALSE(win::KillTimer(666));
    tk::headless::AdvanceClock(5000);
    EXPECT_EQ(ticks.size(), 3u);
    tk::headless::Reset();
}

}  // namespace
