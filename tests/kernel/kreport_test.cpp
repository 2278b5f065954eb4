// The reporting seam, the checks and the fatal path.
#include "kernel/kreport.h"

#include <gtest/gtest.h>

#include "kernel/kassert.h"
#include "kernel/kflagtype.h"
#include "kernel_test_util.h"

namespace {

// Exercises the reporting calls and the two check macros with a recorder standing in for the
// current reporter. A KRecordingReporter takes over while it is in scope, keeps each call as an
// entry in order, and answers prompts from a queue. Paths that end the process run in death tests,
// so their effects are seen through the exit code, the error output and the file system.
TEST(kernel_Report, RecordingReporterSeesMessages) {
    KRecordingReporter rec;
    EXPECT_EQ(KReportError(24, {"C:\\A.T95"}), 1);
    KReportInfo(5);
    KReportWarning(6, {1, 2});
    KBeep();
    KReportPlainError("plain");
    ASSERT_EQ(rec.entries().size(), 5u);
    // The beep and the plain error carry no message id, so five entries give three ids.
    EXPECT_EQ(rec.MessageIds(), (std::vector<uint16_t>{24, 5, 6}));
    const auto& e = rec.entries()[0];
    EXPECT_EQ(e.kind, KMessageKind::Error);
    EXPECT_EQ(e.resType, kMessageResType);
    EXPECT_EQ(e.args, KFormatArgs{"C:\\A.T95"});
    EXPECT_EQ(rec.entries()[3].what, KRecordingReporter::What::Beep);
    EXPECT_EQ(rec.entries()[4].text, "plain");

    KString target("old");
    rec.QueueAnswer(1, "typed");
    EXPECT_EQ(KPromptString(&target, 65, 67, 900, {"A.T95"}), 1);
    EXPECT_EQ(target, "typed");
    // The earlier prompt used up the one queued answer; a cancelled prompt returns 2 and leaves
    // the target as it was.
    EXPECT_EQ(KPromptString(&target, 65, 67, 900), 2);  // no answer queued: cancelled
    EXPECT_EQ(target, "typed");
    EXPECT_EQ(rec.entries().back().titleId, 65);
}

TEST(kernel_Report, SilentByDefault) {
    {
        KRecordingReporter rec;
        EXPECT_EQ(&KGetReporter(), &rec);
    }
    KString target("x");
    EXPECT_EQ(KReportError(1), 1);
    EXPECT_EQ(KPromptString(&target, 1, 2, 900), 2);
    EXPECT_EQ(target, "x");
}

void RemoveMarker() {
    std::remove(getenv("KREPORT_MARKER"));
}

TEST(kernel_ReportDeathTest, FatalPathsRunCleanupsAndExit) {
    testsupport::TempDir dir;
    const std::string marker = dir / "marker";
    ASSERT_TRUE(testsupport::WriteFile(marker, "x"));
    // The cleanup takes no arguments, so the path reaches it through the environment, which must
    // be set before the child starts.
    setenv("KREPORT_MARKER", marker.c_str(), 1);
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            KAddExitCleanup(RemoveMarker);
            KReportFatal(43, {"C:\\FMTS"});
        },
        testing::ExitedWithCode(1), "fatal message 43");
    // The child's memory is lost to this process, but its file removal is not.
    EXPECT_FALSE(ktest::Exists(marker));
}

TEST(kernel_AssertDeathTest, TwoReportStyles) {
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            int n = 0;
            (void)KCHECK(n > 0);
        },
        testing::ExitedWithCode(1),
        "Assertion Failed : n > 0\nFile : .*kreport_test.cpp Line : [0-9]+\nPlease write this "
        "down");
    // KRTL_CHECK is held only to a failing end and its text, not to exit code 1.
    EXPECT_DEATH(
        {
            int p = 0;
            (void)KRTL_CHECK(p != 0);
        },
        "Assertion failed: p != 0, file .*kreport_test.cpp, line [0-9]+");
}

TEST(kernel_Assert, TessaroCarriesNoChecks) {
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    int n = 0;
    // The failed check returns false and execution goes on.
    EXPECT_FALSE(KCHECK(n > 0));
    EXPECT_FALSE(KRTL_CHECK(n > 0));
    EXPECT_TRUE(KCHECK(n == 0));
}

}  // namespace
