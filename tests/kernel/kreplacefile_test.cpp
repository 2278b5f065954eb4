// The safe whole-file replacement: the file under its name is the old one or the new one whole,
// its permissions are kept, and no work file is left behind.
#include "kernel/kreplacefile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/kfilehelp.h"
#include "kernel_test_util.h"

namespace {

using ktest::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

int Entries(const TempDir& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++n;
    }
    return n;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

mode_t UserMask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

TEST(kernel_ReplaceFile, NewAndReplacedFilesWithTheirModes) {
    TempDir dir;
    const std::string file = dir / "efile.ini";
    // A new file gets the usual permissions; one that is replaced keeps its own.
    ASSERT_EQ(KReplaceFileBytes(file.c_str(), "first"), 1);
    EXPECT_EQ(ReadFile(file), "first");
    EXPECT_EQ(ModeOf(file), 0666 & ~UserMask());
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(KReplaceFile(file.c_str(), [](FILE* f) { return std::fputs("second", f) >= 0; }), 1);
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_EQ(ModeOf(file), 0640u);
    // Owner-only files are 0600 whatever the file had.
    ASSERT_EQ(KReplaceFileBytes(file.c_str(), "", KReplaceMode::kOwnerOnly), 1);
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(ModeOf(file), 0600u);
    // The name goes through the DOS path layer: another case names the same file.
    ASSERT_EQ(KReplaceFileBytes((dir / "EFILE.INI").c_str(), "third"), 1);
    EXPECT_EQ(ReadFile(file), "third");
    EXPECT_EQ(Entries(dir), 1);
}

bool RefuseRename(const char*, const char*) {
    return false;
}

TEST(kernel_ReplaceFile, EveryFailureLeavesTheOldFileAndNoWorkFile) {
    TempDir dir;
    const std::string file = dir / "batch.dbf";
    ASSERT_TRUE(WriteFile(file, "old contents"));
    KReplaceFailure failure = KReplaceFailure::kNone;

    // The writer fails part way.
    EXPECT_EQ(KReplaceFile(
                  file.c_str(),
                  [](FILE* f) {
                      std::fputs("half", f);
                      errno = ENOSPC;
                      return false;
                  },
                  KReplaceMode::kKeep, &failure),
              0);
    EXPECT_EQ(failure, KReplaceFailure::kWrite);
    EXPECT_EQ(errno, ENOSPC);

    // The rename is refused.
    SetRenameFunctionForTest(RefuseRename);
    EXPECT_EQ(KReplaceFileBytes(file.c_str(), "new", KReplaceMode::kKeep, &failure), 0);
    SetRenameFunctionForTest(nullptr);
    EXPECT_EQ(failure, KReplaceFailure::kRename);

    EXPECT_EQ(ReadFile(file), "old contents");
    EXPECT_EQ(Entries(dir), 1);

    // A directory that cannot hold the work file.
    EXPECT_EQ(
        KReplaceFileBytes((dir / "no/such/x.ini").c_str(), "x", KReplaceMode::kKeep, &failure), 0);
    EXPECT_EQ(failure, KReplaceFailure::kCreate);
    EXPECT_EQ(KReplaceFileBytes(nullptr, "x"), 0);
    EXPECT_EQ(Entries(dir), 1);
}

// New files never replace one of the same name, in any case; nothing else is left behind.
TEST(kernel_CreateNewFile, NeverReplaces) {
    TempDir dir;
    const auto fill = [](FILE* f) { return std::fputs("new", f) >= 0; };
    KReplaceFailure failure = KReplaceFailure::kNone;
    ASSERT_EQ(KCreateNewFile((dir / "F0000001.PRO").c_str(), fill), 1);
    EXPECT_EQ(ReadFile(dir / "F0000001.PRO"), "new");
    ASSERT_TRUE(WriteFile(dir / "r0000003.unk", "earlier"));
    for (const char* name : {"F0000001.PRO", "f0000001.pro", "R0000003.UNK"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KCreateNewFile((dir / name).c_str(), fill, KReplaceMode::kKeep, &failure), 0);
        EXPECT_EQ(failure, KReplaceFailure::kExists);
    }
    EXPECT_EQ(ReadFile(dir / "F0000001.PRO"), "new");
    EXPECT_EQ(ReadFile(dir / "r0000003.unk"), "earlier");
    EXPECT_EQ(Entries(dir), 2);
}

// Moves onto a free name, on one file system or across two; a taken name keeps both files, and
// a file that replaces its name does so whole.
TEST(kernel_MoveFileNoReplace, FreeAndTakenNames) {
    TempDir disk;
    TempDir shm("/dev/shm");
    std::vector<std::string> sources = {disk / "in.ack"};
    if (shm.ok() && ktest::DeviceOf(shm.path()) != ktest::DeviceOf(disk.path()))
        sources.push_back(shm / "in.ack");
    for (const std::string& from : sources) {
        SCOPED_TRACE(from);
        TempDir to;
        ASSERT_TRUE(WriteFile(to / "R0000005.ACK", "earlier"));
        ASSERT_TRUE(WriteFile(from, "received"));
        KReplaceFailure failure = KReplaceFailure::kNone;
        EXPECT_EQ(KMoveFileNoReplace(from.c_str(), (to / "r0000005.ack").c_str(), &failure), 0);
        EXPECT_EQ(failure, KReplaceFailure::kExists);
        EXPECT_EQ(ReadFile(from), "received");
        EXPECT_EQ(ReadFile(to / "R0000005.ACK"), "earlier");
        ASSERT_EQ(KMoveFileNoReplace(from.c_str(), (to / "R0000006.ACK").c_str(), &failure), 1);
        EXPECT_FALSE(Exists(from));
        EXPECT_EQ(ReadFile(to / "R0000006.ACK"), "received");
        EXPECT_EQ(KMoveFileNoReplace((to / "gone").c_str(), (to / "R0000007.ACK").c_str()), 0);
        ASSERT_TRUE(WriteFile(from, "newer"));
        ASSERT_EQ(KMoveFileReplacing(from.c_str(), (to / "R0000005.ACK").c_str()), 1);
        EXPECT_EQ(ReadFile(to / "R0000005.ACK"), "newer");
        EXPECT_EQ(Entries(to), 2);
    }
}

TEST(kernel_RemoveWorkFiles, OnlyWorkFilesOfOurNames) {
    TempDir dir;
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"efile.ini.Ab12Cd", true}, {"batch.dbf.x1Y2z3", true},   {"F0000001.PRO.000000", true},
        {"efile.ini", false},       {"batch.dbf.abc12", false},   {"batch.dbf.abc-12", false},
        {"notes.backup", false},    {"letter.txt.Ab12Cd", false},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(WriteFile(dir / c.name, "x"));
    const auto ours = [](std::string_view name) { return name != "notes" && name != "letter.txt"; };
    EXPECT_EQ(RemoveWorkFiles(dir.path().c_str(), ours), 3);
    for (const auto& c : cases)
        EXPECT_EQ(Exists(dir / c.name), !c.removed) << c.name;
}

// Runs in a child under a file-size limit, so that the real writes fail part way.
[[noreturn]] void ReplaceUnderSizeLimit(const std::string& file) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = 100000;
    setrlimit(RLIMIT_FSIZE, &lim);
    KReplaceFailure failure = KReplaceFailure::kNone;
    const int r =
        KReplaceFileBytes(file.c_str(), std::string(300000, 'n'), KReplaceMode::kKeep, &failure);
    const bool ok = r == 0 && failure == KReplaceFailure::kWrite && ReadFile(file) == "old";
    std::exit(ok ? 7 : 8);
}

TEST(kernel_ReplaceFileDeathTest, WritesCutShortKeepTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "doc.t95", "old"));
    EXPECT_EXIT(ReplaceUnderSizeLimit(dir / "doc.t95"), testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadFile(dir / "doc.t95"), "old");
    EXPECT_EQ(Entries(dir), 1);
}

}  // namespace
