// Values from choice lists: look-ups over the resource files, the field texts and the parse
// table of typed text.
#include "kernel/choicevalue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/datamask.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "masktest.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"
#include "tools/rescomp/core/qzmreswriter.h"

namespace {

using masktest::L;
using masktest::Language;
using masktest::ProductResources;
using masktest::R;
using masktest::S;

std::string Popup(int16_t code, int16_t list, const char* start = "") {
    char text[kChoiceTextSize];
    std::snprintf(text, sizeof text, "%s", start);
    GetPopupText(text, code, list);
    return text;
}

// A resource file of records given as bytes, in its own temporary folder.
class FixtureResources {
public:
    explicit FixtureResources(const std::vector<rescomp::QzmresRecord>& records) {
        std::string image;
        rescomp::BuildQzmresImage(records, image);
        EXPECT_TRUE(testsupport::WriteFile(dir_ / "lists.rse", image));
        SetResourceFiles(dir_.path() + "/", {"lists.rse"}, "test.ini");
    }
    ~FixtureResources() { FreeResourceFiles(); }

private:
    testsupport::TempDir dir_;
};

std::string U16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

}  // namespace

TEST(kernel_ChoiceValue, GetPopupTextOverTheProductLists) {
    ProductResources resources;
    for (bool french : {false, true}) {
        Language language(french);
        EXPECT_EQ(Popup(5, 1), "Ontario");
        EXPECT_EQ(Popup(1, 1), french ? "\xCE"
                                        "le-du-Prince-\xC9"
                                        "douard"
                                      : "Prince Edward Island");
        EXPECT_EQ(Popup(6, 2), french ? "C\xE9libataire" : "Single");
        EXPECT_EQ(Popup(2, 3), french ? "2!Fran\xE7"
                                        "ais"
                                      : "2!French");
    }
    char text[kChoiceTextSize] = "Ontario";
    EXPECT_EQ(GetPopupText(text, -1, 1), 1);
    EXPECT_STREQ(text, "Ontario");
    std::snprintf(text, sizeof text, "Provinces");  // a heading is found by its text
    EXPECT_EQ(GetPopupText(text, -1, 1), 1);
    std::snprintf(text, sizeof text, "ontario");
    EXPECT_EQ(GetPopupText(text, -1, 1), 0);
    EXPECT_STREQ(text, "");
    std::snprintf(text, sizeof text, "junk");
    EXPECT_EQ(GetPopupText(text, 42, 1), 0);
    EXPECT_STREQ(text, "");
    std::snprintf(text, sizeof text, "junk");
    EXPECT_EQ(GetPopupText(text, 1, 77), 0);  // no such record
    EXPECT_STREQ(text, "");
}

// A record without its end is read within its own size: the next record's bytes are not
// taken for entries.
TEST(kernel_ChoiceValue, RecordWithoutItsEnd) {
    const std::string open = U16(3) + "Open\r\n" + U16(1) + "One\r\n" + U16(2) + "Two\r\n";
    const std::string next = U16(7) + "Seven\r\n" + U16(0) + "\r\n";
    FixtureResources files({{500, 1, open}, {500, 2, next}});
    EXPECT_EQ(Popup(2, 1), "Two");
    EXPECT_EQ(Popup(7, 1), "");
    EXPECT_EQ(Popup(0, 2), "");  // the code word of the end is not an entry
    KChoiceList list;
    ASSERT_EQ(LoadChoiceList(1, &list, false), 1);
    EXPECT_EQ(list.entries.size(), 2u);
    EXPECT_FALSE(list.complete);
}

TEST(kernel_ChoiceValue, PopupValueText) {
    ProductResources resources;
    char out[kChoiceTextSize];
    EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(S("12!Nunavut")).get(), 1, 40),
              1);
    EXPECT_STREQ(out, "12");
    EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(S("Saskatoon")).get(), 1, 4), 1);
    EXPECT_STREQ(out, "Sask");
    EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(L(9)).get(), 1, 40), 1);
    EXPECT_STREQ(out, "British Columbia");
    EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(L(9)).get(), 1, 7), 1);
    EXPECT_STREQ(out, "British");
    for (int32_t code : {-1, 65535, 65541, -32769}) {
        std::snprintf(out, sizeof out, "junk");
        EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(L(code)).get(), 1, 40), 0);
        EXPECT_STREQ(out, "") << code;
    }
    std::snprintf(out, sizeof out, "kept");
    EXPECT_EQ(PopupValueText(out, sizeof out, masktest::MakeValue(R(5)).get(), 1, 40), 0);
    EXPECT_STREQ(out, "kept");
    char small[4];
    EXPECT_EQ(PopupValueText(small, sizeof small, masktest::MakeValue(L(9)).get(), 1, -1), 1);
    EXPECT_STREQ(small, "Bri");
}

namespace {

struct ParseCase {
    masktest::Val before;
    const char* typed;
    int16_t mask;
    int accepted;
    masktest::Val after;
    int message;
};

}  // namespace

TEST(kernel_ChoiceValue, ParseTable) {
    ProductResources resources;
    const std::string longValue = "7!" + std::string(120, 'a');
    const ParseCase cases[] = {
        // Numbers.
        {L(0), "5", 129, 1, L(5), 0},
        {L(0), " 5", 129, 1, L(5), 0},
        {L(3), "0", 129, 1, L(0), 0},
        {L(0), "42", 129, 0, L(0), 0},
        {L(0), "-1", 129, 0, L(0), 0},
        {L(0), "65541", 129, 0, L(0), 0},
        {S(""), "5", 129, 1, S("Ontario"), 0},
        {S(""), "0", 129, 1, S("Newfoundland"), 0},
        {S(""), "42", 129, 1, S("42 -!"), 0},
        {S("1!English"), "2", 195, 1, S("1!English"), 31},
        {S("x"), "7", 195, 1, S("x"), 31},
        {S("7!"), "9", 195, 1, S("7!9"), 0},
        {R(1), "5", 129, 1, R(1), 0},
        // Texts.
        {L(5), "Ontario", 129, 1, L(5), 0},
        {L(5), "Quebec", 129, 0, L(5), 0},
        {L(99), "", 129, 0, L(99), 0},
        {R(1), "x", 129, 0, R(1), 0},
        {S("Ontario"), "   ", 129, 1, S(""), 0},
        {S("Ontario"), "", 129, 1, S(""), 0},
        {S("Ontario"), "Quebec", 129, 0, S("Ontario"), 0},
        {S("plain"), "abc", 195, 1, S("plain"), 31},
        {S("1!English"), "English", 195, 1, S("1!English"), 0},
        {S("1!English"), "French", 195, 1, S("1!English"), 31},
        {S("1!English"), "  ", 195, 1, S("1!English"), 0},
        {S("7!"), "Other", 195, 1, S("7!Other"), 0},
        {S(longValue), "bbbbbbb", 195, 1, S(longValue + "bbbbbbb"), 0},
        {S(longValue), "bbbbbbbb", 195, 0, S(longValue), 0},  // would pass 129 characters
    };
    for (const ParseCase& c : cases) {
        KRecordingReporter reporter;
        const auto v = masktest::MakeValue(c.before);
        EXPECT_EQ(TextToData(v.get(), c.typed, c.mask), c.accepted) << c.typed << " " << c.mask;
        EXPECT_TRUE(masktest::Equals(*v, c.after)) << c.typed << " " << c.mask;
        const auto ids = reporter.MessageIds();
        EXPECT_EQ(ids.size(), c.message ? 1u : 0u) << c.typed << " " << c.mask;
        if (c.message && !ids.empty()) {
            EXPECT_EQ(ids[0], c.message);
        }
    }
    Language french(true);
    const auto v = masktest::MakeValue(S(""));
    EXPECT_EQ(ParsePopupText(v.get(), "4", 129), 1);
    EXPECT_TRUE(masktest::Equals(*v, S("Qu\xE9"
                                       "bec")));
}

// A code-and-description list whose entry lacks its '!' is a fault of the resource files.
TEST(kernel_ChoiceValueDeathTest, EntryWithoutDescription) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ProductResources resources;
    const auto v = masktest::MakeValue(S("5!mine"));
    char buf[64];
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            DataToText(buf, sizeof buf, v.get(), 193, 20);
        },
        testing::ExitedWithCode(1), "Assertion Failed : pzDescription");
    SetKernelProgram(KProgram::Tessaro);
    DataToText(buf, sizeof buf, v.get(), 193, 20);
    EXPECT_STREQ(buf, "mine");
    SetKernelProgram(KProgram::Sendora);
}
