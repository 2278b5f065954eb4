// The routines over last year's fixed cells: the cases where a rule or a reading mode decides
// what an element gets.

#include <gtest/gtest.h>

#include <string>

#include "main/docheader.h"
#include "rollcases.h"
#include "rollforward/rolldriver.h"

namespace rolltest {
namespace {

// A case gives its name, the routine, the old cells, the elements locked before the run, and the
// elements wanted afterwards. The third value of an old cell is its override mark, and the fourth
// value of a wanted element is its expected lock.
TEST(rollforward_FixedCells, RulesAndModes) {
    // Several cases pair a rule with its opposite, so change them together. In form 216 the rows
    // are 18 apart on both sides: row 4 reads cell 4710 + 72 = 4782 and fills element 56 + 72 =
    // 128 with the given "2", while the empty rows 0 and 9 get "5" in elements 56 and 218. With
    // element 48 of form 205 locked, element 47 still receives 250.
    RunCases({
        {"an empty name leaves element 10 empty",
         "RollForm199",
         {{2548, ""}, {2555, "12 MAIN ST"}},
         {},
         {{199, 10, ""}, {199, 17, "12 MAIN ST"}}},
        {"a name is carried without its outer blanks",
         "RollForm199",
         {{2548, "  JOHN SMITH  "}, {2549, "46454286"}},
         {},
         {{199, 10, "JOHN SMITH"}, {199, 11, "46454286"}}},
        {"a six-character postal code gets a blank after its third character",
         "RollForm192",
         {{9302, "H2X1Y4"}, {9307, "K1A"}},
         {},
         {{192, 5, "H2X 1Y4"}, {192, 10, "K1A"}}},
        {"an override mark locks an element of an (o) run only",
         "RollForm192",
         {{9298, "A", 0x80}, {9311, "B", 0x80}},
         {},
         {{192, 1, "A", 1}, {192, 14, "B", 0}}},
        {"an empty 2886 leaves element 48 unset",
         "RollForm205",
         {{2886, ""}, {2890, "10.50"}},
         {},
         {{205, 48, ""}, {205, 47, ""}, {205, 51, "10.50"}}},
        {"any text in 2886 gives 12 months", "RollForm205", {{2886, "x"}}, {}, {{205, 48, "12"}}},
        {"a locked element 48 keeps its value",
         "RollForm205",
         {{2886, "250"}},
         {{205, 48}},
         {{205, 48, "", 1}, {205, 47, "250"}}},
        {"a whole number other than 0 in 2963 gives 12 months",
         "RollForm206",
         {{2963, "2"}, {2979, "7.25"}},
         {},
         {{206, 52, "12"}, {206, 68, "7.25"}}},
        {"0 in 2963 leaves element 52 unset", "RollForm206", {{2963, "0"}}, {}, {{206, 52, ""}}},
        {"empty rows get 5 in their code element; a given code is kept",
         "RollForm216",
         {{4710, ""}, {4710 + 18 * 4, "2"}, {4710 + 18 * 9, ""}},
         {},
         {{216, 56, "5"}, {216, 56 + 18 * 4, "2"}, {216, 56 + 18 * 9, "5"}}},
        {"0 in 6700 carries the partner's document name",
         "RollForm216",
         {{6700, "0"}, {4655, "SMITHJAN"}},
         {},
         {{216, 1, "SMITHJAN"}}},
        {"any other number in 6700 leaves element 1 empty",
         "RollForm216",
         {{6700, "1"}, {4655, "SMITHJAN"}},
         {},
         {{216, 1, ""}}},
        {"a negative number in 6700 leaves element 1 empty",
         "RollForm216",
         {{6700, "-3"}, {4655, "SMITHJAN"}},
         {},
         {{216, 1, ""}}},
        {"element 18 of form 237 is N afterwards", "RollForm237", {}, {}, {{237, 18, "N"}}},
        {"a locked element 18 keeps its value", "RollForm237", {}, {{237, 18}}, {{237, 18, "", 1}}},
        {"telephone numbers are shaped, postal codes split, names go to form 216",
         "RollForm237",
         {{3898, "514 555-1234"}, {3954, "J4B5E9", 0x80}, {3910, "ANNE"}, {3990, "PAUL", 0x80}},
         {},
         {{237, 15, "(514)555-1234"},
          {237, 71, "J4B 5E9", 1},
          {216, 6, "ANNE"},
          {216, 8, "PAUL", 1}}},
    });
}

// Forms 199 and 216 fill the document header when the return is finished: an empty old name
// leaves the header's name empty, and the partner's document is named only when 6700 holds 0.
TEST(rollforward_FixedCells, HeaderFromTheRolledForms) {
    // The two cases cross the rules: one has no name but a partner, the other a name but no
    // partner, so neither header field can be filled by the other's condition.
    struct Case {
        const char* name;
        const char* partnerTest;  // old 6700
        const char* headerName;
        // The expected document name is the text of 4655 with ".95" added.
        const char* headerPartner;
    } cases[] = {
        {"", "0", "", "GAGNONP.95"},
        {"MARIE GAGNON", "1", "MARIE GAGNON", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RollFixture roll;
        ASSERT_TRUE(roll.Load("first \"OLD\"\n"));
        roll.SetOld(2548, c.name);
        roll.SetOld(2549, "46454286");
        roll.SetOld(6700, c.partnerTest);
        // Set in both cases, so an empty partner name can only be due to the number in 6700.
        roll.SetOld(4655, "GAGNONP");
        RunRoutine(roll, "RollForm199");
        RunRoutine(roll, "RollForm216");
        // Must come after both routines, because it fills the header from the elements they wrote
        // in forms 199 and 216.
        FinishRolledReturn(roll.Context());
        const KDocHeader& header = roll.Document().HeaderImage(0);
        EXPECT_EQ(std::string(header.szName), c.headerName);
        // The text in 2549 arrives as a number, and it is expected in the first case too, where
        // the name is empty.
        EXPECT_EQ(header.dwSin, 46454286u);
        EXPECT_EQ(std::string(header.szPartnerFile), c.headerPartner);
    }
}

}  // namespace
}  // namespace rolltest
