// Our implode and explode on their own: known streams, round trips through the streaming
// callbacks in every mode, and every error a caller must see.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "dcl_test_support.h"
#include "platform/dcl/workspace.h"

using dcltest::Bytes;
using dcltest::MemoryIo;

namespace {

Bytes FromString(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// A stream built bit by bit, for damaged data that no encoder writes.
class StreamBuilder {
public:
    StreamBuilder(uint8_t mode, uint8_t dictBits) : bytes_{mode, dictBits} {}
    StreamBuilder& Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used_ == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<uint8_t>(1u << used_);
            used_ = (used_ + 1) & 7;
        }
        return *this;
    }
    // A binary literal: flag 0, then the byte.
    StreamBuilder& Literal(uint8_t c) { return Bits(0, 1).Bits(c, 8); }
    // A copy of length 3 (flag 1, code "11") with distance symbol 0 (code "11") and the low bits.
    StreamBuilder& Copy3(uint32_t low, int lowBits) {
        return Bits(1, 1).Bits(3, 2).Bits(3, 2).Bits(low, lowBits);
    }
    // The end code: flag 1, seven zero bits, eight one bits.
    StreamBuilder& End() { return Bits(1, 1).Bits(0, 7).Bits(0xFF, 8); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    int used_ = 0;
};

TEST(platform_DclCodec, ExplodesKnownStreams) {
    int r = -1;
    // Binary mode, 1024-byte dictionary: two literals and a copy of 11 bytes from 2 back.
    EXPECT_EQ(dcltest::Explode({0x00, 0x04, 0x82, 0x24, 0x25, 0x8F, 0x80, 0x7F}, &r),
              FromString("AIAIAIAIAIAIA"));
    EXPECT_EQ(r, dcl::kOk);
    EXPECT_EQ(dcltest::Explode({0x00, 0x06, 0x82, 0x02, 0xFE, 0x01}, &r), FromString("A"));
    EXPECT_EQ(r, dcl::kOk);
    // ASCII mode: 'A' has a 6-bit literal code.
    EXPECT_EQ(dcltest::Explode({0x01, 0x06, 0xE2, 0x80, 0x7F}, &r), FromString("A"));
    EXPECT_EQ(r, dcl::kOk);
}

TEST(platform_DclCodec, EmptyInputIsHeaderAndEndCode) {
    int r = -1;
    const Bytes packed = dcltest::Implode({}, dcl::kBinary, 4096, &r);
    EXPECT_EQ(r, dcl::kOk);
    EXPECT_EQ(packed, (Bytes{0x00, 0x06, 0x01, 0xFF}));
    EXPECT_TRUE(dcltest::Explode(packed, &r).empty());
    EXPECT_EQ(r, dcl::kOk);
}

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> Samples() {
    Bytes mixed = dcltest::Text(70000, 3);
    const Bytes noise = dcltest::Random(30000, 4);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), 50000, 0x20);
    const Bytes more = dcltest::Text(60000, 5);
    mixed.insert(mixed.end(), more.begin(), more.end());
    // Random bytes whose last two positions of the first 8192-byte coding segment begin a long
    // copy from 300 bytes back, too far for a copy of length 2.
    Bytes segmentEnd = dcltest::Random(9000, 6);
    std::copy(segmentEnd.begin() + 7890, segmentEnd.begin() + 7950, segmentEnd.begin() + 8190);
    Bytes periodic;
    for (int i = 0; i < 9000; ++i)
        periodic.push_back(static_cast<uint8_t>("abcdefg"[i % 7]));
    return {
        {"three", FromString("abc")},
        {"dictionary_minus_one", dcltest::Text(4095, 1)},
        {"dictionary", dcltest::Text(4096, 1)},
        {"dictionary_plus_one", dcltest::Text(4097, 1)},
        {"segment_plus_one", dcltest::Random(8193, 2)},
        {"periodic", periodic},
        {"long_copy_at_segment_end", segmentEnd},
        {"mixed_past_window", mixed},
    };
}

TEST(platform_DclCodec, RoundTripsEveryModeAndDictionary) {
    for (const Sample& sample : Samples()) {
        for (uint32_t mode : {dcl::kBinary, dcl::kAscii}) {
            for (uint32_t dict : {1024u, 2048u, 4096u}) {
                SCOPED_TRACE(std::string(sample.name) + " mode " + std::to_string(mode) + " dict " +
                             std::to_string(dict));
                int r = -1;
                const Bytes packed = dcltest::Implode(sample.data, mode, dict, &r);
                ASSERT_EQ(r, dcl::kOk);
                EXPECT_EQ(packed[0], mode);
                EXPECT_EQ(packed[1], dict == 1024 ? 4 : dict == 2048 ? 5 : 6);
                EXPECT_TRUE(dcltest::Explode(packed, &r) == sample.data);
                EXPECT_EQ(r, dcl::kOk);
            }
        }
    }
}

// Callbacks may deliver any amount at a time; the result must not depend on it, for a source
// past the window and for one of a few kilobytes.
TEST(platform_DclCodec, ResultDoesNotDependOnReadSizes) {
    auto work = dcl::Workspace::Create();
    ASSERT_NE(work, nullptr);
    for (const Bytes& input : {Samples().back().data, dcltest::Text(5000, 13)}) {
        const Bytes reference = dcltest::Implode(input, dcl::kBinary, 4096);
        for (size_t chunk : {size_t{1}, size_t{7}, size_t{4096}, size_t{65536}}) {
            SCOPED_TRACE(std::to_string(input.size()) + " bytes in chunks of " +
                         std::to_string(chunk));
            MemoryIo in;
            in.in = &input;
            in.chunk = chunk;
            ASSERT_EQ(dcl::Implode(MemoryIo::Read, MemoryIo::Write, &in, *work, dcl::kBinary, 4096),
                      dcl::kOk);
            EXPECT_TRUE(in.out == reference);
            MemoryIo back;
            back.in = &reference;
            back.chunk = chunk;
            ASSERT_EQ(dcl::Explode(MemoryIo::Read, MemoryIo::Write, &back, *work), dcl::kOk);
            EXPECT_TRUE(back.out == input);
        }
    }
}

// A workspace used before changes no result: the same input gives the same bytes whatever was
// compressed with it earlier, and when its count of positions starts again.
TEST(platform_DclCodec, ResultDoesNotDependOnEarlierCalls) {
    const Bytes text = dcltest::Text(20000, 7);
    const Bytes other = dcltest::Text(50000, 8);
    auto fresh = [](const Bytes& in, uint32_t dict) {
        auto work = dcl::Workspace::Create();
        MemoryIo io;
        io.in = &in;
        EXPECT_EQ(dcl::Implode(MemoryIo::Read, MemoryIo::Write, &io, *work, dcl::kBinary, dict),
                  dcl::kOk);
        return io.out;
    };
    auto work = dcl::Workspace::Create();
    ASSERT_NE(work, nullptr);
    for (const uint32_t dict : {1024u, 2048u, 4096u}) {
        SCOPED_TRACE(dict);
        const Bytes reference = fresh(text, dict);
        for (int round = 0; round < 4; ++round) {
            if (round == 3)
                work->data().nextPosition = 0x7FFFFFF0u;  // the count restarts in this call
            for (const Bytes* in : {&other, &text}) {
                MemoryIo io;
                io.in = in;
                ASSERT_EQ(
                    dcl::Implode(MemoryIo::Read, MemoryIo::Write, &io, *work, dcl::kBinary, dict),
                    dcl::kOk);
                if (in == &text) {
                    EXPECT_TRUE(io.out == reference) << round;
                }
            }
        }
    }
}

TEST(platform_DclCodec, RejectsBadParametersAndHeaders) {
    int r = -1;
    dcltest::Implode({1, 2, 3}, 2, 4096, &r);
    EXPECT_EQ(r, dcl::kInvalidMode);
    for (uint32_t dict : {0u, 512u, 3000u, 8192u}) {
        dcltest::Implode({1, 2, 3}, dcl::kBinary, dict, &r);
        EXPECT_EQ(r, dcl::kInvalidDictSize) << dict;
    }
    dcltest::Explode({0x02, 0x06, 0x01, 0xFF}, &r);
    EXPECT_EQ(r, dcl::kInvalidMode);
    for (uint8_t bits : {0, 3, 7, 0xFF}) {
        dcltest::Explode({0x00, bits, 0x01, 0xFF}, &r);
        EXPECT_EQ(r, dcl::kInvalidDictSize) << int(bits);
    }
    for (const Bytes& shortHeader : {Bytes{}, Bytes{0x00}}) {
        dcltest::Explode(shortHeader, &r);
        EXPECT_EQ(r, dcl::kUnexpectedEnd);
    }
}

TEST(platform_DclCodec, CopyBeforeTheStartIsBadData) {
    int r = -1;
    // A copy as the very first symbol.
    EXPECT_TRUE(dcltest::Explode(StreamBuilder(0, 6).Copy3(0, 6).End().bytes(), &r).empty());
    EXPECT_EQ(r, dcl::kBadData);
    // One literal, then a copy from 2 back.
    const Bytes out =
        dcltest::Explode(StreamBuilder(0, 4).Literal('x').Copy3(1, 4).End().bytes(), &r);
    EXPECT_EQ(r, dcl::kBadData);
    EXPECT_TRUE(out.size() <= 1);
    // From 1 back it is fine.
    EXPECT_EQ(dcltest::Explode(StreamBuilder(0, 4).Literal('x').Copy3(0, 4).End().bytes(), &r),
              FromString("xxxx"));
    EXPECT_EQ(r, dcl::kOk);
}

// Every cut of a stream before its end code is an error, and what was written before the error
// is a true beginning of the data.
TEST(platform_DclCodec, TruncatedStreamIsReportedAtEveryCut) {
    for (uint32_t mode : {dcl::kBinary, dcl::kAscii}) {
        const Bytes input = dcltest::Text(3000, 8);
        const Bytes packed = dcltest::Implode(input, mode, 2048);
        for (size_t cut = 0; cut < packed.size(); ++cut) {
            int r = -1;
            const Bytes part = dcltest::Explode(Bytes(packed.begin(), packed.begin() + cut), &r);
            ASSERT_EQ(r, dcl::kUnexpectedEnd) << "mode " << mode << " cut " << cut;
            ASSERT_LE(part.size(), input.size());
            ASSERT_TRUE(std::equal(part.begin(), part.end(), input.begin())) << cut;
        }
    }
}

TEST(platform_DclCodec, BytesAfterTheEndCodeAreLeftAlone) {
    const Bytes input = dcltest::Text(5000, 9);
    Bytes packed = dcltest::Implode(input, dcl::kBinary, 4096);
    packed.insert(packed.end(), {0xFF, 0x00, 0x13, 0x37});
    int r = -1;
    EXPECT_TRUE(dcltest::Explode(packed, &r) == input);
    EXPECT_EQ(r, dcl::kOk);
}

TEST(platform_DclCodec, ReadErrorsFailBothDirections) {
    const Bytes input = dcltest::Text(200000, 10);
    const Bytes packed = dcltest::Implode(input, dcl::kBinary, 4096);
    auto work = dcl::Workspace::Create();
    for (size_t failAfter : {size_t{0}, size_t{1}, size_t{5000}, size_t{150000}}) {
        SCOPED_TRACE(failAfter);
        MemoryIo in;
        in.in = &input;
        in.readFailAfter = failAfter;
        EXPECT_EQ(dcl::Implode(MemoryIo::Read, MemoryIo::Write, &in, *work, dcl::kBinary, 4096),
                  dcl::kReadError);
        if (failAfter >= packed.size())
            continue;
        MemoryIo back;
        back.in = &packed;
        back.readFailAfter = failAfter;
        EXPECT_EQ(dcl::Explode(MemoryIo::Read, MemoryIo::Write, &back, *work), dcl::kReadError);
    }
}

TEST(platform_DclCodec, WriteErrorsFailBothDirections) {
    const Bytes input = dcltest::Text(300000, 11);
    const Bytes packed = dcltest::Implode(input, dcl::kBinary, 4096);
    auto work = dcl::Workspace::Create();
    for (size_t failAfter : {size_t{0}, size_t{3}, size_t{40000}}) {
        SCOPED_TRACE(failAfter);
        MemoryIo in;
        in.in = &input;
        in.writeFailAfter = failAfter;
        EXPECT_EQ(dcl::Implode(MemoryIo::Read, MemoryIo::Write, &in, *work, dcl::kBinary, 4096),
                  dcl::kWriteError);
        MemoryIo back;
        back.in = &packed;
        back.writeFailAfter = failAfter;
        EXPECT_EQ(dcl::Explode(MemoryIo::Read, MemoryIo::Write, &back, *work), dcl::kWriteError);
    }
}

TEST(platform_DclCodec, OutputLimitStopsAtExactlyTheLimit) {
    const Bytes zeros = dcltest::Repeat(10 << 20, 0);
    const Bytes packed = dcltest::Implode(zeros, dcl::kBinary, 4096);
    EXPECT_LT(packed.size(), 70000u);
    for (uint64_t limit : {uint64_t{0}, uint64_t{1}, uint64_t{70000}, uint64_t{1} << 20}) {
        int r = -1;
        const Bytes out = dcltest::Explode(packed, &r, limit);
        EXPECT_EQ(r, dcl::kOutputLimit) << limit;
        EXPECT_EQ(out.size(), limit);
    }
    int r = -1;
    EXPECT_EQ(dcltest::Explode(packed, &r, zeros.size()).size(), zeros.size());
    EXPECT_EQ(r, dcl::kOk);
}

// Damaged data of every kind ends with a result, never a crash or an endless expansion.
TEST(platform_DclCodec, RandomDamageEndsWithAResult) {
    const Bytes input = dcltest::Text(20000, 12);
    const Bytes packed = dcltest::Implode(input, dcl::kAscii, 4096);
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = packed;
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips; ++f) {
            damaged[2 + rng() % (damaged.size() - 2)] ^= static_cast<uint8_t>(1u << (rng() % 8));
        }
        int r = -1;
        const Bytes out = dcltest::Explode(damaged, &r, 1 << 20);
        EXPECT_LE(out.size(), size_t{1} << 20);
        EXPECT_TRUE(r == dcl::kOk || r == dcl::kBadData || r == dcl::kUnexpectedEnd ||
                    r == dcl::kOutputLimit)
            << r;
    }
}

TEST(platform_DclCodec, DescribesEveryResult) {
    for (int r : {0, 1, 2, 3, 5, 6, 7, 8, 9}) {
        EXPECT_STRNE(dcl::ResultText(r), "unknown error") << r;
    }
    EXPECT_STREQ(dcl::ResultText(4), "unknown error");
}

}  // namespace
