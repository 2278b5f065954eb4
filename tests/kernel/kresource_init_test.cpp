// Building the resource list from the INI settings: the resource directory, the names, the
// start-up check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/kdirectory.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "kernel_test_util.h"
#include "tools/rescomp/core/qzmreswriter.h"

namespace {

// Builds small resource files and INI files in a temporary folder, runs InitResourceFiles on them,
// and checks the resulting paths and texts. The resource list, the current directory and the INI
// names outlive a single test, so the fixture puts them back afterwards. Each test picks its
// program with a ProfileGuard before the list is built, because the start-up rules depend on it.
class kernel_ResourceInit : public testing::Test {
protected:
    kernel_ResourceInit() { KGetCurrentDirectory(&savedDir_); }
    ~kernel_ResourceInit() override {
        FreeResourceFiles();
        // Members are destroyed after this body, so the current directory is restored before dir_
        // goes.
        KSetCurrentDirectory(savedDir_);
        ResetIniNames();
    }

    // A failed ASSERT here returns from this helper only; the calling test still runs on.
    void MakeResourceFile(const std::string& path, const std::string& text) {
        std::string image;
        ASSERT_TRUE(rescomp::BuildQzmresImage({{900, 5, text}}, image));
        ASSERT_TRUE(testsupport::WriteFile(path, image));
    }

    testsupport::TempDir dir_;
    KRecordingReporter reporter_;
    KDirectory savedDir_;
};

TEST_F(kernel_ResourceInit, AbsoluteDirectoryStaysAbsolute) {
    MakeResourceFile(dir_ / "a.rse", "from a");
    MakeResourceFile(dir_ / "b.rse", "from b");
    ASSERT_TRUE(testsupport::WriteFile(
        dir_ / "EFile.ini", "[Path]\r\nResources=" + dir_.path() +
                                "/\r\n[Resources]\r\n0=a.rse\r\n1=b.rse\r\n3=c.rse\r\n"));
    ktest::ProfileGuard sendora(KProgram::Sendora);
    ASSERT_EQ(InitResourceFiles((dir_ / "EFile.ini").c_str()), 1);
    // c.rse (id 3) does not exist, yet start-up succeeds, because the gap at id 2 ends the list
    // before it is reached.
    EXPECT_EQ(GetResourceFileCount(), 2);  // the list ends at the first missing id (2)
    EXPECT_EQ(GetResourceFilePath(0), dir_.path() + "/a.rse");
    EXPECT_EQ(GetResourceFilePath(1), dir_.path() + "/b.rse");
    // Both files hold (900, 5); the first in the list answers.
    EXPECT_STREQ(LoadResString(900, 5), "from a");
}

TEST_F(kernel_ResourceInit, RelativeDirectoryIsUnderTheCurrentDirectory) {
    std::filesystem::create_directories(dir_ / "Res");
    MakeResourceFile(dir_ / "Res/efile.rse", "relative");
    ASSERT_TRUE(testsupport::WriteFile(
        dir_ / "EFile.ini", "[path]\r\nResources=res\\\r\n[Resources]\r\n0=EFILE.RSE\r\n"));
    // Must precede InitResourceFiles, which puts the relative directory under the current one.
    KSetCurrentDirectory(KDirectory{dir_.path()});
    ktest::ProfileGuard sendora(KProgram::Sendora);
    ASSERT_EQ(InitResourceFiles((dir_ / "EFile.ini").c_str()), 1);
    // The path keeps the INI spelling, not the one on disk: the folder, a backslash, "res\" and
    // "EFILE.RSE", although the file was made as Res/efile.rse.
    EXPECT_EQ(GetResourceFilePath(0), dir_.path() + "\\res\\EFILE.RSE");
    EXPECT_STREQ(LoadResString(900, 5), "relative");  // found without regard to case

    // Without [Path] Resources the files are in the current directory itself.
    MakeResourceFile(dir_ / "top.rse", "top");
    ASSERT_TRUE(testsupport::WriteFile(dir_ / "EFile.ini", "[Resources]\r\n0=top.rse\r\n"));
    // A second call replaces the earlier list, so index 0 now names top.rse.
    ASSERT_EQ(InitResourceFiles((dir_ / "EFile.ini").c_str()), 1);
    EXPECT_EQ(GetResourceFilePath(0), dir_.path() + "\\top.rse");
    EXPECT_STREQ(LoadResString(900, 5), "top");
}

TEST_F(kernel_ResourceInit, MissingFileEndsSendoraAtStartUp) {
    MakeResourceFile(dir_ / "a.rse", "a");
    ASSERT_TRUE(testsupport::WriteFile(
        dir_ / "EFile.ini",
        "[Path]\r\nResources=" + dir_.path() + "/\r\n[Resources]\r\n0=a.rse\r\n1=b.rse\r\n"));
    ktest::ProfileGuard sendora(KProgram::Sendora);
    // a.rse is present and b.rse is not; the exit comes while the list is built, before any text
    // is asked for. It happens in the death test's child, so this process goes on.
    EXPECT_EXIT(InitResourceFiles((dir_ / "EFile.ini").c_str()), testing::ExitedWithCode(1),
                testing::HasSubstr("You are missing the file " + dir_.path() +
                                   "/b.rse which\nis ESSENTIAL to this program"));
}

TEST_F(kernel_ResourceInit, TessaroReadsTheSharedIniFiles) {
    MakeResourceFile(dir_ / "a.rse", "shared");
    ASSERT_TRUE(testsupport::WriteFile(
        dir_ / "Q7K_USR.ini",
        "[Path]\r\nResources=" + dir_.path() + "/\r\n[Resources]\r\n0=a.rse\r\n"));
    // InitResourceFiles gets a null name below, so the settings come from the file named here.
    SetUserIniName((dir_ / "Q7K_USR.ini").c_str());
    ktest::ProfileGuard tessaro(KProgram::Tessaro);
    ASSERT_EQ(InitResourceFiles(nullptr), 1);
    EXPECT_EQ(GetResourceFileCount(), 1);
    EXPECT_STREQ(LoadResString(900, 5), "shared");
}

}  // namespace
