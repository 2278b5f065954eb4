// EngineString and the temporary names.
#include "engine/enginestring.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/edition.h"
#include "engine/filestream.h"
#include "engine/tempname.h"
#include "testsupport.h"

namespace engine {
namespace {

TEST(engine_EngineString, Members) {
    EngineString s("TORCBA.dat");
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s.GetAt(2), 'R');
    EXPECT_EQ(s.GetAt(10), '\0');
    EXPECT_EQ(s.Find('.'), 6);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(EngineString("a.b.c").ReverseFind('.'), 3);
    EXPECT_EQ(s.Left(6), "TORCBA");
    EXPECT_EQ(s.Left(60), "TORCBA.dat");
    EXPECT_EQ(s.Right(3), "dat");
    EXPECT_EQ(s.Right(30), "TORCBA.dat");
    EXPECT_EQ(s.Mid(2, 4), "RCBA");
    EXPECT_EQ(s.Mid(7), "dat");
    EXPECT_EQ(s.Mid(8, 10), "at");
    EXPECT_EQ(s.Mid(20, 2), "");
    EXPECT_EQ(s.Mid(-3, 2), "TO");
    EXPECT_EQ(EngineString("abcdef", 3), "abc");
    EXPECT_EQ(EngineString("ab", 5), "ab");
    EngineString u("Mixed Case 1");
    u.MakeUpper();
    EXPECT_EQ(u, "MIXED CASE 1");
    u.MakeLower();
    EXPECT_EQ(u, "mixed case 1");
    EngineString c("QB");
    c += '1';
    c += "D";
    c += EngineString(".RES");
    EXPECT_EQ(c, "QB1D.RES");
    EXPECT_EQ(EngineString("ab") + EngineString("cd"), "abcd");
    EXPECT_LT(EngineString("abc").Compare("abd"), 0);
    EXPECT_EQ(EngineString("abc").Compare("abc"), 0);
    EXPECT_GT(EngineString("abc").Compare("ab"), 0);
    EngineString g("abcdef");
    g.GetBufferSetLength(3);
    EXPECT_EQ(g, "abc");
    g.Empty();
    EXPECT_TRUE(g.IsEmpty());
}

TEST(engine_MakeTempName, TakesTheFirstFreeNameExclusively) {
    test::TempDir dir;
    SetTempNameDirectory(dir.path().c_str());
    test::WriteFile(dir / "QB000000.000", {1, 2, 3});
    EngineString name;
    ASSERT_EQ(MakeTempName(nullptr, nullptr, name), 1);
    EXPECT_EQ(std::string(name), dir / "QB000001.000");
    EXPECT_TRUE(std::filesystem::exists(std::string(name))) << "the file is created with its name";
    struct stat st;
    ASSERT_EQ(stat(name, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(test::ReadFile(dir / "QB000000.000"), (test::Bytes{1, 2, 3}))
        << "an existing file is left alone";
    EngineString next;
    ASSERT_EQ(MakeTempName("ignored", "ignored", next), 1);
    EXPECT_EQ(std::string(next), dir / "QB000002.000");
}

TEST(engine_MakeTempName, NeverWritesThroughALinkPlantedUnderTheName) {
    test::TempDir dir;
    SetTempNameDirectory(dir.path().c_str());
    test::WriteFile(dir / "victim", {7});
    ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "QB000000.000").c_str()), 0);
    {
        TempFileStream stream(1);
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(std::string(stream.GetName()), dir / "QB000001.000");
        stream.Write("data", 4);
    }
    EXPECT_EQ(test::ReadFile(dir / "victim"), test::Bytes{7});
    EXPECT_FALSE(std::filesystem::exists(dir / "QB000001.000")) << "deleted with its stream";
}

TEST(engine_MakeTempName, FailsInADirectoryThatCannotBeWritten) {
    test::TempDir dir;
    SetTempNameDirectory((dir / "missing").c_str());
    EngineString name;
    EXPECT_EQ(MakeTempName(nullptr, nullptr, name), 0);
    TempFileStream stream(1);
    EXPECT_FALSE(stream.IsOpen());
}

TEST(engine_MakeTempName, FollowsTheEditionCode) {
    test::TempDir dir;
    SetTempNameDirectory(dir.path().c_str());
    OverrideStringResource(kStringEditionCode, "QA");
    EngineString name;
    ASSERT_EQ(MakeTempName(nullptr, nullptr, name), 1);
    EXPECT_EQ(std::string(name), dir / "QA000000.000");
}

}  // namespace
}  // namespace engine
