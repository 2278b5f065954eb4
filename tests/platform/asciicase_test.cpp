// Letter case: only ASCII letters fold, so no byte of either code page other than A-Z and a-z
// is changed or matched across case, and the order without case is total.
#include "platform/charset/asciicase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(platform_AsciiCase, OnlyAsciiLettersFold) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const bool upper = b >= 'A' && b <= 'Z';
        const bool lower = b >= 'a' && b <= 'z';
        EXPECT_EQ(charset::UpperAscii(c), lower ? static_cast<char>(b - 32) : c) << b;
        EXPECT_EQ(charset::LowerAscii(c), upper ? static_cast<char>(b + 32) : c) << b;
    }
    // "é" in the Windows (0xE9) and DOS (0x82) code pages keeps its byte and its case.
    EXPECT_EQ(charset::UpperCopy("r\xE9sum\x82.t95"), "R\xE9SUM\x82.T95");
    EXPECT_EQ(charset::LowerCopy("EFile.INI"), "efile.ini");
    EXPECT_FALSE(charset::EqualNoCase("\xE9", "\xC9"));
}

TEST(platform_AsciiCase, ComparisonsWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Batch.dbf", "BATCH.DBF", true},
        {"", "", true},
        {"a", "", false},
        {"abc", "abd", false},
        {"[@", "[`", false},
        {"key", "key ", false},
        {"XMIT.INI", "xmit.ini", true},
        {"ATDT", "atdt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(charset::EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;

    // Names that differ in case sort together, ordered by their bytes; a shorter name first;
    // letters compare lower-cased, so '_' (after 'Z', before 'a') sorts before every letter.
    std::vector<std::string> names = {"b", "_x", "B", "a", "A.txt", "a.TXT", "ab"};
    std::sort(names.begin(), names.end(), charset::LessNoCase);
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "a", "A.txt", "a.TXT", "ab", "B", "b"}));
}

}  // namespace
