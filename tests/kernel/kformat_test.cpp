// The checked message formatter: outside formats never read or write beyond what was given.
#include "kernel/kformat.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kernel/kflagtype.h"

namespace {

TEST(kernel_Format, Conversions) {
    struct Case {
        const char* format;
        KFormatArgs args;
        const char* expect;
    } cases[] = {
        {"cannot open %s", {"C:\\TAX\\A.T95"}, "cannot open C:\\TAX\\A.T95"},
        {"%d|%5d|%-5d|%05d|%+d", {42, 42, 42, 42, 42}, "42|   42|42   |00042|+42"},
        {"%ld %lu %lX", {int32_t(-1), uint32_t(0xFFFFFFFFu), uint32_t(255)}, "-1 4294967295 FF"},
        {"0x%08lX", {uint32_t(3)}, "0x00000003"},
        {"%hd %hhu", {70000, 300}, "4464 44"},  // h and hh narrow to 16 and 8 bits
        {"%.2f %e %g", {2.5, 1000.0, 0.5}, "2.50 1.000000e+03 0.5"},
        {"%c%c", {'A', "Bee"}, "AB"},
        {"%.3s|%5s|%-4s|", {"abcdef", "ab", "x"}, "abc|   ab|x   |"},
        {"%*d|%-*d|%.*f", {4, 7, 3, 8, 1, 2.25}, "   7|8  |2.2"},
        {"100%% sure", {}, "100% sure"},
        {"%s %s", {KString("kstr"), std::string("std")}, "kstr std"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KFormatString(c.format, c.args), c.expect) << c.format;
}

TEST(kernel_Format, MismatchedAndMissingArguments) {
    struct Case {
        const char* format;
        KFormatArgs args;
        const char* expect;
    } cases[] = {
        {"%s and %s", {"one"}, "one and %s"},  // too few: shown as written
        {"%d%%%s", {}, "%d%%s"},
        {"%s", {12}, "12"},        // a number where a text is wanted
        {"%d", {"text"}, "text"},  // a text where a number is wanted
        {"%d", {2.9}, "2"},        // a real where an integer is wanted
        {"%.1f", {3}, "3.0"},      // an integer where a real is wanted
        {"%n%s", {"x"}, "x"},      // %n writes nothing, takes nothing
        {"%w %y", {1}, "%w %y"},   // unknown conversions copied
        {"%*s", {}, "%*s"},
        {"%99999d", {1}, nullptr},  // width cut to 400
        {"end %", {}, "end %"},
        {"%s", {static_cast<const char*>(nullptr)}, "(null)"},
    };
    for (const auto& c : cases) {
        const std::string got = KFormatString(c.format, c.args);
        if (c.expect) {
            EXPECT_EQ(got, c.expect) << c.format;
        } else {
            EXPECT_EQ(got.size(), 400u) << c.format;
        }
    }
}

TEST(kernel_Format, NeverWritesPastTheBuffer) {
    char buf[8];
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_EQ(KFormat(buf, 5, "%s", {"abcdefgh"}), 4u);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(buf[5], 'Z');
    EXPECT_EQ(KFormat(buf, 1, "%s", {"abc"}), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(KFormat(buf, 0, "%s", {"abc"}), 0u);
    EXPECT_EQ(KFormat(buf, sizeof buf, "%d", {7}), 1u);
    EXPECT_STREQ(buf, "7");
}

}  // namespace
