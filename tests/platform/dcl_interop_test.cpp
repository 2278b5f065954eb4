// Our implode and explode against an independent implementation of the same format (Debian's
// libstorm), both ways, for every literal mode and dictionary size. Compressed bytes may
// differ; what comes back out must be the input.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "dcl_test_support.h"

using dcltest::Bytes;
using dcltest::Oracle;

namespace {

struct Input {
    const char* name;
    Bytes data;
};

// Runs that repeat every 2 to 9 bytes, of lengths around the copy lengths' steps, between
// literals: copies from nearer than a word.
Bytes ShortPeriods() {
    Bytes out;
    for (size_t period = 2; period <= 9; ++period) {
        for (size_t length : {3, 7, 8, 9, 17, 64, 518, 1300}) {
            for (size_t k = 0; k < length; ++k)
                out.push_back(static_cast<uint8_t>('a' + (k % period) * 3 + period));
            out.push_back(static_cast<uint8_t>(length));
        }
    }
    return out;
}

const std::vector<Input>& Inputs() {
    static const std::vector<Input> inputs = {
        {"empty", {}},
        {"one_byte", {0x41}},
        {"two_bytes", {0xFF, 0x00}},
        {"zeros_past_longest_copy", dcltest::Repeat(5000, 0)},
        {"letter_run_past_longest_copy", dcltest::Repeat(1037, 'a')},
        {"text_3KB", dcltest::Text(3000, 5)},  // a file of the size the program compresses
        {"text_1MiB", dcltest::Text(1 << 20, 7)},
        {"random_1MiB", dcltest::Random(1 << 20, 9)},
        {"short_periods", ShortPeriods()},
    };
    return inputs;
}

using Param = std::tuple<uint32_t, uint32_t, size_t>;  // mode, dictionary, input index

class platform_DclInterop : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        if (!Oracle::Get().Available())
            FAIL() << Oracle::Get().Error();
    }
};

TEST_P(platform_DclInterop, OursExplodesThere) {
    const auto [mode, dict, index] = GetParam();
    const Bytes& input = Inputs()[index].data;
    int ours = -1;
    const Bytes packed = dcltest::Implode(input, mode, dict, &ours);
    ASSERT_EQ(ours, dcl::kOk);
    unsigned theirs = 99;
    const Bytes back = Oracle::Get().Explode(packed, &theirs);
    // The oracle reports "bad data" for a stream that holds nothing but the end code, though
    // it writes nothing, which is the input. Its own implode writes the same 4 bytes.
    if (input.empty()) {
        const uint8_t dictBits = dict == 1024 ? 4 : dict == 2048 ? 5 : 6;
        EXPECT_EQ(packed, (Bytes{static_cast<uint8_t>(mode), dictBits, 0x01, 0xFF}));
        EXPECT_TRUE(back.empty());
        return;
    }
    EXPECT_EQ(theirs, 0u);
    EXPECT_TRUE(back == input) << "exploded " << back.size() << " of " << input.size();
}

TEST_P(platform_DclInterop, TheirsExplodesHere) {
    const auto [mode, dict, index] = GetParam();
    const Bytes& input = Inputs()[index].data;
    unsigned theirs = 99;
    const Bytes packed = Oracle::Get().Implode(input, mode, dict, &theirs);
    ASSERT_EQ(theirs, 0u);
    int ours = -1;
    const Bytes back = dcltest::Explode(packed, &ours);
    EXPECT_EQ(ours, dcl::kOk);
    EXPECT_TRUE(back == input) << "exploded " << back.size() << " of " << input.size();
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
    const uint32_t mode = std::get<0>(info.param);
    const uint32_t dict = std::get<1>(info.param);
    return std::string(mode == dcl::kBinary ? "binary" : "ascii") + "_" + std::to_string(dict) +
           "_" + Inputs()[std::get<2>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(platform_DclTable, platform_DclInterop,
                         ::testing::Combine(::testing::Values(dcl::kBinary, dcl::kAscii),
                                            ::testing::Values(1024u, 2048u, 4096u),
                                            ::testing::Range<size_t>(0, 8)),
                         ParamName);

}  // namespace
