// Data masks: every mask's text, blank and filled, in both languages; the readers; the
// masks over resources and choice lists.
#include "kernel/datamask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kernel/daynumber.h"
#include "kernel/kflagtype.h"
#include "kernel/kprofile.h"
#include "kernel/kreport.h"
#include "kernel/kresource.h"
#include "masktest.h"

namespace {

using masktest::Language;
using masktest::ProductResources;

int32_t Day(int32_t d, int32_t m, int32_t y) {
    int32_t n = 0;
    EXPECT_EQ(DateToDayNumber(&n, d, m, y), 1);
    return n;
}

std::unique_ptr<KFlagType> Value(const masktest::Val& v) {
    return masktest::MakeValue(v);
}

std::string Text(const KFlagType& v, int16_t mask, int16_t width) {
    char buf[256];
    std::memset(buf, 'Q', sizeof buf);
    DataToText(buf, sizeof buf, &v, mask, width);
    return buf;
}

struct ShowCase {
    int16_t mask;
    masktest::Val value;
    int16_t width;
    const char* english;
    const char* french;
    int beeps;
};

}  // namespace

// Every mask of the table, blank and filled, in English and in French.
TEST(kernel_DataMask, EveryMaskBlankAndFilled) {
    ProductResources resources;
    using masktest::L;
    using masktest::R;
    using masktest::S;
    const int32_t ides = Day(15, 3, 1995);
    const int32_t y2k = Day(1, 1, 2000);
    const ShowCase cases[] = {
        {0, S(""), -1, "", "", 0},
        {0, S(""), 5, "", "", 0},  // no pattern, no beep
        {0, S("Tremblay, Marie"), -1, "Tremblay, Marie", "Tremblay, Marie", 0},
        {0, S("Tremblay, Marie"), 8, "Tremblay", "Tremblay", 0},
        {1, S(""), -1, "       ", "       ", 0},
        {1, S("K1A 0B1"), -1, "K1A 0B1", "K1A 0B1", 0},
        {1, S("K1A 0B1"), 9, "  K1A 0B1", "  K1A 0B1", 0},
        {1, S(""), 3, "   ", "   ", 0},
        {1, S(""), 8, "", "", 3},
        {2, S(""), -1, " ", " ", 0},
        {2, S("Y"), -1, "Y", "O", 0},
        {2, S("Yes"), 3, "Yes", "  O", 0},
        {2, S("N"), -1, "N", "N", 0},
        {3, S(""), -1, " ", " ", 0},
        {3, S("X"), -1, "X", "X", 0},
        {4, S(""), -1, "(   )   -    ", "(   )   -    ", 0},
        {4, S("(613)555-1234"), -1, "(613)555-1234", "(613)555-1234", 0},
        {5, R(0), -1, "        0.00", "        0.00", 0},
        {5, R(1234567.891), 12, "1,234,567.89", "1,234,567.89", 0},
        {5, R(1234567.891), 11, " 1234567.89", " 1234567.89", 0},
        {5, R(1234567.891), 8, "*", "*", 0},
        {5, R(-1234.5), -1, "   -1,234.50", "   -1,234.50", 0},
        {5, R(0.125), -1, "        0.13", "        0.13", 0},
        {5, R(-0.001), -1, "        0.00", "        0.00", 0},
        {6, R(0), -1, "           0", "           0", 0},
        {6, R(1234567.99), -1, "   1,234,567", "   1,234,567", 0},
        {6, R(-5.7), -1, "          -5", "          -5", 0},
        {7, R(1234567.5), -1, "   1,234,568", "   1,234,568", 0},
        {7, R(2.5), 4, "   3", "   3", 0},
        {7, R(-2.5), 4, "  -3", "  -3", 0},
        {7, R(1234567890123.0), -1, "*", "*", 0},
        {8, L(0), -1, "       .0000", "       .0000", 0},
        {8, L(1234567), -1, "    123.4567", "    123.4567", 0},
        {8, L(-12345), -1, "     -1.2345", "     -1.2345", 0},
        {8, L(-5), -1, "     -0.0005", "     -0.0005", 0},
        {8, L(9999999), -1, "    999.9999", "    999.9999", 0},
        {8, L(10000000), -1, "*", "*", 0},
        {9, L(0), -1, "           0", "           0", 0},
        {9, L(1234567), -1, "   1,234,567", "   1,234,567", 0},
        {9, L(-1234567), -1, "  -1,234,567", "  -1,234,567", 0},
        {9, L(1234), 5, " 1234", " 1234", 0},  // no blank left of the number to absorb it
        {9, L(1234), 6, " 1,234", " 1,234", 0},
        {9, L(1234), 4, "1234", "1234", 0},
        {10, L(0), -1, "            ", "            ", 0},
        {10, L(1234567), -1, "     1234567", "     1234567", 0},
        {11, L(0), -1, "            ", "            ", 0},
        {11, L(-42), 4, " -42", " -42", 0},
        {12, L(0), -1, "   -   -   ", "   -   -   ", 0},
        {12, L(0), 11, "   -   -   ", "   -   -   ", 0},
        {12, L(0), 12, "", "", 3},
        {12, L(46454286), -1, "046-454-286", "046-454-286", 0},
        {12, L(130692544), 11, "130-692-544", "130-692-544", 0},
        {13, L(0), -1, "X", "X", 0},
        {13, L(1), -1, " ", " ", 0},
        {14, L(0), -1, " ", " ", 0},
        {14, L(1), -1, "X", "X", 0},
        {14, L(0), 2, "", "", 3},
        {22, L(9), -1, "X", "X", 0},
        {22, L(8), -1, " ", " ", 0},
        {23, L(0), -1, "dd-mm-yy", "jj-mm-aa", 0},
        {23, L(0), 5, "mm-yy", "mm-aa", 0},
        {23, L(0), 9, "", "", 3},
        {23, L(ides), -1, "15-03-95", "15-03-95", 0},
        {23, L(y2k), -1, "01-01-100", "01-01-100", 0},
        {24, L(0), -1, "dd-   -yy", "jj-   -aa", 0},
        {24, L(ides), -1, "15-MAR-95", "15-MAR-95", 0},
        {25, L(0), -1, "dd-mm-yyyy", "jj-mm-aaaa", 0},
        {25, L(ides), -1, "15-03-1995", "15-03-1995", 0},
        {26, L(0), -1, "yy-mm-dd", "aa-mm-jj", 0},
        {26, L(ides), -1, "95-03-15", "95-03-15", 0},
        {27, L(0), -1, "yyyy-mm-dd", "aaaa-mm-jj", 0},
        {27, L(ides), -1, "1995-03-15", "1995-03-15", 0},
        {28, L(0), -1, "dd-mm", "jj-mm", 0},
        {28, L(ides), -1, "15-03", "15-03", 0},
        {29, L(0), -1, "mm-dd", "mm-jj", 0},
        {29, L(ides), -1, "03-15", "03-15", 0},
        {30, L(0), -1, "yy-mm", "aa-mm", 0},
        {30, L(ides), -1, "95-03", "95-03", 0},
        {31, L(0), -1, "mm-yy", "mm-aa", 0},
        {31, L(ides), -1, "03-95", "03-95", 0},
        {32, L(0), -1, "yyy-mm-dd", "aaa-mm-jj", 0},
        {32, L(ides), -1, "995-03-15", "995-03-15", 0},
        {33, L(0), -1, "", "", 0},
        {33, L(0), 20, "", "", 0},
        {33, L(ides), -1, "March 15, 1995", "15 mars 1995", 0},
        {33, L(Day(1, 8, 1996)), -1, "August 1, 1996", "1 ao\xFBt 1996", 0},
    };
    for (const ShowCase& c : cases) {
        for (bool french : {false, true}) {
            Language language(french);
            KRecordingReporter reporter;
            const auto v = Value(c.value);
            EXPECT_EQ(Text(*v, c.mask, c.width), french ? c.french : c.english)
                << "mask " << c.mask << " width " << c.width << (french ? " fr" : " en");
            int beeps = 0;
            for (const auto& e : reporter.entries()) {
                beeps += e.what == KRecordingReporter::What::Beep;
            }
            EXPECT_EQ(beeps, c.beeps) << "mask " << c.mask << " width " << c.width;
        }
    }
}

// Masks 13 to 22 each mark one value k = mask - 13 with a cross.
TEST(kernel_DataMask, CheckMasksMarkTheirValue) {
    for (int16_t mask = 13; mask <= 22; ++mask) {
        const int32_t k = mask - 13;
        for (int32_t v = 0; v <= 10; ++v) {
            EXPECT_EQ(Text(*Value(masktest::L(v)), mask, -1), v == k ? "X" : " ")
                << mask << " " << v;
        }
        auto typed = Value(masktest::L(k));
        EXPECT_EQ(TextToData(typed.get(), " ", mask), 1);
        EXPECT_TRUE(masktest::Equals(*typed, masktest::L(k == 0 ? 1 : 0))) << mask;
        EXPECT_EQ(TextToData(typed.get(), "X", mask), 1);
        EXPECT_TRUE(masktest::Equals(*typed, masktest::L(k))) << mask;
    }
}

TEST(kernel_DataMask, PatternsForEmptyFields) {
    KRecordingReporter reporter;
    EXPECT_STREQ(GetMaskPattern(12, 11), "999-999-999");
    EXPECT_STREQ(GetMaskPattern(12, -1), "999-999-999");
    EXPECT_STREQ(GetMaskPattern(12, 3), "999");
    EXPECT_TRUE(reporter.entries().empty());
    EXPECT_STREQ(GetMaskPattern(12, 12), "");
    EXPECT_EQ(reporter.entries().size(), 3u);
    EXPECT_STREQ(GetMaskPattern(64, 5), "");
    EXPECT_STREQ(GetMaskPattern(200, -1), "");
    EXPECT_STREQ(GetMaskPattern(33, 40), "");
    EXPECT_EQ(reporter.entries().size(), 3u);
}

TEST(kernel_DataMask, ThousandsSeparators) {
    struct Case {
        const char* in;
        int16_t w;
        const char* out;
    };
    const Case cases[] = {
        {"  1234567.89", 10, "1,234,567.89"},
        {" 1234567.89", 9, " 1234567.89"},
        {"         123", 13, "         123"},
        {"        1234", 13, "       1,234"},
        {"     1234567", 13, "   1,234,567"},
        {"    -1234567", 13, "  -1,234,567"},
        {"   -1234567", 12, " -1,234,567"},
        {"  -1234567", 11, "-1,234,567"},
        {" 1234567", 9, " 1234567"},  // no second blank for the first separator
        {"1234", 5, "1234"},
        {"", 13, ""},  // too short to hold the positions: left as it is
    };
    for (const Case& c : cases) {
        char out[64];
        InsertThousandsSeparators(out, c.in, c.w);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

TEST(kernel_DataMask, Readers) {
    EXPECT_DOUBLE_EQ(ReadDecimalText("$1,234.50 CR"), 1234.5);
    EXPECT_DOUBLE_EQ(ReadDecimalText("-12.5"), -12.5);
    EXPECT_DOUBLE_EQ(ReadDecimalText("abc"), 0);
    EXPECT_DOUBLE_EQ(ReadDecimalText((std::string(40, '1')).c_str()),
                     111111111111111111111111111111111.0);
    int32_t v = -1;
    EXPECT_EQ(ReadFixed4Text("  12.5", &v), 1);
    EXPECT_EQ(v, 125000);
    EXPECT_EQ(ReadFixed4Text(".123456", &v), 1);
    EXPECT_EQ(v, 1234);
    EXPECT_EQ(ReadFixed4Text("-5", &v), 1);  // signs are not read
    EXPECT_EQ(v, 0);
    EXPECT_EQ(ReadFixed4Text("214748.3647", &v), 1);
    EXPECT_EQ(v, INT32_MAX);
    v = 7;
    EXPECT_EQ(ReadFixed4Text("214748.3648", &v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(ReadDigits("046-454-286"), 46454286);
    EXPECT_EQ(ReadDigits("no digits"), 0);
    EXPECT_EQ(ReadDigits("99999999999"), INT32_MAX);
    EXPECT_EQ(ReadSinDigits("130 692 544", &v), 1);
    EXPECT_EQ(v, 130692544);
    EXPECT_EQ(ReadSinDigits("130 692 545", &v), 0);
    EXPECT_EQ(ReadSinDigits("046 454 286", &v), 0);  // nine digits, but below 100,000,000
    EXPECT_EQ(Atol32("  -42xyz"), -42);
    EXPECT_EQ(Atol32("99999999999"), INT32_MAX);
    EXPECT_EQ(Atol32("-99999999999"), INT32_MIN);
}

namespace {

struct ReadCase {
    int16_t mask;
    masktest::Val before;
    const char* typed;
    int accepted;
    masktest::Val after;
    int message;  // 0 for none
};

void RunReadCases(const ReadCase* cases, size_t n, bool french) {
    Language language(french);
    for (size_t i = 0; i < n; ++i) {
        const ReadCase& c = cases[i];
        KRecordingReporter reporter;
        const auto v = Value(c.before);
        EXPECT_EQ(TextToData(v.get(), c.typed, c.mask), c.accepted)
            << "mask " << c.mask << " \"" << c.typed << "\"";
        EXPECT_TRUE(masktest::Equals(*v, c.after)) << "mask " << c.mask << " \"" << c.typed << "\"";
        const auto ids = reporter.MessageIds();
        if (c.message) {
            ASSERT_EQ(ids.size(), 1u) << "mask " << c.mask << " \"" << c.typed << "\"";
            EXPECT_EQ(ids[0], c.message);
        } else {
            EXPECT_TRUE(ids.empty()) << "mask " << c.mask << " \"" << c.typed << "\"";
        }
    }
}

}  // namespace

TEST(kernel_DataMask, EveryMaskReadsTypedText) {
    ProductResources resources;
    using masktest::L;
    using masktest::R;
    using masktest::S;
    const int32_t ides = Day(15, 3, 1995);
    const int32_t march = Day(1, 3, 1995);
    const ReadCase cases[] = {
        {0, S("old"), "Tremblay", 1, S("Tremblay"), 0},
        {1, S(""), "k1a 0b1", 1, S("k1a 0b1"), 0},
        {2, S(""), "Oui", 1, S("Y"), 0},
        {2, S(""), "N", 1, S("N"), 0},
        {2, S(""), "yes", 1, S("yes"), 0},
        {3, S(""), "X", 1, S("X"), 0},
        {3, S("X"), "x", 1, S(""), 0},
        {4, S(""), "(613)555-1234", 1, S("(613)555-1234"), 0},
        {5, R(1), "1,234.567", 1, R(1234.57), 0},
        {5, R(1), "-12.345", 1, R(-12.35), 0},
        {5, R(1), "abc", 1, R(0), 0},
        {6, R(0), "12.5", 1, R(12.5), 0},
        {7, R(0), "99.994", 1, R(99.99), 0},
        {8, L(1), "123.45", 1, L(1234500), 0},
        {8, L(1), "  7", 1, L(70000), 0},
        {8, L(1), "300000", 0, L(1), 0},
        {9, L(1), "1,234.99", 1, L(1234), 0},
        {9, L(1), "-12.7", 1, L(-12), 0},
        {9, L(1), "1e20", 1, L(120), 0},  // the 'e' is dropped: "120"
        {9, L(1), "99999999999", 0, L(1), 0},
        {10, L(1), "  42abc", 1, L(42), 0},
        {10, L(1), "-7", 1, L(-7), 0},
        {11, L(1), "99999999999", 1, L(INT32_MAX), 0},
        {12, L(1), "130 692 544", 1, L(130692544), 0},
        {12, L(1), "130-692-545", 0, L(1), 29},
        {12, L(1), "12345678", 0, L(1), 29},
        {12, L(1), "", 1, L(0), 0},
        {13, L(5), "X", 1, L(0), 0},
        {13, L(0), "", 1, L(1), 0},
        {13, L(1), "", 1, L(1), 0},
        {14, L(0), "X", 1, L(1), 0},
        {14, L(1), "", 1, L(0), 0},
        {14, L(5), "", 1, L(5), 0},
        {22, L(9), "no", 1, L(0), 0},
        {23, L(1), "15-03-95", 1, L(ides), 0},
        {23, L(1), "31-02-95", 0, L(1), 32},
        {23, L(1), "00-00-00", 1, L(0), 0},
        {23, L(1), "29-02-00", 0, L(1), 32},  // 1900 had no 29 February
        {24, L(1), "150395", 1, L(ides), 0},
        {25, L(1), "15-03-1995", 1, L(ides), 0},
        {25, L(1), "29-02-2000", 1, L(Day(29, 2, 2000)), 0},
        {25, L(1), "15-03-19955", 0, L(1), 32},
        {26, L(1), "95-03-15", 1, L(ides), 0},
        {27, L(1), "1995-03-15", 1, L(ides), 0},
        {27, L(1), "4000-01-01", 0, L(1), 32},
        {28, L(1), "15-03", 1, L(ides), 0},
        {28, L(1), "0", 1, L(0), 0},
        {28, L(1), "00-03", 0, L(1), 32},
        {29, L(1), "03-15", 1, L(ides), 0},
        {30, L(1), "95-03", 1, L(march), 0},
        {31, L(1), "03-95", 1, L(march), 0},
        {32, L(1), "995-03-15", 1, L(ides), 0},
        {32, L(1), "095-03-15", 0, L(1), 32},
        {33, L(1), "", 1, L(0), 0},
        {33, L(1), "Smarch 15, 1995", 0, L(1), 32},
        {33, L(1), "15, 1995", 0, L(1), 32},
        {33, L(1), "March 1995", 0, L(1), 32},
        {33, L(1), "February 30, 1995", 0, L(1), 32},
    };
    RunReadCases(cases, std::size(cases), false);

    const ReadCase english[] = {
        {33, L(1), "March 15, 1995", 1, L(ides), 0},
        {33, L(1), "march 15 1995", 1, L(ides), 0},
        {33, L(1), "mars 15, 1995", 0, L(1), 32},
    };
    RunReadCases(english, std::size(english), false);
    const ReadCase french[] = {
        {33, L(1), "15 mars 1995", 1, L(ides), 0},
        {33, L(1), "1 AO\xDBT 1996", 0, L(1), 32},  // only ASCII letters change case
        {33, L(1), "1 ao\xFBt 1996", 1, L(Day(1, 8, 1996)), 0},
        {2, S(""), "O", 1, S("Y"), 0},
    };
    RunReadCases(french, std::size(french), true);
}

TEST(kernel_DataMask, LockedValuesKeepTheirValue) {
    using masktest::L;
    auto v = Value(L(5));
    v->SetFlags(1);
    EXPECT_EQ(TextToData(v.get(), "42", 10), 1);
    EXPECT_TRUE(masktest::Equals(*v, L(5)));
    // The amount readers store through ForceRounded, which ignores the lock.
    auto r = Value(masktest::R(1));
    r->SetFlags(1);
    EXPECT_EQ(TextToData(r.get(), "2.5", 5), 1);
    EXPECT_TRUE(masktest::Equals(*r, masktest::R(2.5)));
}

TEST(kernel_DataMask, ResourceTextMasks) {
    ProductResources resources;
    using masktest::L;
    const int32_t march = (1400 << 16) | 3;
    for (bool french : {false, true}) {
        Language language(french);
        const auto v = Value(L(march));
        EXPECT_EQ(Text(*v, 64, 20), french ? "mars" : "March");
        EXPECT_EQ(Text(*v, 127, 3), french ? "mar" : "Mar");
        EXPECT_EQ(Text(*Value(L(0)), 64, 20), "");
    }
    EXPECT_EQ(Text(*Value(L((1400 << 16) | 99)), 64, 40), "(text 1400/99 missing)");
}

TEST(kernel_DataMask, ChoiceListMasks) {
    ProductResources resources;
    using masktest::L;
    using masktest::S;
    for (bool french : {false, true}) {
        Language language(french);
        EXPECT_EQ(Text(*Value(L(5)), 129, 20), "Ontario");
        EXPECT_EQ(Text(*Value(L(4)), 129, 20), french ? "Qu\xE9"
                                                        "bec"
                                                      : "Quebec");
        EXPECT_EQ(Text(*Value(L(4)), 129, 3), french ? "Qu\xE9" : "Que");
        EXPECT_EQ(Text(*Value(L(99)), 129, 20), "");
        EXPECT_EQ(Text(*Value(L(-1)), 129, 20), "");
        EXPECT_EQ(Text(*Value(L(65541)), 129, 20), "");  // not truncated to code 5
        EXPECT_EQ(Text(*Value(S("Elsewhere")), 129, 20), "Elsewhere");
        EXPECT_EQ(Text(*Value(S("12!Nunavut")), 129, 20), "12");
        EXPECT_EQ(Text(*Value(S("1!whatever")), 195, 20), french ? "Anglais" : "English");
        EXPECT_EQ(Text(*Value(S("7!Other")), 195, 20), "Other");
        EXPECT_EQ(Text(*Value(S("plain")), 195, 3), "pla");
    }
}

TEST(kernel_DataMaskDeathTest, ProgrammingErrorsEndTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto real = Value(masktest::R(1));
    const auto text = Value(masktest::S("x"));
    char buf[32];
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            DataToText(buf, sizeof buf, real.get(), 0, -1);
        },
        testing::ExitedWithCode(1), "Assertion Failed : pData->type==KFlagType::isString");
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            DataToText(buf, sizeof buf, text.get(), 40, -1);
        },
        testing::ExitedWithCode(1), "Assertion Failed : sMask<=kDateFull");
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            TextToData(text.get(), "1", 5);
        },
        testing::ExitedWithCode(1), "pData->type==KFlagType::isReal");
    // Fields that show a resource text cannot be typed into.
    const auto code = Value(masktest::L(0));
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            TextToData(code.get(), "5", 64);
        },
        testing::ExitedWithCode(1), "Assertion Failed : 0\n");
    EXPECT_EXIT(
        {
            KRecordingReporter r;
            TextToData(code.get(), "5", 50);
        },
        testing::ExitedWithCode(1), "Assertion Failed : sMask<=kDateFull");
}

// Tessaro carries no checks: the same errors give an empty text or a refusal.
TEST(kernel_DataMask, TessaroHandlesErrorsQuietly) {
    SetKernelProgram(KProgram::Tessaro);
    const auto real = Value(masktest::R(1));
    EXPECT_EQ(Text(*real, 0, -1), "");
    EXPECT_EQ(Text(*real, 40, -1), "");
    EXPECT_EQ(TextToData(real.get(), "1", 40), 0);
    EXPECT_EQ(TextToData(real.get(), "1", 12), 0);
    SetKernelProgram(KProgram::Sendora);
}
