// Archives of named imploded members: the layout written, extraction, and the names and
// damages extraction must refuse.

#include "efile/core/archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "compress_test_support.h"
#include "efile/core/compress.h"
#include "platform/dcl/dcl.h"
#include "tests/support/workdir.h"

using compresstest::Bytes;
using compresstest::ReadBytes;
using compresstest::TempDir;
using compresstest::WriteBytes;

namespace {

// Builds archives of imploded files, extracts them again, and feeds the extractor damaged or
// hostile input. An entry is a length byte, the name, a four-byte size and the compressed data; a
// zero byte where the next length would stand ends the archive. Tests either let BuildArchive
// write the file or put the bytes together with AppendEntry, which allows layouts that
// BuildArchive would not produce. The compression buffer must exist before anything is imploded or
// extracted, so the fixture allocates it for each test. Counting the files in the output folder
// shows whether a refused archive left something behind.
size_t CountFiles(const std::string& dir) {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

// One entry as BuildArchive lays it out.
void AppendEntry(Bytes& archive, const std::string& name, const Bytes& data) {
    // The length has a single byte, so a name can have at most 255 characters, and an empty one
    // would read as the terminator.
    archive.push_back(static_cast<uint8_t>(name.size()));
    archive.insert(archive.end(), name.begin(), name.end());
    const uint32_t n = static_cast<uint32_t>(data.size());
    // The size is written with its low byte first: 300 bytes of data give 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        archive.push_back(static_cast<uint8_t>(n >> (8 * i)));
    archive.insert(archive.end(), data.begin(), data.end());
}

class efile_Archive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        // Imploding and extracting need this buffer. TearDown frees it, and GoogleTest runs
        // TearDown even when an ASSERT in SetUp has failed.
        ASSERT_EQ(AllocCompressBuffer(), 1);
        std::filesystem::create_directory(dir_ / "out");
    }
    void TearDown() override { FreeCompressBuffer(); }

    // The compressed form of a file, as the wrappers write it.
    Bytes Imploded(const std::string& path) {
        // The same temporary file is used for every call, so the bytes are read back and returned
        // before the next call overwrites them.
        EXPECT_EQ(ImplodeFile(path.c_str(), (dir_ / "tmp.imp").c_str()), kCompressOk);
        return ReadBytes(dir_ / "tmp.imp");
    }
    int Extract(const Bytes& archive) {
        // The archive stays on disk as test.arc until the next call, and one test below uses it
        // again after its loop.
        WriteBytes(dir_ / "test.arc", archive);
        return ExtractArchiveInto((dir_ / "test.arc").c_str(), out());
    }
    std::string out() const { return dir_ / "out"; }

    TempDir dir_;
};

TEST_F(efile_Archive, EmptyListIsTheTerminatorAlone) {
    ASSERT_EQ(BuildArchive(tk::StringList(), (dir_ / "empty.arc").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir_ / "empty.arc"), (Bytes{0}));
    EXPECT_EQ(ExtractArchiveInto((dir_ / "empty.arc").c_str(), out()), 0);
    EXPECT_EQ(CountFiles(out()), 0u);
}

TEST_F(efile_Archive, WritesNamesSizesAndDataInListOrder) {
    const Bytes first = compresstest::SampleText(30000, 1);
    const Bytes second = compresstest::SampleText(7, 2);
    std::filesystem::create_directory(dir_ / "src");
    WriteBytes(dir_ / "src/A.TXT", first);
    WriteBytes(dir_ / "src/client.t95", second);
    tk::StringList list;
    list.Add(dir_ / "src/A.TXT");
    list.Add(dir_ / "src/client.t95");
    ASSERT_EQ(BuildArchive(list, (dir_ / "two.arc").c_str()), 0);

    Bytes expected;
    // The expected name has no folder: src/A.TXT is stored as A.TXT, so extraction puts it
    // straight into the target folder.
    AppendEntry(expected, "A.TXT", Imploded(dir_ / "src/A.TXT"));  // name length 5
    AppendEntry(expected, "client.t95", Imploded(dir_ / "src/client.t95"));
    expected.push_back(0);
    EXPECT_TRUE(ReadBytes(dir_ / "two.arc") == expected);

    ASSERT_EQ(ExtractArchiveInto((dir_ / "two.arc").c_str(), out()), 0);
    EXPECT_TRUE(ReadBytes(out() + "/A.TXT") == first);
    EXPECT_TRUE(ReadBytes(out() + "/client.t95") == second);
}

TEST_F(efile_Archive, ExtractsIntoTheCurrentDirectoryAndOverwrites) {
    WriteBytes(dir_ / "NOTE.TXT", compresstest::SampleText(500, 3));
    Bytes archive;
    AppendEntry(archive, "NOTE.TXT", Imploded(dir_ / "NOTE.TXT"));
    archive.push_back(0);
    WriteBytes(dir_ / "note.arc", archive);
    // An older file with the same name and only three bytes is there first, so the comparison
    // below shows that its content was replaced.
    WriteBytes(out() + "/NOTE.TXT", {'o', 'l', 'd'});
    int result = -1;
    {
        // ExtractArchive takes no target folder, so the current directory is changed for this one
        // call. The guard puts it back at the end of the block, before the checks.
        testsupport::CwdGuard cwd(out());
        result = ExtractArchive((dir_ / "note.arc").c_str());
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ReadBytes(out() + "/NOTE.TXT") == ReadBytes(dir_ / "NOTE.TXT"));
}

TEST_F(efile_Archive, MissingTerminatorExtractsEverythingThenGivesFour) {
    WriteBytes(dir_ / "a", compresstest::SampleText(1000, 4));
    Bytes archive;
    AppendEntry(archive, "A1", Imploded(dir_ / "a"));
    AppendEntry(archive, "A2", Imploded(dir_ / "a"));
    // Both entries are complete, but the file ends where a length or the zero byte should follow.
    // The result is 4, and the files already extracted stay.
    EXPECT_EQ(Extract(archive), 4);
    EXPECT_TRUE(ReadBytes(out() + "/A1") == ReadBytes(dir_ / "a"));
    EXPECT_TRUE(ReadBytes(out() + "/A2") == ReadBytes(dir_ / "a"));
}

// The codec reads ahead, so each next entry is found through the recorded size: bytes after
// the end code inside an entry are passed over.
TEST_F(efile_Archive, NextEntryStartsWhereTheSizeSays) {
    WriteBytes(dir_ / "a", compresstest::SampleText(3000, 5));
    WriteBytes(dir_ / "b", compresstest::SampleText(200, 6));
    Bytes padded = Imploded(dir_ / "a");
    // AppendEntry takes the size from the padded data, so the 40 extra bytes belong to the
    // recorded size. A reader that went on from the end code would take 0xA5 for the length of the
    // next name.
    padded.insert(padded.end(), 40, 0xA5);
    Bytes archive;
    AppendEntry(archive, "FIRST", padded);
    AppendEntry(archive, "SECOND", Imploded(dir_ / "b"));
    archive.push_back(0);
    EXPECT_EQ(Extract(archive), 0);
    EXPECT_TRUE(ReadBytes(out() + "/FIRST") == ReadBytes(dir_ / "a"));
    EXPECT_TRUE(ReadBytes(out() + "/SECOND") == ReadBytes(dir_ / "b"));
}

TEST_F(efile_Archive, RefusesNamesOutsideTheTargetFolder) {
    WriteBytes(dir_ / "a", {'x'});
    const Bytes data = Imploded(dir_ / "a");
    // The names cover both kinds of slash, a drive prefix, an absolute path, the two dot names and
    // control characters. The explicit length 3 is needed to keep the zero byte inside A\0B;
    // without it the string would end after A.
    const std::string names[] = {"..",          ".",        "../ESCAPE", "..\\ESCAPE",
                                 "/tmp/ESCAPE", "C:ESCAPE", "sub/FILE",  std::string("A\0B", 3),
                                 "TAB\tNAME"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Bytes archive;
        AppendEntry(archive, name, data);
        archive.push_back(0);
        // The data and the terminator are sound, so only the name can cause the 4.
        EXPECT_EQ(Extract(archive), 4);
        EXPECT_EQ(CountFiles(out()), 0u);
    }
    // The output folder lies directly in this one, so a name that climbed one level would have
    // left its file here.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ESCAPE"));
    EXPECT_TRUE(IsSafeMemberName("A.TXT"));
    // Leading dots alone are no reason to refuse a name; "..A" is an ordinary file name.
    EXPECT_TRUE(IsSafeMemberName("..A"));
}

TEST_F(efile_Archive, DamagedArchivesFail) {
    WriteBytes(dir_ / "a", compresstest::SampleText(4000, 7));
    const Bytes data = Imploded(dir_ / "a");
    Bytes good;
    AppendEntry(good, "GOOD", data);
    good.push_back(0);
    // The undamaged archive must extract first, so that the failures below can be put down to the
    // damage done to its copies.
    ASSERT_EQ(Extract(good), 0);

    struct Case {
        const char* what;
        Bytes archive;
        int result;
    };
    // The cut keeps the length byte, the four letters of GOOD, the four size bytes and 100 bytes
    // of data. The entry's head is whole and the codec runs out of input.
    Bytes cutData(good.begin(), good.begin() + 1 + 4 + 4 + 100);
    Bytes badHeader = good;
    // Offset 9 is the first byte of the compressed data, where the codec expects its literal mode.
    badHeader[1 + 4 + 4] = 7;  // literal mode 7
    // Damage to the archive's own layout gives 4, while damage inside the compressed data comes
    // back as the codec's own code. Callers have to expect both kinds of result.
    const std::vector<Case> cases = {
        {"nothing at all", {}, 4},
        {"name cut", {5, 'A', 'B'}, 4},
        {"size cut", {1, 'A', 9, 0}, 4},
        {"data cut", cutData, dcl::kUnexpectedEnd},
        {"unknown header", badHeader, dcl::kInvalidMode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Extract(c.archive), c.result);
    }
    EXPECT_EQ(ExtractArchiveInto((dir_ / "missing.arc").c_str(), out()), 4);
    // test.arc still holds the last case, the one with the unknown header. The 4 here belongs to
    // the missing folder.
    EXPECT_EQ(ExtractArchiveInto((dir_ / "test.arc").c_str(), dir_ / "no/such/folder"), 4);
}

TEST_F(efile_Archive, BuildFailuresGiveFourAndKeepWhatWasWritten) {
    WriteBytes(dir_ / "a", compresstest::SampleText(100, 8));
    tk::StringList list;
    list.Add(dir_ / "a");
    list.Add(dir_ / "missing");
    EXPECT_EQ(BuildArchive(list, (dir_ / "x.arc").c_str()), 4);
    // The first file was stored before the missing one was reached, and its entry remains: length
    // 1, then the name a. A failed build therefore leaves a file behind, without making it a
    // complete archive.
    const Bytes partial = ReadBytes(dir_ / "x.arc");
    ASSERT_GT(partial.size(), 2u);
    EXPECT_EQ(partial[0], 1);
    EXPECT_EQ(partial[1], 'a');

    tk::StringList folder;
    folder.Add(dir_.path() + "/");  // no file name to store
    EXPECT_EQ(BuildArchive(folder, (dir_ / "y.arc").c_str()), 4);
    tk::StringList longName;
    // 300 characters are more than the length byte can express.
    longName.Add(std::string(300, 'n'));
    EXPECT_EQ(BuildArchive(longName, (dir_ / "z.arc").c_str()), 4);
    EXPECT_EQ(BuildArchive(tk::StringList(), (dir_ / "no/such/folder/a.arc").c_str()), 4);
    // The list also holds a missing file, which gave 4 above. Here the write error of the first
    // file comes earlier, and the codec's code is passed on.
    EXPECT_EQ(BuildArchive(list, "/dev/full"), dcl::kWriteError);
}

}  // namespace
