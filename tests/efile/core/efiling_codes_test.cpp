// Base-36 and base-32 codes, and the clock values of the tables.

#include <gtest/gtest.h>

#include <cstring>

#include "efile/core/basecodes.h"
#include "efile/core/efilemsg.h"
#include "efile/core/efiletime.h"
#include "kernel/kclock.h"
#include "kernel/kreport.h"

namespace {

// Three digits reach 36 * 36 * 36 - 1 = 46655. The pairs 35 and 36, and 1295 and 1296, sit on
// either side of a carry.
TEST(efile_Base36, BoundariesAndRefusals) {
    struct Case {
        int64_t value;
        const char* code;
    } cases[] = {{0, "000"},    {35, "00Z"},   {36, "010"},   {37, "011"},
                 {1295, "0ZZ"}, {1296, "100"}, {46655, "ZZZ"}};
    for (const Case& c : cases) {
        char out[4] = {};
        ASSERT_EQ(EncodeBase36(c.value, out), 1);
        EXPECT_STREQ(out, c.code) << c.value;
    }
    KRecordingReporter reporter;
    // The last value is 4294967295 in 64 bits, not -1, so it must be refused for being too large.
    for (int64_t bad : {int64_t{46656}, int64_t{-1}, int64_t{0xFFFFFFFF}}) {
        char out[4] = "abc";
        EXPECT_EQ(EncodeBase36(bad, out), 0);
        EXPECT_STREQ(out, "abc");  // nothing written
    }
    ASSERT_EQ(reporter.MessageIds().size(), 3u);
    EXPECT_EQ(reporter.entries()[0].id, MSG_CODE_OUT_OF_RANGE);
    // The message carries the refused value and the largest one allowed.
    EXPECT_EQ(reporter.entries()[0].args, (KFormatArgs{int64_t{46656}, int64_t{46655}}));
}

// Six digits of 5 bits each hold 30 bits. The digits are 0 to 9 and the letters without I, L, O
// and Q: A to H are 10 to 17, so 18 is J.
TEST(efile_Base32, BoundariesAlphabetAndRefusals) {
    struct Case {
        int64_t value;
        const char* code;
    } cases[] = {{0, "000000"},
                 {31, "00000Z"},
                 {32, "000010"},
                 {18, "00000J"},  // I is left out
                 {21, "00000N"},  // so are L and O
                 {23, "00000R"},  // and Q
                 {(int64_t{1} << 30) - 1, "ZZZZZZ"},
                 {int64_t{1} << 25, "100000"}};
    for (const Case& c : cases) {
        char out[8];
        // The buffer is filled with x so that a missing end NUL would show in the comparison.
        std::memset(out, 'x', sizeof out);
        ASSERT_EQ(EncodeBase32(c.value, out), 1);
        EXPECT_STREQ(out, c.code) << c.value;
    }
    KRecordingReporter reporter;
    char out[8] = "keep";
    EXPECT_EQ(EncodeBase32(int64_t{1} << 30, out), 0);
    EXPECT_EQ(EncodeBase32(-5, out), 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(reporter.MessageIds(),
              (std::vector<uint16_t>{MSG_CODE_OUT_OF_RANGE, MSG_CODE_OUT_OF_RANGE}));
}

TEST(efile_Clock, TodayAndSecondsComeFromTheClockSeam) {
    const KClockTime fixed{1996, 4, 30, 23 * 3600 + 59 * 60 + 58};
    KSetClock(&fixed);
    int y = 0, m = 0, d = 0;
    GetToday(&y, &m, &d);
    EXPECT_EQ(y, 1996);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(d, 30);
    // 23 * 3600 + 59 * 60 + 58 = 86398, two seconds before midnight.
    EXPECT_EQ(GetSecondsSinceMidnight(), 86398);
    // A null pointer brings back the system clock. Without it, later tests in this process would
    // still see 1996.
    KSetClock(nullptr);
    GetToday(&y, &m, &d);
    EXPECT_GE(y, 2020);
    EXPECT_GE(GetSecondsSinceMidnight(), 0);
    EXPECT_LT(GetSecondsSinceMidnight(), 86400);
}

}  // namespace
