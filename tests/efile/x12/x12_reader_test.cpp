// The segments of received X12 files: reading a whole file in blocks gives what reading the text
// stream one character at a time gives (the line ends, the DOS end of file, the longest segment,
// the last segment without its terminator), and leaves the stream in the same state and at the
// same place, on a disk file, on a stream over memory and on a stream with reads of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "efile/x12/x12reader.h"
#include "kernel/kfile.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

namespace {

// What one read through the stream's characters gives, and where it leaves the stream.
struct Outcome {
    std::vector<std::string> segments;
    bool whole = false;  // ended by the end of the file, not by a too long line
    int eof = 0;
    int64_t at = 0;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << o.segments.size() << " segments";
    for (size_t i = 0; i < o.segments.size() && i < 4; ++i)
        out << ", " << o.segments[i].size() << " bytes";
    return out << (o.whole ? ", whole" : ", too long") << ", eof " << o.eof << ", at " << o.at;
}

template <class Read>
Outcome ReadEach(KTextFile& file, Read read) {
    Outcome o;
    std::string seg;
    for (;;) {
        const SegmentRead got = read(file, seg);
        if (got == SegmentRead::kSegment) {
            o.segments.push_back(seg);
            continue;
        }
        o.whole = got == SegmentRead::kEnd;
        break;
    }
    o.eof = file.eof() != 0;
    o.at = file.Tell();
    return o;
}

Outcome ReadAll(KTextFile& file) {
    Outcome o;
    o.whole = ReadAllSegments(file, o.segments);
    o.eof = file.eof() != 0;
    o.at = file.Tell();
    return o;
}

// The same bytes as a stream over memory, as a received file held in memory is read.
class MemoryStream {
public:
    explicit MemoryStream(const std::string& bytes) : bytes_(bytes) {
        file_ = std::make_unique<KTextFile>(::fmemopen(bytes_.data(), bytes_.size(), "rb"), 1);
    }
    KTextFile& file() { return *file_; }

private:
    std::string bytes_;
    std::unique_ptr<KTextFile> file_;
};

// A text stream that answers its reads from bytes of its own, while its C file holds other
// bytes: whoever reads it must go through its reads.
class OwnReads : public KTextFile {
public:
    explicit OwnReads(const std::string& bytes)
        : KTextFile(::fmemopen(decoy_, sizeof decoy_ - 1, "rb"), 1), bytes_(bytes) {}

    int eof() const override { return (state_ & eofbit) != 0; }
    int64_t Tell() override { return static_cast<int64_t>(pos_); }
    KVios& Seek(int64_t offset, int whence) override {
        ClearEof();
        pos_ = static_cast<size_t>((whence == SEEK_CUR ? static_cast<int64_t>(pos_) : 0) + offset);
        return *this;
    }
    int Read(void* buf, int n) override {
        const size_t taken = std::min(bytes_.size() - pos_, static_cast<size_t>(n));
        std::memcpy(buf, bytes_.data() + pos_, taken);
        pos_ += taken;
        if (taken == static_cast<size_t>(n))
            return 1;
        SetEof();
        return 0;
    }
    int GetChar() override {
        const int c = Raw();
        if (c != '\r')
            return c;
        const int next = Raw();
        if (next == -1)
            return '\n';
        if (next != '\n') {
            ClearEof();
            --pos_;
        }
        return '\n';
    }

private:
    int Raw() {
        if (pos_ >= bytes_.size()) {
            SetEof();
            return -1;
        }
        return static_cast<unsigned char>(bytes_[pos_++]);
    }

    char decoy_[8] = "DECOY\r\n";
    std::string bytes_;
    size_t pos_ = 0;
};

void ExpectAsByChars(const std::string& bytes, const testsupport::TempDir& dir,
                     const std::string& what) {
    const std::string path = dir / "in.151";
    ASSERT_TRUE(testsupport::WriteFile(path, bytes));
    KTextFile reference(path.c_str(), KVios::in);
    const Outcome expected = ReadEach(reference, ReadSegment);
    {
        KTextFile file(path.c_str(), KVios::in);
        EXPECT_EQ(ReadAll(file), expected) << what << " (disk)";
    }
    {
        OwnReads own(bytes);
        EXPECT_EQ(ReadEach(own, ReadSegment), expected) << what << " (own reads, by characters)";
    }
    {
        OwnReads own(bytes);
        EXPECT_EQ(ReadAll(own), expected) << what << " (own reads)";
    }
    if (bytes.empty())
        return;  // a stream over no memory cannot be opened
    MemoryStream memory(bytes);
    ASSERT_TRUE(memory.file().good());
    EXPECT_EQ(ReadAll(memory.file()), expected) << what << " (memory)";
}

const std::string kLong(kMaxSegmentLength, 'A');

TEST(efile_X12Reader, SegmentsAsTheCharactersOfTheTextStream) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string eof(1, X12_END_OF_FILE);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"CR ends segments", "ISA*00*X\rGS*FA\rST*151*0001\r"},
        {"CR LF ends one", "ISA*00\r\nGS*FA\r\n"},
        {"LF ends one", "ISA*00\nGS*FA\n"},
        {"last without terminator", "ISA*00\rIEA*1"},
        {"lone CR at the end", "\r"},
        {"lone LF at the end", "\n"},
        {"CR LF at the end", "\r\n"},
        {"empty lines between", "A\r\rB\n\nC\r\n\r\nD"},
        {"CR CR LF", "A\r\r\nB"},
        {"LF CR", "A\n\rB"},
        {"DOS end of file line stops", "A\r" + eof + "*rest\rB\r"},
        {"DOS end of file alone", eof},
        {"DOS end of file after CR", "A\r" + eof},
        {"DOS end of file first", eof + "\rA\r"},
        {"DOS end of file inside a segment", "A" + eof + "B\r"},
        {"longest segment with CR", kLong + "\rB\r"},
        {"longest segment with CR LF", kLong + "\r\nB"},
        {"longest segment at the end", kLong},
        {"longest segment and a CR at the end", kLong + "\r"},
        {"one character too many", kLong + "A\rB\r"},
        {"one too many at the end", kLong + "A"},
        {"too long after segments", "A\rB\r" + kLong + "AB\rC\r"},
        {"too long DOS end of file line", eof + kLong + "\r"},
        {"long segment over several blocks", std::string(30000, 'x') + "\ry\r"},
    };
    for (const auto& [what, bytes] : cases)
        ExpectAsByChars(bytes, dir, what);
    // A CR LF, a lone CR, an LF and the end of the file across the edge of a block read.
    for (size_t before = 8185; before <= 8195; ++before) {
        for (const char* end : {"\r\n", "\r", "\n", "\r\r", ""}) {
            const std::string bytes =
                std::string(before, 'A') + end + "B\r" + std::string(before, 'C') + end;
            ExpectAsByChars(bytes, dir, "edge " + std::to_string(before));
        }
    }
}

TEST(efile_X12Reader, RandomBytesAsTheCharactersOfTheTextStream) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::mt19937 random(28);
    const char alphabet[] = {'A', 'B', '*', ':', '\r', '\n', X12_END_OF_FILE, '\0'};
    for (int n = 0; n < 150; ++n) {
        const size_t length = random() % (n < 100 ? 64 : 20000);
        // Few line ends make long segments; many make empty ones.
        const unsigned ends = 1 + random() % 8;
        std::string bytes;
        for (size_t i = 0; i < length; ++i) {
            const unsigned r = random() % 64;
            bytes += r < ends ? alphabet[4 + random() % 3] : alphabet[r % 4 == 3 ? 7 : r % 4];
        }
        ExpectAsByChars(bytes, dir, "random " + std::to_string(n));
    }
}

TEST(efile_X12Reader, StreamAlreadyAtItsEndOrClosed) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = dir / "in.997";
    ASSERT_TRUE(testsupport::WriteFile(path, "ISA*00\rIEA*1\r"));
    KTextFile file(path.c_str(), KVios::in);
    std::vector<std::string> segments;
    ASSERT_TRUE(ReadAllSegments(file, segments));
    EXPECT_EQ(segments, (std::vector<std::string>{"ISA*00", "IEA*1"}));
    EXPECT_TRUE(file.eof());
    EXPECT_TRUE(ReadAllSegments(file, segments));
    EXPECT_TRUE(segments.empty());

    KTextFile closed;
    segments.push_back("stale");
    EXPECT_TRUE(ReadAllSegments(closed, segments));
    EXPECT_TRUE(segments.empty());
    std::string seg = "stale";
    EXPECT_EQ(ReadSegment(closed, seg), SegmentRead::kEnd);
    EXPECT_TRUE(seg.empty());
}

}  // namespace
