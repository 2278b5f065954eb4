// The temporary-file registry and the temporary stream.
#include "kernel/ktempfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kernel/kfile.h"
#include "kernel/kini.h"
#include "kernel/kreport.h"
#include "kernel/ktempdir.h"
#include "kernel_test_util.h"

namespace {

using ktest::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;

class kernel_TempFiles : public testing::Test {
protected:
    void SetUp() override { SetTempDir(dir_.path()); }
    void TearDown() override {
        DeleteAllTempFiles();
        SetTempDir("");
    }
    TempDir dir_;
};

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST_F(kernel_TempFiles, LifecycleKeepsDataAndPosition) {
    KTempFile* p = NewTempFile();
    EXPECT_EQ(GetTempFileSize(p), 0);  // never created
    FILE* f = OpenTempFile(p);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(p->created, 1);
    EXPECT_EQ(std::filesystem::path(p->name).parent_path(), dir_.path());
    EXPECT_EQ(std::filesystem::path(p->name).filename().string().substr(0, 3), "tfm");
    EXPECT_EQ(ModeOf(p->name), 0600u);
    std::fputs("hello", f);
    std::fseek(f, 2, SEEK_SET);
    EXPECT_EQ(GetTempFileSize(p), 5);
    EXPECT_EQ(std::ftell(f), 2);  // an open file keeps its position
    EXPECT_EQ(CloseTempFile(p), 0);
    EXPECT_EQ(GetTempFileSize(p), 5);
    EXPECT_EQ(p->pF, nullptr);  // a closed one stays closed
    f = OpenTempFile(p);        // "r+b": the same file with its contents
    char buf[6] = {};
    EXPECT_EQ(std::fread(buf, 1, 5, f), 5u);
    EXPECT_STREQ(buf, "hello");
    CloseTempFile(p);

    const std::string target = dir_ / "target.txt";
    const std::string name = p->name;
    EXPECT_EQ(CommitTempFile(p, target.c_str()), 1);
    EXPECT_EQ(ReadFile(target), "hello");
    EXPECT_FALSE(Exists(name));
    EXPECT_EQ(FirstTempFile(), nullptr);
    DeleteAllTempFiles();
    EXPECT_TRUE(Exists(target));  // a committed file is no temporary file any more
}

TEST_F(kernel_TempFiles, ListOrderDeleteAndFailedCommit) {
    KTempFile* first = NewTempFile();
    KTempFile* second = NewTempFile();
    EXPECT_EQ(FirstTempFile(), second);
    OpenTempFile(first);
    CloseTempFile(first);
    const std::string firstName = first->name;
    DeleteTempFile(first);  // found by walking the list
    EXPECT_FALSE(Exists(firstName));
    EXPECT_EQ(FirstTempFile(), second);
    EXPECT_EQ(second->next, nullptr);

    // A move that fails is reported; the file and its record stay, and the exit clean-up
    // removes them.
    OpenTempFile(second);
    const std::string secondName = second->name;
    EXPECT_EQ(CommitTempFile(second, (dir_ / "no/such/dir/t").c_str()), 0);
    EXPECT_TRUE(Exists(secondName));
    EXPECT_EQ(FirstTempFile(), second);
    EXPECT_EQ(second->pF, nullptr);

    KTempFile* open = NewTempFile();
    OpenTempFile(open);  // still open at exit: closed and removed all the same
    const std::string openName = open->name;
    DeleteAllTempFiles();
    EXPECT_FALSE(Exists(secondName));
    EXPECT_FALSE(Exists(openName));
    EXPECT_EQ(FirstTempFile(), nullptr);
}

TEST_F(kernel_TempFiles, TempDirFromSharedIni) {
    testsupport::CwdGuard cwd(dir_.path());
    SetUserIniName("user.ini");
    ASSERT_EQ(WriteIniString(INI_SECTION_PATH, INI_KEY_TEMPFILES, dir_.path().c_str()), 1);
    SetTempDir("");
    ReadTempDir();
    EXPECT_EQ(GetTempDir(), dir_.path());

    // The temporary stream takes the same directory in Sendora and "temp" in Tessaro.
    {
        KFile stream(KVios::inandout);
        ASSERT_TRUE(stream.good());
        EXPECT_EQ(std::filesystem::path(std::string(stream.GetName())).parent_path(), dir_.path());
        EXPECT_EQ(ModeOf(std::string(stream.GetName())), 0600u);
        EXPECT_EQ(stream.WriteLine("x", '\n'), 1);
    }
    {
        ktest::ProfileGuard tessaro(KProgram::Tessaro);
        std::filesystem::create_directory(dir_ / "temp");
        KTextFile stream(KVios::out);
        ASSERT_TRUE(stream.good());
        EXPECT_EQ(std::filesystem::path(std::string(stream.GetName())).parent_path().filename(),
                  "temp");
    }
    ResetIniNames();
}

TEST_F(kernel_TempFiles, FatalExitRemovesTempFiles) {
    KTempFile* p = NewTempFile();
    OpenTempFile(p);
    const std::string name = p->name;
    EXPECT_EXIT(
        {
            KRecordingReporter rec;
            KReportFatal(43);
        },
        testing::ExitedWithCode(1), "fatal message 43");
    EXPECT_FALSE(Exists(name));
}

TEST_F(kernel_TempFiles, ChecksAbort) {
    KTempFile* p = NewTempFile();
    OpenTempFile(p);
    EXPECT_DEATH(OpenTempFile(p), "Assertion failed: p->pF == NULL");
    EXPECT_DEATH(DeleteTempFile(p), "Assertion failed: pToDelete->pF == NULL");
    KTempFile stray;
    EXPECT_DEATH((void)CommitTempFile(&stray, "x"),
                 "Assertion failed: \"TEMP FILE NO FOUND\" == NULL");
    SetTempDir(dir_ / "missing");
    KTempFile* q = NewTempFile();
    EXPECT_DEATH(OpenTempFile(q), "Assertion failed: p->pF != NULL");
}

}  // namespace
