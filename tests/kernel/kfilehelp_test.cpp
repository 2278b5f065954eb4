// File helpers: moving across file systems and onto targets, failing copies, sizes, directories.
#include "kernel/kfilehelp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kernel/kdirectory.h"
#include "kernel/kfile.h"
#include "kernel_test_util.h"

namespace {

using ktest::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

bool RefuseRename(const char*, const char*) {
    return false;
}

struct RenameRefused {
    RenameRefused() { SetRenameFunctionForTest(RefuseRename); }
    ~RenameRefused() { SetRenameFunctionForTest(nullptr); }
};

using ktest::DeviceOf;

TEST(kernel_MoveOrCopyFile, AcrossFileSystems) {
    TempDir disk;
    TempDir shm("/dev/shm");
    if (!shm.ok() || DeviceOf(shm.path()) == DeviceOf(disk.path())) {
        GTEST_SKIP() << "no second file system beside /tmp";
    }
    const std::string content(10000, 'q');
    ASSERT_TRUE(WriteFile(disk / "src.dat", content));
    EXPECT_EQ(MoveOrCopyFile((disk / "src.dat").c_str(), (shm / "dst.dat").c_str()), 1);
    EXPECT_FALSE(Exists(disk / "src.dat"));
    EXPECT_EQ(ReadFile(shm / "dst.dat"), content);
}

TEST(kernel_MoveOrCopyFile, OntoExistingTarget) {
    TempDir dir;
    // Renamed over the old target, and copied over it when the rename is refused.
    for (bool refuse : {false, true}) {
        ASSERT_TRUE(WriteFile(dir / "src", "new"));
        ASSERT_TRUE(WriteFile(dir / "dst", "old and longer"));
        std::optional<RenameRefused> guard;
        if (refuse)
            guard.emplace();
        EXPECT_EQ(MoveOrCopyFile((dir / "src").c_str(), (dir / "dst").c_str()), 1);
        EXPECT_FALSE(Exists(dir / "src"));
        EXPECT_EQ(ReadFile(dir / "dst"), "new");
    }
}

TEST(kernel_MoveOrCopyFile, FailedCopyKeepsSource) {
    TempDir dir;
    RenameRefused guard;
    ASSERT_TRUE(WriteFile(dir / "src", std::string(50000, 's')));
    // A target that cannot be created.
    EXPECT_EQ(MoveOrCopyFile((dir / "src").c_str(), (dir / "no/such/dir/dst").c_str()), 0);
    // A target whose writes fail: a device is neither kept as a partial copy nor removed.
    EXPECT_EQ(MoveOrCopyFile((dir / "src").c_str(), "/dev/full"), 0);
    EXPECT_TRUE(Exists("/dev/full"));
    // A missing source.
    EXPECT_EQ(MoveOrCopyFile((dir / "none").c_str(), (dir / "dst").c_str()), 0);
    EXPECT_FALSE(Exists(dir / "dst"));
    EXPECT_EQ(ReadFile(dir / "src"), std::string(50000, 's'));
}

// Runs in a child under a file-size limit, so that the copy fails part way into a regular file.
[[noreturn]] void CopyUnderSizeLimit(const std::string& src, const std::string& dst) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim;
    lim.rlim_cur = lim.rlim_max = 100000;
    setrlimit(RLIMIT_FSIZE, &lim);
    SetRenameFunctionForTest(RefuseRename);
    const int r = MoveOrCopyFile(src.c_str(), dst.c_str());
    const bool ok = r == 0 && !Exists(dst) && ReadFile(src).size() == 300000;
    std::exit(ok ? 7 : 8);
}

TEST(kernel_MoveOrCopyFileDeathTest, CopyCutShortRemovesPartialTarget) {
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "src", std::string(300000, 's')));
    EXPECT_EXIT(CopyUnderSizeLimit(dir / "src", dir / "dst"), testing::ExitedWithCode(7), "");
}

TEST(kernel_FileHelpers, SizesAndCopies) {
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir / "a", "hello world"));
    EXPECT_EQ(GetFileSize((dir / "a").c_str()), 11);
    EXPECT_EQ(GetFileSize((dir / "missing").c_str()), -1);
    EXPECT_EQ(CanOpenFile((dir / "a").c_str()), 1);
    EXPECT_EQ(CanOpenFile((dir / "missing").c_str()), 0);

    FILE* from = std::fopen((dir / "a").c_str(), "rb");
    std::fseek(from, 3, SEEK_SET);
    EXPECT_EQ(GetStreamLength(from), 11);
    EXPECT_EQ(std::ftell(from), 3);  // the position is kept

    std::string big(10000, 'b');
    big[9999] = 'e';
    ASSERT_TRUE(WriteFile(dir / "big", big));
    FILE* bigIn = std::fopen((dir / "big").c_str(), "rb");
    FILE* to = std::fopen((dir / "copy").c_str(), "w+b");
    EXPECT_EQ(CopyStreamBytes(to, bigIn, -1), 1);
    EXPECT_EQ(std::ftell(to), 0);
    EXPECT_EQ(std::ftell(bigIn), 0);
    EXPECT_EQ(CopyStreamBytes(to, from, 20), 0);  // more than there is
    std::fclose(to);
    std::fclose(bigIn);
    std::fclose(from);
    EXPECT_EQ(ReadFile(dir / "copy").substr(0, 10000), big);
}

// The lines of a text file are the ones its text stream reads: CR LF, a lone CR and LF each
// end a line, a last line without its end counts, wherever the file's blocks fall.
TEST(kernel_FileHelpers, TextLinesAsTheTextStreamReadsThem) {
    const std::string longLine(16383, 'x');
    const std::vector<std::string> contents = {
        "",
        "a",
        "a\r\nb\r\n",
        "a\rb\nc\r\n\r\nd",
        "\r\r\n\n\r",
        "[S]\r\nk=v\r",
        std::string("nul\0inside\r\n", 12),
        longLine + "\r\nafter",  // the CR last in a block, its LF first in the next
        longLine + "\rafter",    // a lone CR last in a block
        longLine + "\r",         // a CR that ends the file on a block's edge
        longLine + "x\nafter" + std::string(20000, 'y') + "\r\n",
    };
    TempDir dir;
    for (const std::string& text : contents) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
        ASSERT_TRUE(WriteFile(dir / "t.txt", text));
        std::vector<std::string> expected;
        {
            KTextFile f;
            ASSERT_TRUE(f.Open((dir / "t.txt").c_str(), KVios::in));
            std::string line;
            bool pending = false;
            for (int c; (c = f.GetChar()) != -1;) {
                if (c == '\n') {
                    expected.push_back(line);
                    line.clear();
                    pending = false;
                } else {
                    line += static_cast<char>(c);
                    pending = true;
                }
            }
            if (pending)
                expected.push_back(line);
        }
        std::vector<std::string> lines{"left from before"};
        bool exists = false;
        EXPECT_EQ(ReadTextLines((dir / "t.txt").c_str(), &lines, &exists), 1);
        EXPECT_TRUE(exists);
        EXPECT_EQ(lines, expected);
    }
    std::vector<std::string> lines{"left"};
    bool exists = true;
    EXPECT_EQ(ReadTextLines((dir / "missing").c_str(), &lines, &exists), 0);
    EXPECT_FALSE(exists);
    EXPECT_TRUE(lines.empty());
}

// Sparse files past the 32-bit limits: lengths and positions keep their 64 bits, so a 4 GiB
// file does not read as empty nor a 5 GiB one as 1 GiB.
TEST(kernel_FileHelpers, LengthsAndPositionsPast32Bits) {
    constexpr int64_t kGiB = int64_t{1} << 30;
    for (const int64_t size : {2 * kGiB + 1, 4 * kGiB, 5 * kGiB}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const std::string path = dir / "sparse";
        {
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(ftruncate(fileno(f), size), 0);
            std::fclose(f);
        }
        EXPECT_EQ(GetFileSize(path.c_str()), size);
        KFile file(path.c_str(), KVios::inandout | KVios::nocreate);
        ASSERT_TRUE(file.good());
        EXPECT_EQ(GetStreamLength(file.GetFile()), size);
        file.Seek(0, SEEK_END);
        EXPECT_EQ(file.Tell(), size);
        // The last bytes are reached by position and read back there.
        file.Seek(size - 3, SEEK_SET);
        ASSERT_EQ(file.Write("end", 3), 1);
        file.Seek(-3, SEEK_CUR);
        char back[3] = {};
        ASSERT_EQ(file.Read(back, 3), 1);
        EXPECT_EQ(std::string(back, 3), "end");
        EXPECT_EQ(file.Tell(), size);
        EXPECT_EQ(GetStreamLength(file.GetFile()), size);
    }
}

TEST(kernel_Directory, Helpers) {
    KDirectory d{"C:\\TAX\\"};
    EXPECT_EQ(AppendDirectoryName(&d, "CLIENTS\\"), 1);
    EXPECT_EQ(d.path, "C:\\TAX\\\\CLIENTS");  // one trailing '\' dropped, the text kept as given

    KDirectory cwd;
    KSetCurrentDirectory(KDirectory{"D:\\WORK"});
    struct Case {
        const char* path;
        const char* expect;
    } cases[] = {
        {"\\DATA", "\\DATA"},
        {"C:DATA", "C:DATA"},
        {"/srv/tax", "/srv/tax"},
        {"DATA", "D:\\WORK\\DATA"},
        {"..\\DATA", "D:\\WORK\\..\\DATA"},
    };
    for (const auto& c : cases) {
        KDirectory out;
        EXPECT_EQ(PathToDirectory(&out, c.path), 1);
        EXPECT_EQ(out.path, c.expect);
    }
    KDirectory out;
    EXPECT_EQ(PathToDirectory(&out, ""), 0);

    KString path;
    KFileSpec fileSpec{{"C:\\FMTS"}, ".fmt", "DEFAULT.FMT"};
    FileSpecToPath(path, &fileSpec);
    EXPECT_EQ(path, "C:\\FMTS\\DEFAULT.FMT");
    fileSpec.dir.path = "C:\\";
    FileSpecToPath(path, &fileSpec);
    EXPECT_EQ(path, "C:\\DEFAULT.FMT");
    KSetCurrentDirectory(KDirectory{std::filesystem::current_path().string()});
}

}  // namespace
