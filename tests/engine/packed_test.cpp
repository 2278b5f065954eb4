// The packed run code and chunked sections, against hand-written golden runs.
#include "engine/packed.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/enginedims.h"
#include "engine/streamholder.h"
#include "testsupport.h"

namespace engine {
namespace {

using test::Bytes;
using test::GoldenBlock;

// Decodes a whole file holding one run.
int Decode(const test::TempDir& dir, const Bytes& run, uint32_t outputSize, Bytes& out) {
    test::WriteFile(dir / "run", run);
    FileStream stream;
    EXPECT_EQ(stream.Open((dir / "run").c_str(), 0), 1);
    PackState state;
    out.assign(outputSize, 0xEE);
    const int result =
        PackUnpacker(out.data(), outputSize, static_cast<uint32_t>(run.size()), stream, state);
    out.resize(state.Decoded());
    return result;
}

TEST(engine_PackUnpacker, GoldenRuns) {
    test::TempDir dir;
    for (const char* name : {"example", "empty-counts", "literal"}) {
        const Bytes run = GoldenBlock("packed.golden", std::string(name) + "-run");
        const Bytes raw = GoldenBlock("packed.golden", std::string(name) + "-raw");
        ASSERT_FALSE(run.empty()) << name;
        Bytes out;
        EXPECT_EQ(Decode(dir, run, 1000, out), kUnpackOk) << name;
        EXPECT_EQ(out, raw) << name;
    }
}

TEST(engine_PackUnpacker, GoldenErrors) {
    test::TempDir dir;
    const struct {
        const char* block;
        int result;
    } rows[] = {
        {"bad-code-low-run", kUnpackBadCode},  {"bad-code-high-run", kUnpackBadCode},
        {"cut-code-run", kUnpackBadCode},      {"cut-literal-run", kUnpackBadCode},
        {"wrong-signature-run", kUnpackShort},
    };
    for (const auto& row : rows) {
        Bytes out;
        EXPECT_EQ(Decode(dir, GoldenBlock("packed.golden", row.block), 100, out), row.result)
            << row.block;
    }
}

TEST(engine_PackUnpacker, OutputIsCutAtItsEnd) {
    test::TempDir dir;
    Bytes out;
    // The example decodes to 12 bytes; room for 7 cuts the ".00" code after its second byte.
    EXPECT_EQ(Decode(dir, GoldenBlock("packed.golden", "example-run"), 7, out), kUnpackShort);
    EXPECT_EQ(out, (Bytes{0, 0, 0, 0, 0, '.', '0'}));
    // Exactly full: the last code fits and nothing follows.
    EXPECT_EQ(Decode(dir, GoldenBlock("packed.golden", "example-run"), 12, out), kUnpackOk);
}

TEST(engine_PackUnpacker, WrongSignatureRewindsAndLengthBelowSignatureReadsNothing) {
    test::TempDir dir;
    test::WriteFile(dir / "f", test::Cat({Bytes(10, 0x41),
                                          GoldenBlock("packed.golden", "wrong-signature-run")}));
    FileStream stream;
    ASSERT_EQ(stream.Open((dir / "f").c_str(), 0), 1);
    stream.Seek(10, kSeekBegin);
    PackState state;
    uint8_t out[16];
    EXPECT_EQ(PackUnpacker(out, sizeof out, 6, stream, state), kUnpackShort);
    EXPECT_EQ(stream.Tell(), 0);
    stream.Seek(10, kSeekBegin);
    EXPECT_EQ(PackUnpacker(out, sizeof out, 3, stream, state), kUnpackShort);
    EXPECT_EQ(stream.Tell(), 10) << "a run shorter than its signature is not read";
    // A run that ends before the file does: nothing after it is decoded.
    test::WriteFile(dir / "g",
                    test::Cat({GoldenBlock("packed.golden", "example-run"), Bytes{0x85, 0x41}}));
    FileStream g;
    ASSERT_EQ(g.Open((dir / "g").c_str(), 0), 1);
    EXPECT_EQ(PackUnpacker(out, sizeof out, 12, g, state), kUnpackOk);
    EXPECT_EQ(state.Decoded(), 12u);
}

TEST(engine_PackChunk, EncodesTheGoldenExampleAsWritten) {
    // The encoder's rules give exactly the hand-written run for the example's bytes.
    Bytes packed;
    const Bytes raw = GoldenBlock("packed.golden", "example-raw");
    PackRun(packed, raw.data(), static_cast<uint32_t>(raw.size()));
    EXPECT_EQ(packed, GoldenBlock("packed.golden", "example-run"));
}

Bytes RoundTrip(const test::TempDir& dir, const Bytes& raw) {
    Bytes packed;
    PackRun(packed, raw.data(), static_cast<uint32_t>(raw.size()));
    Bytes out;
    EXPECT_EQ(Decode(dir, packed, static_cast<uint32_t>(raw.size()) + 1, out), kUnpackOk);
    return out;
}

TEST(engine_PackChunk, RoundTripsRunsAtTheCountLimits) {
    test::TempDir dir;
    for (int n : {1, 2, 3, 4, 253, 254, 255, 256, 257, 509, 510, 511, 1000}) {
        for (uint8_t fill : {uint8_t{0x00}, uint8_t{0x20}, uint8_t{0x41}}) {
            EXPECT_EQ(RoundTrip(dir, Bytes(static_cast<size_t>(n), fill)),
                      Bytes(static_cast<size_t>(n), fill))
                << n << " of " << int(fill);
            // A byte followed by zeros (134 c n, n at most 254).
            Bytes joined(static_cast<size_t>(n) + 1, 0);
            joined[0] = fill;
            EXPECT_EQ(RoundTrip(dir, joined), joined) << n;
        }
    }
    Bytes cents;
    for (int i = 0; i < 300; ++i)
        cents.insert(cents.end(), {'.', '0', '0', static_cast<uint8_t>(i)});
    EXPECT_EQ(RoundTrip(dir, cents), cents);
}

TEST(engine_PackChunk, RoundTripsRandomBytes) {
    test::TempDir dir;
    std::mt19937 random(4105);
    const uint8_t alphabet[] = {0x00, 0x20, '.', '0', 'A', 0xFF};
    for (int round = 0; round < 200; ++round) {
        Bytes raw(random() % 3000);
        for (uint8_t& b : raw)
            b = (round % 2) ? alphabet[random() % sizeof alphabet] : static_cast<uint8_t>(random());
        EXPECT_EQ(RoundTrip(dir, raw), raw) << "round " << round;
    }
}

// A chunked section written into a file at `at`, with the in stream placed there.
struct Section {
    test::TempDir dir;
    FileStream in;
    FileStream out;
    explicit Section(const Bytes& section, int32_t at = 5) {
        test::WriteFile(dir / "in", test::Cat({Bytes(static_cast<size_t>(at), 0x99), section}));
        EXPECT_EQ(in.Open((dir / "in").c_str(), 0), 1);
        in.Seek(at, kSeekBegin);
        EXPECT_EQ(out.Open((dir / "out").c_str(), kOpenCreate), 1);
    }
    Bytes Output() {
        out.Close();
        return test::ReadFile(dir / "out");
    }
};

TEST(engine_ReadPackedChunks, GoldenSection) {
    const Bytes section = GoldenBlock("packed.golden", "chunked-section");
    Section s(section);
    PackState state;
    ASSERT_EQ(state.AttachBuffer(nullptr, kTableChunkSize), 1);
    EXPECT_EQ(ReadPackedChunks(s.out, s.in, static_cast<uint32_t>(section.size()), state), 1);
    EXPECT_EQ(s.Output(), GoldenBlock("packed.golden", "chunked-raw"));
}

TEST(engine_ReadPackedChunks, EmptySectionSucceeds) {
    Section s(Bytes{});
    PackState state;
    ASSERT_EQ(state.AttachBuffer(nullptr, kTableChunkSize), 1);
    EXPECT_EQ(ReadPackedChunks(s.out, s.in, 0, state), 1);
    EXPECT_TRUE(s.Output().empty());
}

// Sections that must fail, each with what the chunk header claims.
TEST(engine_ReadPackedChunks, CorruptSectionsFail) {
    const Bytes run = GoldenBlock("packed.golden", "example-run");  // 12 bytes -> 12
    ASSERT_EQ(run.size(), 12u);
    auto chunk = [&](uint16_t raw, uint16_t packed, const Bytes& body) {
        return test::Cat({test::LE16(raw), test::LE16(packed), body});
    };
    const struct {
        const char* what;
        Bytes section;
        uint32_t length;
        uint32_t chunkSize;
    } rows[] = {
        {"raw length above the chunk buffer", chunk(3001, 12, run), 16, kTableChunkSize},
        {"raw length above a small buffer", chunk(12, 12, run), 16, 11},
        {"short chunk header", Bytes{0x0C, 0x00, 0x0C}, 3, kTableChunkSize},
        {"section ends inside a header", chunk(12, 12, run), 2, kTableChunkSize},
        {"packed length past the section", chunk(12, 12, run), 15, kTableChunkSize},
        {"packed length past the file", chunk(12, 200, run), 204, kTableChunkSize},
        {"decodes to fewer bytes than declared", chunk(13, 12, run), 16, kTableChunkSize},
        {"decodes to more bytes than declared", chunk(11, 12, run), 16, kTableChunkSize},
        {"bad code", chunk(2, 6, Bytes{0x5A, 0x94, 0x49, 0xA5, 0x87, 0x00}), 10, kTableChunkSize},
        {"wrong signature", chunk(12, 12, test::Cat({Bytes{0}, Bytes(run.begin() + 1, run.end())})),
         16, kTableChunkSize},
        {"length below a signature", chunk(0, 2, Bytes{0x5A, 0x94}), 6, kTableChunkSize},
        {"second chunk truncated",
         test::Cat({chunk(12, 12, run), chunk(12, 12, Bytes(run.begin(), run.begin() + 9))}), 32,
         kTableChunkSize},
    };
    for (const auto& row : rows) {
        Section s(row.section);
        PackState state;
        ASSERT_EQ(state.AttachBuffer(nullptr, row.chunkSize), 1);
        EXPECT_EQ(ReadPackedChunks(s.out, s.in, row.length, state), 0) << row.what;
    }
}

TEST(engine_StreamHolder, PacksAndUnpacksASectionInChunks) {
    test::TempDir dir;
    // 10000 bytes of record-like data: three table chunks, one form data chunk.
    Bytes raw;
    for (int i = 0; i < 10000; ++i)
        raw.push_back(i % 7 == 0 ? 'x' : (i % 50 < 30 ? 0 : ' '));
    for (int formData : {0, 1}) {
        StreamHolder source(formData);
        ASSERT_EQ(source.CreateTempStream(formData), 1);
        source.GetStream()->Write(raw.data(), static_cast<uint32_t>(raw.size()));
        source.GetStream()->SeekToBegin();
        FileStream file;
        ASSERT_EQ(file.Open((dir / "file").c_str(), kOpenCreate), 1);
        file.Write("HEAD", 4);
        SectionEntry section;
        ASSERT_EQ(source.PackSection(file, section), 1);
        EXPECT_EQ(section.position, 4u);
        EXPECT_EQ(section.extra, 1);
        EXPECT_EQ(static_cast<int32_t>(section.position + section.length), file.GetLength());

        StreamHolder target(formData);
        ASSERT_EQ(target.CreateTempStream(formData), 1);
        ASSERT_EQ(target.UnpackSection(file, section, nullptr), 1);
        FileStream* out = target.GetStream();
        ASSERT_EQ(out->GetLength(), 10000);
        out->SeekToBegin();
        Bytes back(10000);
        out->Read(back.data(), 10000);
        EXPECT_EQ(back, raw);
        // The chunk size of the holder bounds what a chunk may decode to.
        file.Seek(static_cast<int32_t>(section.position), kSeekBegin);
        uint8_t header[4];
        file.Read(header, 4);
        EXPECT_EQ(header[0] | (header[1] << 8), formData ? 10000 : 3000);
    }
}

TEST(engine_StreamHolder, CopyConvertRecordsWidensWithBlanks) {
    test::TempDir dir;
    Bytes records;
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 10; ++i)
            records.push_back(static_cast<uint8_t>('a' + r));
    // The section: records packed in chunks, stored at position 7 of a file.
    StreamHolder source;
    ASSERT_EQ(source.CreateTempStream(0), 1);
    source.GetStream()->Write(records.data(), static_cast<uint32_t>(records.size()));
    source.GetStream()->SeekToBegin();
    FileStream file;
    ASSERT_EQ(file.Open((dir / "file").c_str(), kOpenCreate), 1);
    file.Write("1234567", 7);
    SectionEntry section;
    ASSERT_EQ(source.PackSection(file, section), 1);

    StreamHolder table;
    ASSERT_EQ(table.CreateTempStream(0), 1);
    ASSERT_EQ(table.CopyConvertRecords(file, section, 10, 3), 1);
    FileStream* out = table.GetStream();
    ASSERT_EQ(out->GetLength(), 52);
    out->SeekToBegin();
    Bytes back(52);
    out->Read(back.data(), 52);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Bytes(back.begin() + r * 13, back.begin() + r * 13 + 10), Bytes(10, 'a' + r));
        EXPECT_EQ(Bytes(back.begin() + r * 13 + 10, back.begin() + r * 13 + 13), Bytes(3, ' '));
    }
    EXPECT_EQ(table.CopyConvertRecords(file, section, 0, 3), 0) << "a record length of 0";
}

TEST(engine_StreamHolder, CopySectionBothWays) {
    test::TempDir dir;
    Bytes data(3000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    test::WriteFile(dir / "file", test::Cat({Bytes(9, 0), data}));
    FileStream file;
    ASSERT_EQ(file.Open((dir / "file").c_str(), 0), 1);
    StreamHolder holder;
    ASSERT_EQ(holder.CreateTempStream(0), 1);
    SectionEntry section{9, 3000, 0};
    ASSERT_EQ(holder.CopySection(1, file, section), 1);
    FileStream copy;
    ASSERT_EQ(copy.Open((dir / "copy").c_str(), kOpenCreate), 1);
    ASSERT_EQ(holder.CopySection(0, copy, section), 1);
    copy.Close();
    EXPECT_EQ(test::ReadFile(dir / "copy"), data);
    SectionEntry past{9, 3001, 0};
    EXPECT_EQ(holder.CopySection(1, file, past), 0) << "a section past the file's end";
}

TEST(engine_SectionEntry, FieldsAreLittleEndian) {
    const uint8_t bytes[8] = {0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x63, 0x00};
    const SectionEntry s = ReadSectionEntry(bytes);
    EXPECT_EQ(s.position, 0x12345678u);
    EXPECT_EQ(s.length, 0xABCD);
    EXPECT_EQ(s.extra, 99);
    uint8_t back[8];
    WriteSectionEntry(back, s);
    EXPECT_EQ(0, memcmp(back, bytes, 8));
}

}  // namespace
}  // namespace engine
