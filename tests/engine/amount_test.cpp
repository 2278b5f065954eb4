// Amounts: text conversions at the 40- and 48-bit limits, rounding, and the arithmetic.
#include "engine/amount.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/wholenumber.h"

namespace engine {
namespace {

DecimalCell Cents(int64_t v, uint8_t flags = 0) {
    DecimalCell c;
    SetAmountValue(c, v);
    FlagByte(c) = flags;
    return c;
}

int6 Whole(int64_t v, uint8_t flags = 0) {
    int6 c;
    SetAmountValue(c, v);
    FlagByte(c) = flags;
    return c;
}

struct FormatRow {
    int64_t hundredths;
    int options;
    int width;
    char fill;
    const char* text;
};

TEST(engine_FormatCents, Table) {
    const FormatRow rows[] = {
        {123456, 0, 0, ' ', "1,234.56"},
        {123456, 0x02, 0, ' ', "1234.56"},
        {-123456, 0x02, 0, ' ', "-1234.56"},
        {-123456, 0x01, 0, ' ', "(1,234.56)"},
        {123456, 0x01, 0, ' ', "1,234.56 "},
        {123456, 0x01 | 0x08, 0, ' ', "1,234.56"},
        {5, 0x02, 0, ' ', "0.05"},
        {150, 0x04, 0, ' ', "2"},
        {-150, 0x04, 0, ' ', "-2"},
        {149, 0x04, 0, ' ', "1"},
        {-5, 0x02, 8, '0', "-0000.05"},
        {-5, 0x02, 8, ' ', "   -0.05"},
        {-5, 0x01 | 0x02, 8, '0', "(000.05)"},
        {0, 0x02, 0, ' ', "0.00"},
        {123456789, 0, 3, ' ', "1,234,567.89"},  // a width never cuts the text
        {100000, 0, 0, ' ', "1,000.00"},
        {99999, 0, 0, ' ', "999.99"},
        // The 48-bit limits, the most negative value included.
        {kMaxAmount48, 0x02, 0, ' ', "1407374883553.27"},
        {kMinAmount48, 0x02, 0, ' ', "-1407374883553.28"},
        {kMaxAmount48, 0, 0, ' ', "1,407,374,883,553.27"},
        {kMaxAmount48, 0x04, 0, ' ', "1,407,374,883,553"},
    };
    for (const FormatRow& row : rows) {
        std::string out;
        const int length =
            FormatCents(out, row.options, row.width, row.fill, Cents(row.hundredths));
        EXPECT_EQ(out, row.text) << row.hundredths << " options " << row.options;
        EXPECT_EQ(length, static_cast<int>(out.size()));
    }
}

TEST(engine_FormatWhole, Table) {
    const FormatRow rows[] = {
        {0, 0, 0, ' ', "0"},
        {-1000000, 0x02, 0, ' ', "-1000000"},
        {1234567, 0, 0, ' ', "1,234,567"},
        {1234567, 0x04, 0, ' ', "1,234,567"},  // no decimals, no rounding
        {-42, 0x01, 0, ' ', "(42)"},
        {42, 0x01, 0, ' ', "42 "},
        {-42, 0x02, 6, '0', "-00042"},
        {kMaxAmount40, 0x02, 0, ' ', "549755813887"},
        {kMinAmount40, 0x02, 0, ' ', "-549755813888"},
    };
    for (const FormatRow& row : rows) {
        std::string out;
        FormatWhole(out, row.options, row.width, row.fill, Whole(row.hundredths));
        EXPECT_EQ(out, row.text) << row.hundredths << " options " << row.options;
    }
}

struct ParseRow {
    const char* text;
    int options;
    int result;
    int64_t hundredths;  // when result is 0
};

TEST(engine_ParseCents, Table) {
    const ParseRow rows[] = {
        {"1,234.5", 0, 0, 123450},
        {"12.345", 0, 0, 1235},
        {"12.344", 0, 0, 1234},
        {"-12.345", 0, 0, -1235},  // the third decimal rounds the magnitude
        {"  +7", 0, 0, 700},
        {"-12.50", 0, 0, -1250},
        {"(12.50)", 0x01, 0, -1250},
        {"( 12.50 )", 0x01, 0, -1250},
        {"(12.50)", 0, 1, 0},
        {"(12.50", 0x01, 1, 0},
        {"12a", 0, 1, 0},
        {"1.2.3", 0, 1, 0},
        {"12.5x", 0, 1, 0},
        {"-(1)", 0x01, 1, 0},
        {"12.50", 0x04, 0, 1300},
        {"12.49", 0x04, 0, 1200},
        {"12", 0x04, 0, 1200},
        {"1,2,3", 0, 0, 12300},  // "," is skipped wherever it stands
        {"12 34", 0, 0, 1200},   // a blank ends the number
        {"12.3456789", 0, 0, 1235},
        {"", 0, 0, 0},
        {"-", 0, 0, 0},
        {"0.05", 0, 0, 5},
        // The 48-bit limit: 2^47 - 1 hundredths is the largest amount.
        {"1407374883553.27", 0, 0, kMaxAmount48},
        {"1407374883553.28", 0, 2, 0},
        {"-1407374883553.27", 0, 0, -kMaxAmount48},
        {"1407374883553.265", 0, 0, kMaxAmount48},  // rounds up to the limit
        {"1407374883553.275", 0, 2, 0},             // rounds up past it
        {"1407374883554", 0, 2, 0},                 // fits as units, not as hundredths
        {"1407374883553.5", 0x04, 2, 0},
        {"1234567890123456", 0, 2, 0},  // 16 digits
    };
    for (const ParseRow& row : rows) {
        DecimalCell out = Cents(-777, 0x5A);
        const int result = ParseCents(row.text, row.options, out);
        EXPECT_EQ(result, row.result) << '"' << row.text << '"';
        if (row.result == 0) {
            EXPECT_EQ(AmountValue(out), row.hundredths) << '"' << row.text << '"';
        } else {
            EXPECT_EQ(AmountValue(out), -777) << "output changed on error: " << row.text;
        }
        EXPECT_EQ(FlagByte(out), 0x5A) << "the flag byte is the caller's";
    }
}

TEST(engine_ParseCents, FormatsBack) {
    for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{99}, int64_t{-100},
                      int64_t{123456789}, kMaxAmount48, -kMaxAmount48}) {
        std::string text;
        FormatCents(text, 0, 0, ' ', Cents(v));
        DecimalCell back;
        ASSERT_EQ(ParseCents(text.c_str(), 0, back), 0) << text;
        EXPECT_EQ(AmountValue(back), v) << text;
        FormatCents(text, 0x01, 0, ' ', Cents(v));
        ASSERT_EQ(ParseCents(text.c_str(), 0x01, back), 0) << text;
        EXPECT_EQ(AmountValue(back), v) << text;
    }
}

TEST(engine_ParseWhole, Table) {
    const ParseRow rows[] = {
        {"  1,234", 0, 0, 1234},
        {"(1,234)", 0x01, 0, -1234},
        {"(1,234)", 0, 1, 0},
        {"(12.5)", 0x01, 0, -12},
        {"12.99", 0, 0, 12},  // decimals are dropped, not rounded
        {"12.ab", 0, 0, 12},  // and not read
        {"12a", 0, 1, 0},
        {"-7", 0, 0, -7},
        {"549755813887", 0, 0, kMaxAmount40},
        {"549755813888", 0, 2, 0},
        {"-549755813887", 0, 0, -kMaxAmount40},
        {"1099511627776", 0, 2, 0},  // 2^40
        {"", 0, 0, 0},
    };
    for (const ParseRow& row : rows) {
        int6 out = Whole(-5, 0x80);
        const int result = ParseWhole(row.text, row.options, out);
        EXPECT_EQ(result, row.result) << '"' << row.text << '"';
        if (row.result == 0) {
            EXPECT_EQ(AmountValue(out), row.hundredths) << row.text;
            EXPECT_EQ(FlagByte(out), 0) << "six bytes written";
        } else {
            EXPECT_EQ(AmountValue(out), -5);
            EXPECT_EQ(FlagByte(out), 0x80);
        }
    }
}

TEST(engine_Amount, StoredBytesAreLittleEndianTwosComplement) {
    DecimalCell c = Cents(-2, 0x81);
    const uint8_t expect7[7] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x81};
    EXPECT_EQ(0, memcmp(c.bytes, expect7, 7));
    int6 w = Whole(0x0102030405, 0x10);
    const uint8_t expect6[6] = {0x05, 0x04, 0x03, 0x02, 0x01, 0x10};
    EXPECT_EQ(0, memcmp(w.bytes, expect6, 6));
    // The top bit of byte 5 (or byte 4) is the sign.
    DecimalCell top;
    top.bytes[5] = 0x80;
    EXPECT_EQ(AmountValue(top), kMinAmount48);
    int6 top40;
    top40.bytes[4] = 0x80;
    EXPECT_EQ(AmountValue(top40), kMinAmount40);
}

TEST(engine_Amount, Arithmetic) {
    DecimalCell c = Cents(kMaxAmount48 / 10, 0x33);
    EXPECT_EQ(MultiplyAmount48By10(c), 1);
    EXPECT_EQ(MultiplyAmount48By10(c), 0);  // overflow leaves the value
    EXPECT_EQ(AmountValue(c), kMaxAmount48 / 10 * 10);
    EXPECT_EQ(AddToAmount48(c, 7), 1);
    EXPECT_EQ(AmountValue(c), kMaxAmount48);
    EXPECT_EQ(AddToAmount48(c, 1), 0);
    EXPECT_EQ(AppendDecimalDigit('0', c), 0);
    EXPECT_EQ(FlagByte(c), 0x33);

    DecimalCell n = NegatedDecimalCell(Cents(1250, 0x80));
    EXPECT_EQ(AmountValue(n), -1250);
    EXPECT_EQ(FlagByte(n), 0x80);
    DecimalCell d = Cents(1234);
    EXPECT_EQ(DivideAmount48By10(d), '4');
    EXPECT_EQ(AmountValue(d), 123);

    int6 w = Whole(kMaxAmount40 / 10);
    EXPECT_EQ(MultiplyAmount40By10(w), 1);
    EXPECT_EQ(MultiplyAmount40By10(w), 0);
    EXPECT_EQ(AddToAmount40(w, 7), 1);
    EXPECT_EQ(AmountValue(w), kMaxAmount40);
    EXPECT_EQ(AddToAmount40(w, 1), 0);
    EXPECT_EQ(AppendWholeDigit('1', w), 0);
    EXPECT_EQ(AmountValue(NegatedInt6(Whole(-9, 4))), 9);
    EXPECT_EQ(FlagByte(NegatedInt6(Whole(-9, 4))), 4);
    int6 dw = Whole(59);
    EXPECT_EQ(DivideAmount40By10(dw), '9');
    EXPECT_EQ(AmountValue(dw), 5);

    DecimalCell to = Cents(1, 0x11);
    CopyDecimalValue(to, Cents(99, 0x22));
    EXPECT_EQ(AmountValue(to), 99);
    EXPECT_EQ(FlagByte(to), 0x11);
    CopyDecimalCell(to, Cents(98, 0x22));
    EXPECT_EQ(FlagByte(to), 0x22);
    ClearDecimalCell(to);
    for (uint8_t b : to.bytes)
        EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace engine
