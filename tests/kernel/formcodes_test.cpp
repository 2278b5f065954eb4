#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "kernel/kformcodes.h"

TEST(kernel_FormCodes, TableHas789RowsOfShortLowerCaseNames) {
    ASSERT_EQ(FormCodeCount(), 789u);
    std::set<std::string> names;
    for (size_t i = 0; i < FormCodeCount(); ++i) {
        std::string name = FormCodeName(i);
        EXPECT_TRUE(name.size() == 5 || name.size() == 6) << name;
        for (char c : name)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 789u) << "names are unique";
    EXPECT_STREQ(FormCodeName(0), "toaadj");
    EXPECT_EQ(FormCodeNumber(788), 1866);
    EXPECT_EQ(FormCodeName(789), nullptr);
}

TEST(kernel_FormCodes, NameToIdIgnoresCase) {
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {
        {"TOAADJ", 357},   {"toaadj", 357},   {"ToAaDj", 357},    {"lsan31", 2374}, {"towpv", 270},
        {"toxnsc", 15040}, {"lsttns", 1866},  {"toaad", -1},      {"toaadjx", -1},  {"", -1},
        {"toaadjxy", -1},  {"toaadjxyz", -1}, {"TOAADJ\xC9", -1}, {"Towsnd", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormNameToId(c.name), c.id) << c.name;
    EXPECT_EQ(FormNameToId(nullptr), -1);
}

TEST(kernel_FormCodes, IdToNameReducesMiddleNumbersAndTakesTheFirstRow) {
    struct Case {
        uint32_t id;
        const char* name;  // null: none
    } cases[] = {
        {4874, "lsan31"},  {2374, "lsan31"},
        {357, "toaadj"},   {4205, "lstcma"},   // 4205 - 2500 = 1705
        {15040, "toxnsa"}, {15183, "topala"},  // numbers of several rows give the first
        {4000, nullptr},   {15000, nullptr},   // the reduction is for 4001 to 14999 only
        {0, nullptr},      {65535, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = FormIdToName(c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(got, nullptr) << c.id;
        } else {
            ASSERT_NE(got, nullptr) << c.id;
            EXPECT_STREQ(got, c.name) << c.id;
        }
        EXPECT_EQ(FormIdToData(c.id), nullptr);
    }
}

TEST(kernel_FormCodes, EveryRowIsFoundByItsNameAndItsNumberGivesTheFirstRow) {
    for (size_t i = 0; i < FormCodeCount(); ++i) {
        std::string upper = FormCodeName(i);
        for (char& c : upper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        EXPECT_EQ(FormNameToId(upper.c_str()), FormCodeNumber(i)) << upper;
        size_t first = 0;
        while (FormCodeNumber(first) != FormCodeNumber(i))
            ++first;
        const char* name = FormIdToName(FormCodeNumber(i));
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, FormCodeName(first)) << FormCodeNumber(i);
    }
}
