// Day numbers, date checks and the SIN check, against Python's calendar and Luhn oracles.
#include "kernel/daynumber.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kernel/sinnumber.h"
#include "pyoracle.h"

TEST(kernel_DayNumber, RoundTripsEveryValidDate) {
    int valid = 0;
    int32_t previous = 0;
    for (int32_t y = 1600; y <= 3999; ++y) {
        for (int32_t m = 1; m <= 12; ++m) {
            for (int32_t d = 1; d <= 31; ++d) {
                if (!DateIsValid(d, m, y)) {
                    continue;
                }
                ++valid;
                int32_t n = -1;
                ASSERT_EQ(DateToDayNumber(&n, d, m, y), 1);
                if (valid > 1) {
                    // One more per day, two across the leap day that century years skip.
                    const bool skipped = m == 3 && d == 1 && y % 100 == 0 && y % 400 != 0;
                    ASSERT_EQ(n - previous, skipped ? 2 : 1) << y << "-" << m << "-" << d;
                }
                previous = n;
                int32_t dd, mm, yy;
                ASSERT_EQ(DayNumberToDate(n, &dd, &mm, &yy), 1);
                ASSERT_EQ(dd, d);
                ASSERT_EQ(mm, m);
                ASSERT_EQ(yy, y);
            }
        }
    }
    EXPECT_EQ(valid, 876582);  // the Gregorian days of 1600-3999

    // A two-digit year is 19xx and comes back completed.
    int32_t n = 0, dd, mm, yy;
    ASSERT_EQ(DateToDayNumber(&n, 15, 3, 95), 1);
    DayNumberToDate(n, &dd, &mm, &yy);
    EXPECT_EQ(yy, 1995);
    EXPECT_EQ(n, 728687);
    ASSERT_EQ(DateToDayNumber(&n, 1, 1, 1995), 1);
    EXPECT_EQ(n, 728614);
}

TEST(kernel_DayNumber, EqualsPythonOrdinalPlus320) {
    const OracleOutput out = RunPythonOracle(R"(
import datetime, random
random.seed(1995)
lo = datetime.date(1900, 3, 1).toordinal()
hi = datetime.date(2100, 2, 28).toordinal()
days = [lo, hi] + [random.randint(lo, hi) for _ in range(1998)]
for o in days:
    d = datetime.date.fromordinal(o)
    print(d.day, d.month, d.year, o + 320)
)");
    ASSERT_TRUE(out.ok) << "/usr/bin/python3 did not run";
    ASSERT_EQ(out.lines.size(), 2000u);
    for (const std::string& line : out.lines) {
        int d, m, y;
        long expected;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d %ld", &d, &m, &y, &expected), 4);
        int32_t n = 0;
        ASSERT_EQ(DateToDayNumber(&n, d, m, y), 1) << line;
        EXPECT_EQ(n, expected) << line;
        int32_t dd, mm, yy;
        DayNumberToDate(static_cast<int32_t>(expected), &dd, &mm, &yy);
        EXPECT_EQ(dd * 1000000 + mm * 10000 + yy, d * 1000000 + m * 10000 + y) << line;
    }
}

TEST(kernel_DayNumber, ValidityRules) {
    struct Case {
        int32_t d, m, y;
        int valid;
    };
    const Case cases[] = {
        {29, 2, 1900, 0},  {29, 2, 2000, 1},  {29, 2, 1996, 1}, {29, 2, 1995, 0}, {29, 2, 0, 0},
        {29, 2, 96, 1},    {30, 2, 2000, 0},  {31, 4, 1995, 0}, {31, 6, 1995, 0}, {31, 9, 1995, 0},
        {31, 11, 1995, 0}, {31, 12, 1995, 1}, {30, 4, 1995, 1}, {0, 1, 1995, 0},  {32, 1, 1995, 0},
        {1, 0, 1995, 0},   {1, 13, 1995, 0},  {1, 1, 1599, 0},  {1, 1, 1600, 1},  {31, 12, 3999, 1},
        {1, 1, 4000, 0},   {1, 1, 100, 0},    {1, 1, 99, 1},    {1, 1, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateIsValid(c.d, c.m, c.y), c.valid) << c.d << "-" << c.m << "-" << c.y;
        int32_t n = 12345;
        EXPECT_EQ(DateToDayNumber(&n, c.d, c.m, c.y), c.valid);
        if (!c.valid) {
            EXPECT_EQ(n, 12345);
        }
    }
    // No date at all is accepted and leaves the output as it was.
    int32_t n = 777;
    EXPECT_EQ(DateToDayNumber(&n, 0, 0, 0), 1);
    EXPECT_EQ(n, 777);
}

TEST(kernel_Sin, AgreesWithLuhnOfPythonStdnum) {
    const OracleOutput out = RunPythonOracle(R"(
import random
from stdnum import luhn
random.seed(29)
for i in range(10000):
    if i % 2:
        n = random.randint(100000000, 999999999)
    else:
        body = str(random.randint(10000000, 99999999))
        n = int(body + luhn.calc_check_digit(body))
    print(n, 1 if luhn.is_valid(str(n)) else 0)
)");
    ASSERT_TRUE(out.ok) << "/usr/bin/python3 with python3-stdnum did not run";
    ASSERT_EQ(out.lines.size(), 10000u);
    int valid = 0;
    for (const std::string& line : out.lines) {
        long n;
        int expected;
        ASSERT_EQ(std::sscanf(line.c_str(), "%ld %d", &n, &expected), 2);
        const int32_t sin = static_cast<int32_t>(n);
        EXPECT_EQ(SinIsValid(&sin), expected) << line;
        valid += expected;
    }
    EXPECT_GT(valid, 5000);  // both answers are well represented
}

TEST(kernel_Sin, RangeRules) {
    const struct {
        int32_t sin;
        int valid;
    } cases[] = {
        {0, 1},          {46454286, 0},   {99999999, 0},  {100000000, 0}, {100000009, 1},
        {130692544, 1},  {130692545, 0},  {999999998, 1}, {999999999, 0}, {1000000000, 0},
        {1304692544, 0}, {-130692544, 0}, {-1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SinIsValid(&c.sin), c.valid) << c.sin;
    }
}
