// The compression calls: the program-wide work buffer, the eight wrappers between paths and
// open streams, and the failures they must report.

#include "efile/core/compress.h"

#include <gtest/gtest.h>

#include "compress_test_support.h"
#include "platform/dcl/dcl.h"
#include "platform/dos/dospath.h"

using compresstest::Bytes;
using compresstest::ReadBytes;
using compresstest::TempDir;
using compresstest::WriteBytes;

namespace {

class efile_Compress : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_EQ(AllocCompressBuffer(), 1);
    }
    void TearDown() override { FreeCompressBuffer(); }
    TempDir dir_;
};

TEST_F(efile_Compress, WorkBufferIsNeeded) {
    WriteBytes(dir_ / "in", {1, 2, 3});
    FreeCompressBuffer();
    EXPECT_EQ(ImplodeFile((dir_ / "in").c_str(), (dir_ / "out").c_str()), dcl::kNoMemory);
    FreeCompressBuffer();  // freeing twice is harmless
    ASSERT_EQ(AllocCompressBuffer(), 1);
    ASSERT_EQ(AllocCompressBuffer(), 1);  // a second allocation keeps the first
    EXPECT_EQ(ImplodeFile((dir_ / "in").c_str(), (dir_ / "out").c_str()), kCompressOk);
}

// Every wrapper, each direction through paths and streams; the stream wrappers leave a stream
// passed in open where the last byte went.
TEST_F(efile_Compress, WrappersRoundTripBetweenPathsAndStreams) {
    const Bytes text = compresstest::SampleText(150000, 1);
    WriteBytes(dir_ / "source.txt", text);
    const std::string src = dir_ / "source.txt";

    ASSERT_EQ(ImplodeFile(src.c_str(), (dir_ / "a.imp").c_str()), kCompressOk);
    const Bytes packed = ReadBytes(dir_ / "a.imp");
    ASSERT_GT(packed.size(), 4u);
    EXPECT_LT(packed.size(), text.size() / 3);
    EXPECT_EQ(packed[0], 0);  // binary literals
    EXPECT_EQ(packed[1], 6);  // 4096-byte dictionary
    ASSERT_EQ(ExplodeFile((dir_ / "a.imp").c_str(), (dir_ / "a.txt").c_str()), kCompressOk);
    EXPECT_TRUE(ReadBytes(dir_ / "a.txt") == text);

    // Into a stream after a header of the caller's, as the ESP file is written.
    FILE* esp = std::fopen((dir_ / "b.esp").c_str(), "wb+");
    ASSERT_NE(esp, nullptr);
    std::fputs("HEADER LINE\r\n", esp);
    ASSERT_EQ(ImplodeFileToStream(src.c_str(), esp), kCompressOk);
    EXPECT_EQ(std::ftell(esp), static_cast<long>(13 + packed.size()));
    // Out of the stream from after the header, as the news window reads a message.
    ASSERT_EQ(std::fseek(esp, 13, SEEK_SET), 0);
    ASSERT_EQ(ExplodeStreamToFile(esp, (dir_ / "b.txt").c_str()), kCompressOk);
    std::fclose(esp);
    EXPECT_TRUE(ReadBytes(dir_ / "b.txt") == text);

    FILE* in = std::fopen(src.c_str(), "rb");
    ASSERT_EQ(ImplodeStreamToFile(in, (dir_ / "c.imp").c_str()), kCompressOk);
    EXPECT_EQ(std::ftell(in), static_cast<long>(text.size()));
    std::fclose(in);
    EXPECT_TRUE(ReadBytes(dir_ / "c.imp") == packed);
    FILE* out = std::fopen((dir_ / "c.txt").c_str(), "wb");
    ASSERT_EQ(ExplodeFileToStream((dir_ / "c.imp").c_str(), out), kCompressOk);
    std::fclose(out);
    EXPECT_TRUE(ReadBytes(dir_ / "c.txt") == text);
}

TEST_F(efile_Compress, EmptyFileGivesTheEndCodeAndBack) {
    WriteBytes(dir_ / "empty", {});
    ASSERT_EQ(ImplodeFile((dir_ / "empty").c_str(), (dir_ / "empty.imp").c_str()), kCompressOk);
    EXPECT_EQ(ReadBytes(dir_ / "empty.imp"), (Bytes{0x00, 0x06, 0x01, 0xFF}));
    ASSERT_EQ(ExplodeFile((dir_ / "empty.imp").c_str(), (dir_ / "back").c_str()), kCompressOk);
    EXPECT_TRUE(ReadBytes(dir_ / "back").empty());
}

TEST_F(efile_Compress, PathsGoThroughTheDosLayer) {
    dos::SetDriveMap("X=" + dir_.path());
    WriteBytes(dir_ / "client.txt", compresstest::SampleText(5000, 2));
    EXPECT_EQ(ImplodeFile("X:\\CLIENT.TXT", "X:\\Client.Imp"), kCompressOk);
    EXPECT_EQ(ExplodeFile("x:\\client.imp", "X:\\BACK.TXT"), kCompressOk);
    dos::ResetDriveMap();
    EXPECT_TRUE(ReadBytes(dir_ / "BACK.TXT") == ReadBytes(dir_ / "client.txt"));
}

TEST_F(efile_Compress, FilesThatCannotBeOpenedGiveFour) {
    WriteBytes(dir_ / "in", {1, 2, 3});
    const std::string missing = dir_ / "missing";
    const std::string noFolder = dir_ / "no/such/folder";
    EXPECT_EQ(ImplodeFile(missing.c_str(), (dir_ / "x").c_str()), kCompressCannotOpen);
    EXPECT_EQ(ImplodeFile((dir_ / "in").c_str(), noFolder.c_str()), kCompressCannotOpen);
    EXPECT_EQ(ExplodeFile(missing.c_str(), (dir_ / "x").c_str()), kCompressCannotOpen);
    EXPECT_EQ(ImplodeFileToStream(missing.c_str(), stdout), kCompressCannotOpen);
    EXPECT_EQ(ExplodeStreamToFile(stdin, noFolder.c_str()), kCompressCannotOpen);
    EXPECT_EQ(ImplodeStream(nullptr, stdout), kCompressCannotOpen);
    EXPECT_EQ(ImplodeFile(nullptr, (dir_ / "x").c_str()), kCompressCannotOpen);
}

// A full disk and an unreadable source fail the call instead of leaving a short result that
// looks complete.
TEST_F(efile_Compress, WriteAndReadErrorsFailTheCall) {
    WriteBytes(dir_ / "in", compresstest::SampleText(100000, 3));
    ASSERT_EQ(ImplodeFile((dir_ / "in").c_str(), (dir_ / "in.imp").c_str()), kCompressOk);

    EXPECT_EQ(ImplodeFile((dir_ / "in").c_str(), "/dev/full"), dcl::kWriteError);
    EXPECT_EQ(ExplodeFile((dir_ / "in.imp").c_str(), "/dev/full"), dcl::kWriteError);
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(ImplodeFileToStream((dir_ / "in").c_str(), full), dcl::kWriteError);
    std::fclose(full);
    // Even a tiny result that only reaches the disk when the stream is flushed.
    WriteBytes(dir_ / "small", {'a'});
    full = std::fopen("/dev/full", "wb");
    EXPECT_EQ(ImplodeFileToStream((dir_ / "small").c_str(), full), dcl::kWriteError);
    std::fclose(full);

    // A folder opens for reading but cannot be read.
    EXPECT_EQ(ImplodeFile(dir_.path().c_str(), (dir_ / "x").c_str()), dcl::kReadError);
    EXPECT_EQ(ExplodeFile(dir_.path().c_str(), (dir_ / "x").c_str()), dcl::kReadError);
}

TEST_F(efile_Compress, DamagedDataGivesTheCodecsResult) {
    const Bytes text = compresstest::SampleText(20000, 4);
    WriteBytes(dir_ / "in", text);
    ASSERT_EQ(ImplodeFile((dir_ / "in").c_str(), (dir_ / "in.imp").c_str()), kCompressOk);
    Bytes packed = ReadBytes(dir_ / "in.imp");
    packed.resize(packed.size() - 3);
    WriteBytes(dir_ / "cut.imp", packed);
    EXPECT_EQ(ExplodeFile((dir_ / "cut.imp").c_str(), (dir_ / "out").c_str()), dcl::kUnexpectedEnd);
    // What was expanded is left for the caller, and it is the true beginning of the data.
    const Bytes part = ReadBytes(dir_ / "out");
    EXPECT_LT(part.size(), text.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), text.begin()));
    WriteBytes(dir_ / "plain.txt", text);
    EXPECT_EQ(ExplodeFile((dir_ / "plain.txt").c_str(), (dir_ / "out").c_str()), dcl::kInvalidMode);
}

}  // namespace
