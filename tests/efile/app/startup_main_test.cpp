// The start-up's failure paths and the plain error box, and Help > Efile Help through the
// help pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "efile/app/commands.h"
#include "efile/app/startuphelp.h"
#include "efile/app/taskwindow.h"
#include "startup_test_util.h"

namespace {

using startuptest::WorkspaceTest;

using efile_StartupMain = WorkspaceTest;

// Only the text is set and the other criteria keep their defaults, so a handler registered with
// this match is picked by the box's text.
tk::headless::Match TextMatch(const char* text) {
    tk::headless::Match m;
    m.text = text;
    return m;
}

TEST_F(efile_StartupMain, MissingResourceFileEndsWithCodeOne) {
    // Nothing compiled: res/test.rse is missing.
    EXPECT_EXIT(Run({}), testing::ExitedWithCode(1),
                "You are missing the file .*work\\\\res\\\\test\\.rse which\nis ESSENTIAL to "
                "this program");
}

TEST_F(efile_StartupMain, MissingFrenchTwinEndsWithCodeOne) {
    WriteResources();
    // Removing just the .rsf after the resources are written makes it the one file the expected
    // message can name.
    std::filesystem::remove(Work("res/test.rsf"));
    UseFrench(true);
    // EXPECT_EXIT runs the program in a child process, so exit code 1 does not end the test run,
    // and the pattern is matched against the child's stderr. The bare dot between res and test
    // stands for any single character, here the path separator.
    EXPECT_EXIT(Run({}), testing::ExitedWithCode(1),
                "You are missing the file .*res.test\\.rsf which");
}

TEST(efile_StartupErrorBox, CutsLongTextsAndReturnsZero) {
    const std::string longPath(3000, 'p');
    testing::internal::CaptureStderr();
    EXPECT_EQ(ErrorMessageBox("You are missing the file %s which", longPath.c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The format's first 25 characters and 998 of the 3000 p's make up the 1023 kept, so " which"
    // is lost.
    EXPECT_EQ(err.size(), 1023u + 1u);  // the kept text and its line end
    EXPECT_EQ(err.rfind("You are missing the file ppp", 0), 0u);
}

// Help with a stand-in viewer on PATH that writes the page it was given into a file.
class efile_StartupHelp : public WorkspaceTest {
protected:
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    efile_StartupHelp() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(Root("bin"));
        // The page is written to opened.tmp and then renamed, so once "opened" exists it is
        // complete and Opened() cannot read half a path.
        WriteRoot("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > " + Root("opened.tmp") +
                                      " && mv " + Root("opened.tmp") + " " + Root("opened") + "\n");
        chmod(Root("bin/xdg-open").c_str(), 0755);
        setenv("PATH", (Root("bin") + ":" + oldPath_).c_str(), 1);
        std::filesystem::create_directories(Work("help"));
        WriteWork("help/efile.en.html", "<p>English</p>");
        // The literal is split after \xa7 because a hex escape takes every hex digit that follows
        // and would swallow the a of "ais".
        WriteWork("help/efile.fr.html",
                  "<p>Fran\xc3\xa7"
                  "ais</p>");
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // changed PATH.
    ~efile_StartupHelp() override { setenv("PATH", oldPath_.c_str(), 1); }

    // The page the viewer was started with, once it has written it (empty after 10 s).
    std::string Opened() {
        // The viewer is a separate process and may still be writing when Run returns, hence the
        // polling: 1000 waits of 10 ms.
        for (int i = 0; i < 1000 && !ktest::Exists(Root("opened")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return testsupport::ReadFile(Root("opened"));
    }

    std::string oldPath_;
};

TEST_F(efile_StartupHelp, OpensThePageOfTheLanguage) {
    for (bool french : {false, true}) {
        // Without this the French round would find the English round's file and return its page at
        // once.
        std::filesystem::remove(Root("opened"));
        UseFrench(french);
        WriteResources();
        tk::headless::Reset();
        EXPECT_EQ(Run({[] { tk::headless::Command(tk::TaskWindow(), CMD_HELP_INDEX); }}), 0);
        EXPECT_EQ(Opened(), Work(french ? "help/efile.fr.html" : "help/efile.en.html"));
        EXPECT_TRUE(tk::headless::ModalLog().empty());
    }
}

TEST_F(efile_StartupHelp, MissingPageIsReported) {
    std::filesystem::remove(Work("help/efile.en.html"));
    WriteResources();
    // The handler is registered before Run because the box opens while Run is under way and needs
    // its OK pressed there.
    tk::headless::OnModal(TextMatch("missing page"), tk::headless::PressButton(tk::kIdOk));
    Run({[] { tk::headless::Command(tk::TaskWindow(), CMD_HELP_INDEX); }});
    ASSERT_EQ(tk::headless::ModalLog().size(), 1u);
    const auto& texts = tk::headless::ModalLog()[0].texts;
    bool found = false;
    // The message shows the name as HelpPagePath spells it, with a backslash and capital EFILE,
    // although the file on disk is help/efile.en.html.
    for (const std::string& t : texts)
        found = found || t.find("missing page help\\EFILE.en.html") != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_FALSE(ktest::Exists(Root("opened")));
}

TEST_F(efile_StartupHelp, ViewerThatCannotStartIsReported) {
    // PATH now holds just a folder without xdg-open, while the help page is still in place, so the
    // viewer is the only thing missing. The destructor restores PATH.
    setenv("PATH", Root("nothing").c_str(), 1);
    WriteResources();
    tk::headless::OnModal(TextMatch("no viewer"), tk::headless::PressButton(tk::kIdOk));
    Run({[] { tk::headless::Command(tk::TaskWindow(), CMD_HELP_INDEX); }});
    EXPECT_EQ(tk::headless::ModalLog().size(), 1u);
}

TEST(efile_StartupHelpPage, PageStandsBesideTheHelpFile) {
    // This test has no fixture, so it sets the global language flag itself and puts it back to
    // false before ending.
    gbUseFrench = false;
    EXPECT_EQ(HelpPagePath("EFILE.HLP"), "help\\EFILE.en.html");
    EXPECT_EQ(HelpPagePath("C:\\TAX\\EFILE.HLP"), "C:\\TAX\\help\\EFILE.en.html");
    gbUseFrench = true;
    EXPECT_EQ(HelpPagePath("EFILE.HLP"), "help\\EFILE.fr.html");
    gbUseFrench = false;
    // HELP_QUIT succeeds even with a null file name, while command 99 returns 0.
    EXPECT_EQ(WinHelp(tk::kNullWindow, nullptr, HELP_QUIT, 0), 1);
    EXPECT_EQ(WinHelp(tk::kNullWindow, "EFILE.HLP", 99, 0), 0);
}

}  // namespace
