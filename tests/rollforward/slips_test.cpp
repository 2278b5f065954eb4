// Last year's slips (the "tslips" table of the old file): a new copy per slip of a known kind,
// the code texts and dates of form 113, and the rows of form 421 with their limits.
#include "rollforward/slips.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kresource.h"
#include "rollfixture.h"

namespace {

using rolltest::RollFixture;

// January to May of a common year have 151 days, and 14 more lead from 1 June to the 15th, which
// gives day 728779.
constexpr int32_t k15June1995 = 728249 + 365 + 151 + 14;
// The step is 366 because 29 February 1996 lies between the two dates, which gives 729145.
constexpr int32_t k15June1996 = k15June1995 + 366;
// One day back and 365 on gives 729509, since no leap day falls between June 1996 and June 1997.
constexpr int32_t k14June1997 = k15June1996 - 1 + 365;

// Builds one record line of the description that Load reads. The text in more is appended as it
// stands, so it must begin with a space, and a quote inside issuer or type would end the value
// early.
std::string Slip(const std::string& issuer, const std::string& type, const std::string& more = "") {
    return "record tslips issuer \"" + issuer + "\" type \"" + type + "\"" + more + "\n";
}

class rollforward_Slips : public testing::Test {
protected:
    // The code texts of form 113 come from tessaro's code table 10.
    void SetUp() override { SetResourceFiles(TAX_RESOURCE_DIR "/", {"TESSARO.RES"}, "test"); }
    // The member roll is built before SetUp and destroyed after TearDown, so the resource files
    // are already released when it goes.
    void TearDown() override { FreeResourceFiles(); }
    RollFixture roll;
};

// The type code is the field from its second character on; each kind its form and the element
// of the issuer.
TEST_F(rollforward_Slips, KindsAndTheirForms) {
    struct Case {
        const char* type;
        // Here issuer is the number of the element that receives the issuer's name, not the name
        // itself.
        uint16_t form, issuer;
    } cases[] = {
        {"XORTSF", 109, 3}, {"XORTSC", 106, 3}, {"XORTSB", 105, 3}, {"XORTSI", 112, 3},
        {"XORTSD", 107, 3}, {"XORTSE", 108, 3}, {"XORTSH", 111, 3}, {"XORTSG", 110, 3},
        {"XORRRS", 86, 11}, {"XORTSN", 113, 3}, {"XORRES", 84, 3},  {"XORFLM", 27, 1},
        {"TORTSB", 105, 3}, {"1ORRES", 84, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // One fixture serves all the cases. The count of exactly 1 below holds only if each Load
        // drops the copies made for the case before.
        ASSERT_TRUE(roll.Load(Slip("ISSUER " + std::string(c.type), c.type)));
        RollSlips(roll.Context());
        EXPECT_EQ(roll.Copies(c.form), 1);
        EXPECT_EQ(roll.Text(c.form, c.issuer), "ISSUER " + std::string(c.type));
    }
    // Compared from the second character on, exactly: none of these is a kind.
    for (const char* type : {"ORTSF", "Xortsf", "XORTS", "", "X ORTS"}) {
        // From the second character on these read "RTSF", "ortsf", "ORTS", nothing and " ORTS", so
        // a wrong case, a short code or a shifted one fails to match.
        SCOPED_TRACE(type);
        ASSERT_TRUE(roll.Load(Slip("ISSUER", type)));
        RollSlips(roll.Context());
        // Form 95 is in the list too, although the table above has no kind for it; the ORTHE test
        // below shows which slips fill it.
        for (uint16_t form : {109, 106, 105, 112, 107, 108, 111, 110, 86, 113, 84, 27, 95})
            EXPECT_EQ(roll.Copies(form), 0) << form;
    }
}

TEST_F(rollforward_Slips, FieldsOfEachKind) {
    ASSERT_TRUE(roll.Load(Slip("F", "XORTSF", " que_15 15.15 que_16 16.16") +
                          Slip("G", "XORTSG", " percent_1 12.50 que_10 10.10 yes_no_1 1") +
                          Slip("L1", "XORFLM", " yes_no_1 \"Y\" fed_9 9.00 que_9 9.00") +
                          Slip("L2", "XORFLM", " yes_no_1 \"N\" fed_9 9.00 que_9 8.00") +
                          Slip("", "XORTSF") + Slip("F2", "XORTSF", " que_15 1.00")));
    RollSlips(roll.Context());
    // The two slips around the one with an empty issuer take copies 1 and 2, so a slip left out
    // leaves no gap in the numbering.
    ASSERT_EQ(roll.Copies(109), 2) << "a slip without an issuer is left out";
    roll.Forms().SelectCopy(109, 1);
    EXPECT_EQ(roll.Text(109, 3), "F");
    EXPECT_DOUBLE_EQ(roll.Real(109, 33), 15.15);
    EXPECT_DOUBLE_EQ(roll.Real(109, 34), 16.16);
    roll.Forms().SelectCopy(109, 2);
    EXPECT_EQ(roll.Text(109, 3), "F2");
    EXPECT_DOUBLE_EQ(roll.Real(109, 33), 1.0);
    // Form 110 needs no SelectCopy, since the single XORTSG slip gives it a single copy.
    EXPECT_DOUBLE_EQ(roll.Real(110, 4), 12.5);
    EXPECT_DOUBLE_EQ(roll.Real(110, 33), 10.1);
    EXPECT_EQ(roll.Long(110, 38), 1);
    ASSERT_EQ(roll.Copies(27), 2);
    roll.Forms().SelectCopy(27, 1);
    EXPECT_EQ(roll.Text(27, 2), "Y");
    EXPECT_DOUBLE_EQ(roll.Real(27, 12), 9.0);
    EXPECT_EQ(roll.Flags(27, 12) & 1, 0) << "the same amounts leave element 12 unlocked";
    roll.Forms().SelectCopy(27, 2);
    EXPECT_EQ(roll.Text(27, 2), "N");
    EXPECT_DOUBLE_EQ(roll.Real(27, 11), 9.0);
    EXPECT_DOUBLE_EQ(roll.Real(27, 12), 8.0);
    // Bit 0 of the flags is the lock. L2 has 9.00 federal against 8.00 for Quebec, so element 12
    // keeps its own 8.00 and is locked, while L1 with 9.00 twice is not.
    EXPECT_EQ(roll.Flags(27, 12) & 1, 1) << "a Quebec amount of its own is marked";
}

TEST_F(rollforward_Slips, Ortsn) {
    // The first four characters of str1 are the code and the rest is the text, with asterisks
    // standing for blanks: "0003*********" gives the text of code 3 and an empty element 77. A
    // code padded with spaces is still found, and the unlisted 0099 shows as "?".
    struct Case {
        const char* str1;
        const char* codeText;
        const char* text;
    } cases[] = {
        {"****SOME TEXT", "", "SOME TEXT"},
        {"0003*********", "Interest from Canadian sources", ""},
        {"0099OTHER", "?", "OTHER"},
        {"   1", "Employment income", ""},
        {"****", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.str1);
        ASSERT_TRUE(roll.Load(
            Slip("N", "XORTSN",
                 " str_1 \"" + std::string(c.str1) + "\" date " + std::to_string(k15June1995))));
        RollSlips(roll.Context());
        ASSERT_EQ(roll.Copies(113), 1);
        EXPECT_EQ(roll.Text(113, 3), "N");
        EXPECT_EQ(roll.Text(113, 78), c.codeText);
        EXPECT_EQ(roll.Text(113, 77), c.text);
        // Rolled twice: a year after the old date, and a day short of two years after it.
        EXPECT_EQ(roll.Long(113, 75), k15June1996);
        EXPECT_EQ(roll.Long(113, 76), k14June1997);
    }
    ASSERT_TRUE(roll.Load(Slip("N", "XORTSN", " str_1 \"0001\"")));
    RollSlips(roll.Context());
    // A missing date has to stay 0; adding a year to it would store a day number that looks like a
    // real date.
    EXPECT_EQ(roll.Long(113, 75), 0) << "no date, none rolled";
    EXPECT_EQ(roll.Long(113, 76), 0);
}

// fed_15 decides both routines, the other way round at 0 and below.
TEST_F(rollforward_Slips, OrtheInBothRoutines) {
    struct Case {
        const char* fed15;
        int copies;
        bool row;
    } cases[] = {{"0.00", 0, true}, {"-5.00", 1, false}, {"5.00", 1, true}, {"", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fed15);
        // The empty case leaves the fed_15 field out of the record altogether, and it must give
        // the same result as 0.00.
        ASSERT_TRUE(roll.Load(Slip("E", "XORTHE",
                                   std::string(" fed_9 9.00 fed_10 10.00 fed_18 18.00") +
                                       (*c.fed15 ? std::string(" fed_15 ") + c.fed15 : ""))));
        RollSlips(roll.Context());
        EXPECT_EQ(roll.Copies(95), c.copies);
        if (c.copies) {
            EXPECT_EQ(roll.Text(95, 5), "E");
            // Only cases with a copy get here, so std::stod is never given the empty string, on
            // which it would throw.
            EXPECT_DOUBLE_EQ(roll.Real(95, 13), std::stod(c.fed15));
        }
        // Runs on the same loaded slip as RollSlips. A fed_15 of 5.00 therefore shows up in both
        // forms, -5.00 only in form 95 and 0.00 only in form 421.
        RollTowssf(roll.Context());
        EXPECT_EQ(roll.Text(421, 1), c.row ? "E" : "");
        EXPECT_DOUBLE_EQ(roll.Real(421, 3), c.row ? 9.0 : 0.0);
        EXPECT_DOUBLE_EQ(roll.Real(421, 4), c.row ? 10.0 : 0.0);
        EXPECT_DOUBLE_EQ(roll.Real(421, 5), c.row ? 18.0 : 0.0);
    }
}

// Ten rows of "ORTHE" slips; the twelfth and the ones after are not carried.
TEST_F(rollforward_Slips, TenRowsOfOrthe) {
    std::string slips;
    for (int i = 1; i <= 12; ++i)
        slips += Slip("E" + std::to_string(i), "XORTHE",
                      " fed_9 " + std::to_string(i) + " fed_10 1 fed_18 2 fed_15 1");
    ASSERT_TRUE(roll.Load(slips));
    RollTowssf(roll.Context());
    // A row takes seven elements, so row r starts at 1 + 7 * r and the last one, r = 9, at 64.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(roll.Text(421, static_cast<uint16_t>(1 + 7 * r)), "E" + std::to_string(r + 1));
    EXPECT_DOUBLE_EQ(roll.Real(421, 66), 10.0) << "the last row at 64, 66, 67 and 68";
    EXPECT_DOUBLE_EQ(roll.Real(421, 67), 1.0);
    EXPECT_DOUBLE_EQ(roll.Real(421, 68), 2.0);
    // An eleventh row would start at 1 + 7 * 10 = 71. Element 91 below is where the rows of the
    // other kinds begin.
    EXPECT_DOUBLE_EQ(roll.Real(421, 71), 0.0) << "not an eleventh row";
    EXPECT_EQ(roll.Text(421, 91), "");
}

// Twenty rows for the four other kinds together, in the order ORTHC, ORTHD, ORTHF, ORTHG.
TEST_F(rollforward_Slips, TwentyRowsOfTheOtherKinds) {
    std::string slips;
    // The slips are loaded in the reverse of the expected order, so the order of the rows must
    // come from the routine and not from the file. Of the 24 slips, G3 to G6 find no row left.
    for (const char* kind : {"G", "F", "D", "C"})
        for (int i = 1; i <= 6; ++i)
            slips += Slip(std::string(kind) + std::to_string(i), std::string("XORTH") + kind,
                          " fed_9 " + std::to_string(i) + " fed_10 1.00");
    ASSERT_TRUE(roll.Load(slips));
    RollTowssf(roll.Context());
    const char* expected[20] = {"C1", "C2", "C3", "C4", "C5", "C6", "D1", "D2", "D3", "D4",
                                "D5", "D6", "F1", "F2", "F3", "F4", "F5", "F6", "G1", "G2"};
    for (int r = 0; r < 20; ++r) {
        EXPECT_EQ(roll.Text(421, static_cast<uint16_t>(91 + 7 * r)), expected[r]) << r;
        EXPECT_DOUBLE_EQ(roll.Real(421, static_cast<uint16_t>(94 + 7 * r)), 1.0) << r;
    }
    // The last row starts at 91 + 7 * 19 = 224, so its fed_9 is at 226 and holds the 2 of slip G2.
    EXPECT_DOUBLE_EQ(roll.Real(421, 93 + 7 * 19), 2.0);
    EXPECT_EQ(roll.Text(421, 1), "") << "none of them is an ORTHE row";
}

TEST_F(rollforward_Slips, WhichOtherSlipsMakeARow) {
    // With fed_11 at 0 a fed_10 above 0 is enough. With fed_11 at 50, que_1 must lie strictly
    // between 0 and 100: 99.99 makes a row, 100 and 0 do not. A fed_10 of 0 or a fed_11 of -1
    // makes none.
    struct Case {
        const char* amounts;
        bool row;
    } cases[] = {
        {" fed_10 100 fed_11 50 que_1 100", false},
        {" fed_10 100 fed_11 50 que_1 99.99", true},
        {" fed_10 100 fed_11 0", true},
        {" fed_10 0 fed_11 0", false},
        {" fed_10 100 fed_11 50 que_1 0", false},
        {" fed_10 100 fed_11 -1 que_1 50", false},
        {" fed_10 0.01 fed_11 0.01 que_1 0.01", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amounts);
        ASSERT_TRUE(roll.Load(Slip("C", "XORTHD", c.amounts)));
        RollTowssf(roll.Context());
        EXPECT_EQ(roll.Text(421, 91), c.row ? "C" : "");
    }
}

TEST_F(rollforward_Slips, TowssfCellsWhenPresentAndAboveZero) {
    // The two cells go over together or not at all: 7.10 beside 0.00 leaves both elements at 0,
    // and so do two good amounts without the TOWSSF form line.
    struct Case {
        const char* setting;
        double e71, e73;
    } cases[] = {
        {"form TOWSSF 2 1\ncell 19827 7.10\ncell 19865 7.30\n", 7.1, 7.3},
        {"form TOWSSF 2 1\ncell 19827 7.10\ncell 19865 0.00\n", 0, 0},
        {"cell 19827 7.10\ncell 19865 7.30\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(roll.Load(c.setting));
        RollTowssf(roll.Context());
        EXPECT_DOUBLE_EQ(roll.Real(421, 71), c.e71);
        EXPECT_DOUBLE_EQ(roll.Real(421, 73), c.e73);
    }
}

}  // namespace
