#include "efile/core/fieldfmt.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(efile_FieldText, CutsAndPads) {
    struct Case {
        const char* text;
        size_t width;
        char pad;
        field::Align align;
        const char* out;
    } cases[] = {
        {"ABC", 5, ' ', field::Align::kLeft, "ABC  "},
        {"ABC", 5, '0', field::Align::kRight, "00ABC"},
        {"ABCDEFG", 4, ' ', field::Align::kLeft, "ABCD"},
        {"ABCDEFG", 4, '0', field::Align::kRight, "ABCD"},
        {"", 3, ' ', field::Align::kLeft, "   "},
        {"XY", 0, ' ', field::Align::kLeft, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field::Text(c.text, c.width, c.pad, c.align), c.out) << c.text;
    }
    std::string out = "A";
    EXPECT_FALSE(field::TextFits(out, "TOOLONG", 3));
    EXPECT_EQ(out, "A");
    EXPECT_TRUE(field::TextFits(out, "OK", 3));
    EXPECT_EQ(out, "AOK ");
}

TEST(efile_FieldNumber, ZeroAndBlankPaddingAndRefusal) {
    struct Case {
        int64_t value;
        size_t width;
        char pad;
        const char* out;  // "" = refused
    } cases[] = {
        {42, 8, '0', "00000042"},
        {-42, 8, '0', "-0000042"},
        {-42, 8, ' ', "     -42"},
        {0, 4, '0', "0000"},
        {123456789, 9, '0', "123456789"},
        {1234567890, 9, '0', ""},
        {-5, 1, '0', ""},
        {-5, 2, '0', "-5"},
        {INT64_MIN, 20, '0', "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field::Number(c.value, c.width, c.pad), c.out) << c.value;
    }
    std::string out = "X";
    EXPECT_FALSE(field::Number(out, 100, 2));
    EXPECT_EQ(out, "X");
}

TEST(efile_FieldNumber, WholeTakesTheDigitsItNeeds) {
    EXPECT_EQ(field::Whole(0), "0");
    EXPECT_EQ(field::Whole(10), "10");
    EXPECT_EQ(field::Whole(-42), "-42");
    EXPECT_EQ(field::Whole(INT64_MIN), "-9223372036854775808");
}

TEST(efile_FieldNumber, RowDates) {
    EXPECT_EQ(field::Date8(2003, 3, 5), "20030305");
    EXPECT_EQ(field::Date8(995, 12, 31), "09951231");
    EXPECT_EQ(field::Date8(10000, 1, 1), "");
    EXPECT_EQ(field::Date8(2003, -1, 1), "");
}

}  // namespace
