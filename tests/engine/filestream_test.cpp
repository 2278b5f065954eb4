// FileStream and TempFileStream.
#include "engine/filestream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/tempname.h"
#include "testsupport.h"

namespace engine {
namespace {

TEST(engine_FileStream, OpenModes) {
    test::TempDir dir;
    FileStream s;
    EXPECT_EQ(s.Open((dir / "missing").c_str(), 0), 0);
    EXPECT_FALSE(s.IsOpen());
    ASSERT_EQ(s.Open((dir / "new").c_str(), kOpenCreate), 1);
    s.Write("0123456789", 10);
    EXPECT_EQ(s.Close(), 0);
    EXPECT_FALSE(s.IsOpen());
    ASSERT_EQ(s.Open((dir / "new").c_str(), kOpenCreate), 1) << "create empties the file";
    EXPECT_EQ(s.GetLength(), 0);
    s.Close();

    // Every other flag opens for reading only: a read-only file opens, and nothing is written.
    test::WriteFile(dir / "ro", test::Text("last year"));
    chmod((dir / "ro").c_str(), 0444);
    for (uint16_t flags : {uint16_t{0}, kOpenLibrary}) {
        FileStream r;
        ASSERT_EQ(r.Open((dir / "ro").c_str(), flags), 1);
        r.Write("X", 1);
        EXPECT_TRUE(r.HasWriteError());
    }
    EXPECT_EQ(test::ReadFile(dir / "ro"), test::Text("last year"));
}

TEST(engine_FileStream, PositionsAndLength) {
    test::TempDir dir;
    test::WriteFile(dir / "f", test::Text("0123456789"));
    FileStream s;
    ASSERT_EQ(s.Open((dir / "f").c_str(), 0), 1);
    EXPECT_EQ(s.Seek(3, kSeekBegin), 3);
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(s.Tell(), 3) << "GetLength leaves the position";
    EXPECT_EQ(s.Seek(-4, kSeekEnd), 6);
    char b[8] = {};
    EXPECT_EQ(s.Read(b, 8), 4u);
    EXPECT_STREQ(b, "6789");
    EXPECT_EQ(s.Seek(-2, kSeekCurrent), 8);
    EXPECT_EQ(s.SeekToBegin(), 0);
    EXPECT_EQ(s.SeekToEnd(), 10);
    EXPECT_EQ(s.Read(b, 1), 0u);
}

TEST(engine_FileStream, ReadAndWriteInTurnAndTruncateKeepsTheLength) {
    test::TempDir dir;
    FileStream s;
    ASSERT_EQ(s.Open((dir / "f").c_str(), kOpenCreate), 1);
    s.Write("abcdef", 6);
    s.Seek(1, kSeekBegin);
    char c;
    ASSERT_EQ(s.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'b');
    s.Write("X", 1);  // straight after a read
    ASSERT_EQ(s.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'd');
    s.Truncate(2);
    EXPECT_EQ(s.Tell(), 2);
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_FALSE(s.HasWriteError());
    s.Close();
    EXPECT_EQ(test::ReadFile(dir / "f"), test::Text("abXdef"));
}

TEST(engine_FileStream, RemoveAndRenameByName) {
    test::TempDir dir;
    test::WriteFile(dir / "A.DAT", test::Text("a"));
    FileStream s;
    EXPECT_EQ(s.Rename((dir / "a.dat").c_str(), (dir / "B.DAT").c_str()), 1)
        << "names without case";
    EXPECT_TRUE(std::filesystem::exists(dir / "B.DAT"));
    EXPECT_EQ(s.Remove((dir / "B.DAT").c_str()), 1);
    EXPECT_EQ(s.Remove((dir / "B.DAT").c_str()), 0);
}

TEST(engine_TempFileStream, DeletesOnlyWhenAsked) {
    test::TempDir dir;
    SetTempNameDirectory(dir.path().c_str());
    std::string kept, deleted;
    {
        TempFileStream keep(0);
        TempFileStream drop(1);
        ASSERT_TRUE(keep.IsOpen() && drop.IsOpen());
        keep.Write("k", 1);
        drop.Write("d", 1);
        kept = keep.GetName().str();
        deleted = drop.GetName().str();
        drop.Close();  // closed early: still deleted at the end
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(test::ReadFile(kept), test::Text("k"));
    EXPECT_FALSE(std::filesystem::exists(deleted));
}

}  // namespace
}  // namespace engine
