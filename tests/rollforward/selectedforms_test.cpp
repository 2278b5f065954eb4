// The routines over one selected old form, over real loaded old files and a new document: an
// absent form carries nothing (not even what another form left in the selected cells), the
// marks and amounts that decide a copy, the rows that are always carried, and the dates.
#include "rollforward/selectedforms.h"

#include <gtest/gtest.h>

#include <string>

#include "rollfixture.h"
#include "rollforward/rollshared.h"

namespace {

using rolltest::RollFixture;

// Day numbers: 1 January 1994 is 728249.
constexpr int32_t k15June1995 = 728249 + 365 + 151 + 14;
// Adds 366 rather than 365 because 29 February 1996 falls between the two dates.
constexpr int32_t k15June1996 = k15June1995 + 366;
// 728249 plus two years of 365 days is 1 January 1996; 31 more days give 1 February and 28 more
// give the 29th.
constexpr int32_t k29February1996 = 728249 + 365 + 365 + 31 + 28;
// Adding 365 to 29 February 1996 lands on 28 February 1997; a 366th day would give 1 March, which
// is not what the date roll stores.
constexpr int32_t k28February1997 = k29February1996 + 365;

// A form without stored data, or one the directory does not know, rolls nothing, even when the
// form selected before it holds cells of the same numbers.
TEST(rollforward_SelectedForms, AbsentFormCarriesNothingOfTheFormBefore) {
    // Pairs a routine with its new form number and one element the routine fills when its old form
    // is present.
    struct Case {
        void (*routine)(RollContext&);
        uint16_t form, element;
    } cases[] = {
        {RollToadbl, 49, 21},  {RollToagsr, 35, 9},   {RollToamed, 38, 53}, {RollToadis, 19, 4},
        {RollToadec, 135, 1},  {RollToashl, 91, 7},   {RollToaatc, 87, 15}, {RollToatlt, 100, 7},
        {RollToaalm, 222, 1},  {RollToatie, 98, 1},   {RollToaoht, 42, 78}, {RollToanrr, 39, 13},
        {RollToaexp, 25, 162}, {RollToacsb, 52, 179},
    };
    RollFixture roll;
    // toaown holds every cell a routine could take, with 7 in each.
    std::string description;
    // The 7 differs from the 0.0 of an element never written, so a value leaking from toaown would
    // show.
    for (int c = 1; c <= 66; ++c)
        description += "form TOAOWN " + std::to_string(c) + " 7\n";
    ASSERT_TRUE(roll.Load(description));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + "." + std::to_string(c.element));
        // Selected again for each case because the routine makes a selection of its own. The
        // result 1 proves that toaown's cells really are in place before the routine runs.
        ASSERT_EQ(SelectOldForm(roll.Context(), "toaown"), 1);
        c.routine(roll.Context());
        EXPECT_EQ(roll.Real(c.form, c.element), 0.0);
    }
    // The counterpart to the loop: after a good selection and a failed one, RollToaown still finds
    // its form and carries a 7. The zeros above therefore do not come from an empty old file.
    ASSERT_EQ(SelectOldForm(roll.Context(), "toaown"), 1);
    EXPECT_EQ(SelectOldForm(roll.Context(), "tonone"), 0) << "not in the forms directory";
    RollToaown(roll.Context());
    EXPECT_EQ(roll.Real(43, 35), 7.0) << "the present form is carried";
}

// towtwo, towcil and towotp carry some cells only when present, others always.
TEST(rollforward_SelectedForms, AlwaysCarriedRowsWithoutTheForm) {
    RollFixture roll;
    // Loads fixed cells and no form line, so all three forms count as absent. Every cell has its
    // own amount, which shows where a value came from: 8608 reaches element 41 as 8.0, while the
    // 1.00 of 8601 must not reach element 34.
    ASSERT_TRUE(
        roll.Load("cell 8601 1.00\ncell 8608 8.00\ncell 2173 2.00\ncell 2174 3.00\ncell 2163 4.00\n"
                  "cell 6603 5.00\ncell 6606 6.00\n"));
    RollTowtwo(roll.Context());
    RollTowcil(roll.Context());
    RollTowotp(roll.Context());
    EXPECT_EQ(roll.Real(389, 34), 0.0);
    EXPECT_EQ(roll.Real(389, 41), 8.0);
    EXPECT_EQ(roll.Real(195, 26), 0.0);
    EXPECT_EQ(roll.Real(195, 17), 3.0);
    EXPECT_EQ(roll.Real(195, 5), 4.0);
    EXPECT_EQ(roll.Real(263, 19), 0.0);
    EXPECT_EQ(roll.Real(263, 22), 6.0);

    // One stored cell is enough to make a form present. The cells that were held back above, 8601,
    // 2173 and 6603, must now arrive.
    ASSERT_TRUE(
        roll.Load("form TOWTWO 2 1\nform TOWCIL 2 1\nform TOWOTP 2 1\ncell 8601 1.00\n"
                  "cell 2173 2.00\ncell 6603 5.00\n"));
    RollTowtwo(roll.Context());
    RollTowcil(roll.Context());
    RollTowotp(roll.Context());
    EXPECT_EQ(roll.Real(389, 34), 1.0);
    EXPECT_EQ(roll.Real(195, 26), 2.0);
    EXPECT_EQ(roll.Real(263, 19), 5.0);
}

// Element 11 becomes "Y" in two ways: cell 8673 is exactly a lower-case "y" or "o", or cells 8663
// and 8677 both hold a capital "X". Capitals in 8673, a trailing blank, a small "x" or a single
// "X" leave it empty.
TEST(rollforward_SelectedForms, TowautYesMarks) {
    struct Case {
        const char* m8673;
        const char* m8663;
        const char* m8677;
        const char* element11;
    } cases[] = {
        {"y", "", "", "Y"}, {"o", "", "", "Y"},  {"Y", "", "", ""},
        {"O", "", "", ""},  {"", "X", "X", "Y"}, {"", "X", "x", ""},
        {"", "x", "X", ""}, {"n", "X", "", ""},  {"y ", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m8673) + "/" + c.m8663 + "/" + c.m8677);
        // A new fixture for each case keeps a "Y" stored by one case from satisfying the next.
        RollFixture roll;
        ASSERT_TRUE(roll.Load("form TOWAUT 2 1\ncell 8673 \"" + std::string(c.m8673) +
                              "\"\ncell 8663 \"" + c.m8663 + "\"\ncell 8677 \"" + c.m8677 +
                              "\"\ncell 8664 \"SMITH\"\ncell 8676 \"5145551234\"\n"));
        RollTowaut(roll.Context());
        EXPECT_EQ(roll.Text(188, 11), c.element11);
        // The name and the telephone number are carried whatever the marks say. The ten digits
        // 5145551234 are grouped as three, three and four.
        EXPECT_EQ(roll.Text(188, 2), "SMITH");
        EXPECT_EQ(roll.Text(188, 14), "(514)555-1234");
    }
}

// Here a lower-case "y" or "o" holds a block back, and anything else, including a capital or an
// empty mark, lets it through. With y/o/Y, elements 191 and 119 stay 0 and element 29 receives
// 3.00.
TEST(rollforward_SelectedForms, ToaexpBlocksByTheirMarks) {
    struct Case {
        const char* mark194;
        const char* mark123;
        const char* mark32;
        bool first, second, third;
    } cases[] = {
        {"n", "", "N", true, true, true},
        {"y", "o", "Y", false, false, true},
        {"Y", "O", "y", true, true, false},
        {"o", "x", "o", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mark194) + "/" + c.mark123 + "/" + c.mark32);
        RollFixture roll;
        // Cells 194, 123 and 32 are the marks of the three blocks, and 191, 119 and 29 are one
        // amount from each. Cell 162 belongs to no block, so it shows that a held-back block does
        // not end the routine.
        ASSERT_TRUE(roll.Load(std::string("form TOAEXP 194 \"") + c.mark194 +
                              "\"\nform TOAEXP 123 \"" + c.mark123 + "\"\nform TOAEXP 32 \"" +
                              c.mark32 +
                              "\"\nform TOAEXP 191 1.00\nform TOAEXP 119 2.00\n"
                              "form TOAEXP 29 3.00\nform TOAEXP 162 4.00\n"));
        RollToaexp(roll.Context());
        EXPECT_EQ(roll.Real(25, 191), c.first ? 1.0 : 0.0);
        EXPECT_EQ(roll.Real(25, 119), c.second ? 2.0 : 0.0);
        EXPECT_EQ(roll.Real(25, 29), c.third ? 3.0 : 0.0);
        EXPECT_EQ(roll.Real(25, 162), 4.0) << "after the blocks, always";
    }
}

// Each block's last row depends on an amount: 206 for the first, 137 for the second, and for
// the third its own mark cell 32 (not 44, where the pattern of the others would point).
TEST(rollforward_SelectedForms, ToaexpLastRowOfEachBlock) {
    // In each block the row is copied to the element seven below its cell: 211 to 204, 142 to 135,
    // 49 to 42. It is carried when the deciding cell reads as zero, so -1.00 stops it just as 0.01
    // does. In the last two cases cell 44 is set to the opposite of cell 32, so reading 44 by
    // mistake would reverse both results.
    struct Case {
        const char* setting;
        uint16_t element;
        double expected;
    } cases[] = {
        {"form TOAEXP 206 0.00\nform TOAEXP 211 5.00\n", 204, 5.0},
        {"form TOAEXP 206 0.01\nform TOAEXP 211 5.00\n", 204, 0.0},
        {"form TOAEXP 137 0.00\nform TOAEXP 142 6.00\n", 135, 6.0},
        {"form TOAEXP 137 -1.00\nform TOAEXP 142 6.00\n", 135, 0.0},
        {"form TOAEXP 32 \"n\"\nform TOAEXP 44 \"9\"\nform TOAEXP 49 7.00\n", 42, 7.0},
        {"form TOAEXP 32 \"1\"\nform TOAEXP 44 \"0\"\nform TOAEXP 49 7.00\n", 42, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(c.setting));
        RollToaexp(roll.Context());
        EXPECT_EQ(roll.Real(25, c.element), c.expected);
    }
}

// The amount in cell 211 decides for cells 179, 187 and 195, which lie 32, 24 and 16 below it; 212
// does the same for 180, 188 and 196. Carried cells keep their number as the element number.
TEST(rollforward_SelectedForms, ToacsbRowsOfAmountsNotAboveZero) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load(
        "form TOACSB 211 0.00\nform TOACSB 179 1.00\nform TOACSB 187 2.00\nform TOACSB 195 3\n"
        "form TOACSB 212 0.01\nform TOACSB 180 1.00\nform TOACSB 188 2.00\nform TOACSB 196 3\n"
        "form TOACSB 275 -4.00\nform TOACSB 243 5.00\nform TOACSB 259 4\n"
        "form TOACSB 346 0.00\nform TOACSB 330 3\n"));
    RollToacsb(roll.Context());
    EXPECT_EQ(roll.Real(52, 179), 1.0);
    EXPECT_EQ(roll.Real(52, 187), 2.0);
    EXPECT_EQ(roll.Long(52, 195), 1) << "a 3 becomes 1";
    EXPECT_EQ(roll.Real(52, 180), 0.0) << "an amount of 0.01 carries nothing";
    EXPECT_EQ(roll.Real(52, 188), 0.0);
    EXPECT_EQ(roll.Long(52, 196), 0);
    // The deciding amount in cell 275 is -4.00. A negative amount lets the row through here,
    // unlike in the last rows of toaexp, where it stops the copy.
    EXPECT_EQ(roll.Real(52, 243), 5.0);
    EXPECT_EQ(roll.Long(52, 259), 4) << "only a 3 changes";
    EXPECT_EQ(roll.Long(52, 330), 1);
}

// The two conditions are independent, so all four combinations are tried. A zero in 20601 lets
// 20671 through to element 79; a 2.00 in 20600 lets 20593 and 20608 through to elements 1 and 16.
// Each source cell holds the number of its element.
TEST(rollforward_SelectedForms, TowdprByItsTwoAmounts) {
    struct Case {
        const char* a20601;
        const char* a20600;
        double e79, e1, e16;
    } cases[] = {
        {"0.00", "0.00", 79, 0, 0},
        {"0.00", "2.00", 79, 1, 16},
        {"3.00", "2.00", 0, 1, 16},
        {"3.00", "0.00", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a20601) + "/" + c.a20600);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(std::string("form TOWDPR 2 1\ncell 20601 ") + c.a20601 +
                              "\ncell 20600 " + c.a20600 +
                              "\ncell 20671 79\ncell 20593 1\ncell 20608 16\n"));
        RollTowdpr(roll.Context());
        EXPECT_EQ(roll.Real(220, 79), c.e79);
        EXPECT_EQ(roll.Real(220, 1), c.e1);
        EXPECT_EQ(roll.Real(220, 16), c.e16);
    }
}

// A row whose first cell holds "C" is not carried; a carried row's date is rolled when the
// row holds one (a day number that is not 0).
TEST(rollforward_SelectedForms, TownorRowsAndTheirDates) {
    // A row takes seven cells, and a cell's element is its number less 6415: the rows start at
    // 6416, 6423 and 6430, giving elements 1, 8 and 15. The sixth cell is the old date, which
    // fills the fifth element with the day after and the sixth with the date a year on.
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOWNOR 2 1\n"
                  "cell 6416 \"C\"\ncell 6417 \"CLOSED\"\ncell 6421 " +
                  std::to_string(k15June1995) +
                  "\n"
                  "cell 6423 \"c\"\ncell 6424 \"OPEN\"\ncell 6428 " +
                  std::to_string(k29February1996) +
                  "\n"
                  "cell 6430 \"D\"\ncell 6431 \"NO DATE\"\ncell 6435 0\n"
                  "cell 6502 2.50\ncell 6507 7\n"));
    RollTownor(roll.Context());
    EXPECT_EQ(roll.Text(255, 1), "");
    EXPECT_EQ(roll.Text(255, 2), "");
    // The closed row did hold a date, 15 June 1995, so these zeros show that the mark also stops
    // the date roll.
    EXPECT_EQ(roll.Long(255, 5), 0);
    EXPECT_EQ(roll.Long(255, 6), 0);
    // A small "c" does not close a row; the comparison depends on case.
    EXPECT_EQ(roll.Text(255, 8), "c");
    EXPECT_EQ(roll.Text(255, 9), "OPEN");
    // The day after 29 February 1996 is 1 March 1996. The year's end falls back to 28 February
    // because 1997 has no 29th.
    EXPECT_EQ(roll.Long(255, 12), k29February1996 + 1);
    EXPECT_EQ(roll.Long(255, 13), k28February1997);
    EXPECT_EQ(roll.Text(255, 15), "D");
    EXPECT_EQ(roll.Text(255, 16), "NO DATE");
    EXPECT_EQ(roll.Long(255, 19), 0) << "no date, nothing rolled";
    EXPECT_EQ(roll.Long(255, 20), 0);
    // These two cells lie beyond the three rows and are carried although the first row is closed.
    EXPECT_EQ(roll.Real(255, 87), 2.5);
    EXPECT_EQ(roll.Real(255, 92), 7.0);
}

TEST(rollforward_SelectedForms, StoredDatesRollAsDayNumbers) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load("form TOAOHT 147 " + std::to_string(k15June1995) +
                          "\nform TOAOHT 78 1.00\nform TOAOHT 15 2.00\nform TOANRR 14 " +
                          std::to_string(k15June1995) + "\nform TOANRR 13 3.00\ncell 5625 " +
                          std::to_string(k15June1995) + "\nform TOWMED 2 1\ncell 5642 4.00\n"));
    RollToaoht(roll.Context());
    EXPECT_EQ(roll.Long(42, 147), k15June1996);
    EXPECT_EQ(roll.Real(42, 78), 1.0);
    // Cell 15 moves to element 24, while cells 147 and 78 keep their numbers.
    EXPECT_EQ(roll.Real(42, 24), 2.0);
    RollToanrr(roll.Context());
    EXPECT_EQ(roll.Long(39, 14), k15June1996);
    EXPECT_EQ(roll.Real(39, 13), 3.0);
    RollTowmed(roll.Context());
    // towmed fills a pair from the single old date in cell 5625: 16 June 1995 in element 1 and 15
    // June 1996 in element 2.
    EXPECT_EQ(roll.Long(249, 1), k15June1995 + 1);
    EXPECT_EQ(roll.Long(249, 2), k15June1996);
    EXPECT_EQ(roll.Real(249, 19), 4.0);

    // A date of 0 leaves the date element at 0 but must not hold back the amounts stored beside
    // it.
    ASSERT_TRUE(
        roll.Load("form TOAOHT 147 0\nform TOAOHT 78 1.00\nform TOANRR 14 0\n"
                  "form TOANRR 13 3.00\n"));
    RollToaoht(roll.Context());
    RollToanrr(roll.Context());
    EXPECT_EQ(roll.Long(42, 147), 0);
    EXPECT_EQ(roll.Real(42, 78), 1.0);
    EXPECT_EQ(roll.Long(39, 14), 0);
    EXPECT_EQ(roll.Real(39, 13), 3.0);
}

// towdon, towins and towfac read fixed cells only and do not test their selection.
TEST(rollforward_SelectedForms, UntestedSelections) {
    RollFixture roll;
    // No form line is loaded, so a routine that tested its selection would leave these elements at
    // 0.
    ASSERT_TRUE(
        roll.Load("cell 3351 1.45\ncell 3204 0.02\ncell 3345 1.43\ncell 3222 0.20\n"
                  "cell 11249 10.25\ncell 4312 -0.25\ncell 11228 0.18\n"
                  "cell 3492 0.03\ncell 3494 0.05\n"));
    RollTowdon(roll.Context());
    RollTowins(roll.Context());
    RollTowfac(roll.Context());
    EXPECT_DOUBLE_EQ(roll.Real(219, 145), 1.45);
    EXPECT_DOUBLE_EQ(roll.Real(219, 2), 0.02);
    EXPECT_DOUBLE_EQ(roll.Real(219, 143), 1.43);
    EXPECT_DOUBLE_EQ(roll.Real(219, 20), 0.20);
    // 10.25 plus -0.25 gives 10.00; the second cell is added with its sign.
    EXPECT_DOUBLE_EQ(roll.Real(238, 41), 10.00) << "the sum of 11249 and 4312";
    EXPECT_DOUBLE_EQ(roll.Real(238, 18), 0.18);
    EXPECT_DOUBLE_EQ(roll.Real(229, 3), 0.03);
    EXPECT_DOUBLE_EQ(roll.Real(229, 5), 0.05);
}

// The old override mark locks the new element where the list says (o), and nowhere else; the
// telephone and postal code shapes of toadis.
TEST(rollforward_SelectedForms, OverrideMarksAndShapes) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOWTWO 2 1\nform TOADIS 16 \"514 555-1234\"\n"
                  "form TOADIS 20 \"H2X1Y4\"\nform TOADIS 4 4.00\n"));
    // The flag 0x80 marks an old value as entered over a calculation. 8601 and 8608 have it and
    // 8602 does not, which separates the effect of the old mark from that of the list.
    roll.SetOld(8601, "1.00", 0x80);
    roll.SetOld(8602, "2.00", 0);
    roll.SetOld(8608, "8.00", 0x80);
    RollTowtwo(roll.Context());
    EXPECT_EQ(roll.Real(389, 34), 1.0);
    // Bit 1 of the new element's flags is the lock that keeps later stores from changing the
    // value.
    EXPECT_EQ(roll.Flags(389, 34) & 1, 1) << "listed with (o)";
    EXPECT_EQ(roll.Flags(389, 35) & 1, 0);
    EXPECT_EQ(roll.Real(389, 41), 8.0);
    EXPECT_EQ(roll.Flags(389, 41) & 1, 0) << "listed without (o)";
    RollToadis(roll.Context());
    // The blank and dash of the old number are dropped and its digits regrouped. The postal code
    // gains a blank after its third character.
    EXPECT_EQ(roll.Text(19, 16), "(514)555-1234");
    EXPECT_EQ(roll.Text(19, 20), "H2X 1Y4");
    EXPECT_EQ(roll.Real(19, 4), 4.0);
}

}  // namespace
