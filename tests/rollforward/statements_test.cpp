// The income-statement families: the skip cells, the summary cells written after the slots, the
// amount blocks, and the rental slots' schedule copies.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/relation.h"
#include "rollfixture.h"
#include "rollforward/rollsteps.h"
#include "rollstructure.h"

namespace {

using rolltest::RollFixture;
using rolltest::Structure;

void RunStep(RollFixture& roll, const char* routine) {
    RollFn run = FindRollRoutine(routine);
    ASSERT_NE(run, nullptr) << routine;
    run(roll.Context());
}

// Element `element` of a copy that is not the current one.
std::string TextOf(RollFixture& roll, uint16_t form, uint16_t copy, uint16_t element) {
    const KFlagType* value = roll.Forms().GetElement(form, element, copy);
    return value != nullptr && value->GetType() == KFlagType::isString
               ? std::string(*static_cast<const KString*>(value))
               : std::string("(none)");
}

// The copy of `form` linked from element `element` of the summary form's current copy.
uint16_t LinkedCopy(RollFixture& roll, uint16_t summary, uint16_t element, uint16_t form) {
    KDatabase& forms = roll.Forms();
    const XRelationNode* node = forms.FindLinked(KJumpInfoEx(form, 0, 0, -1), summary,
                                                 forms.GetCurrentCopy(summary), element);
    return node != nullptr ? node->GetKey().wCopy : 0;
}

// Only "y" and "o" exactly skip a slot; "Y", "O" and "y " do not.
TEST(rollforward_Statements, TheSkipCell) {
    struct Case {
        const char* skip;
        int copies;
    } cases[] = {{"y", 0}, {"o", 0}, {"Y", 1}, {"O", 1}, {"y ", 1}, {"n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.skip + "'");
        RollFixture roll;
        ASSERT_TRUE(
            roll.Load(std::string("form TOABUA 9 \"") + c.skip + "\"\nform TOABUA 2 \"CAFE\"\n"));
        RunStep(roll, "RollToabu");
        EXPECT_EQ(roll.Copies(24), c.copies);
        EXPECT_EQ(roll.Copies(391), c.copies) << "the companion goes with it";
        if (c.copies) {
            EXPECT_EQ(roll.Text(24, 2), "CAFE");
        }
    }
}

// The summary cells after the slots are written when no slot is there at all.
TEST(rollforward_Statements, SummaryCellsWithoutAnyStatement) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("cell 649 \"BU58\"\ncell 651 \"BU60\"\ncell 658 1.50\ncell 659 2.50\n"
                  "cell 660 3.50\ncell 661 4.50\ncell 657 1000\n"
                  "cell 12131 \"CO27\"\ncell 12133 \"CO29\"\ncell 12135 2000\n"));
    RunStep(roll, "RollToabu");
    RunStep(roll, "RollToacoa");
    EXPECT_EQ(roll.Copies(24), 0);
    EXPECT_EQ(roll.Copies(23), 0);
    EXPECT_EQ(roll.Text(193, 58), "BU58");
    EXPECT_EQ(roll.Text(193, 60), "BU60");
    EXPECT_DOUBLE_EQ(roll.Real(193, 67), 1.50);
    EXPECT_DOUBLE_EQ(roll.Real(193, 70), 4.50);
    EXPECT_EQ(roll.Long(193, 65), 1001) << "the day after day 1000";
    EXPECT_NE(roll.Long(193, 66), 0);
    EXPECT_EQ(roll.Text(200, 27), "CO27");
    EXPECT_EQ(roll.Text(200, 29), "CO29");
    EXPECT_EQ(roll.Long(200, 30), 2001);
}

// A block whose test cell reads 0 copies its four cells and computes A + B - C - D; a test of 5
// leaves them. A cell that holds no number reads 0, never the amount read before it.
TEST(rollforward_Statements, AmountBlocks) {
    struct Case {
        const char* test;
        bool runs;
    } cases[] = {{"0", true}, {"0.00", true}, {"", true}, {"5", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.test + "'");
        RollFixture roll;
        std::string description = "form TOABUA 2 \"SHOP\"\n";
        if (*c.test)
            description += std::string("form TOABUA 174 ") + c.test + "\n";
        // First block: cells 153-156; 171 = 171 + 173 - 172 - 166.
        description +=
            "form TOABUA 153 1.00\nform TOABUA 156 4.00\nform TOABUA 171 100.00\n"
            "form TOABUA 173 20.00\nform TOABUA 172 5.00\nform TOABUA 166 7.25\n";
        // Second block: its test 199 and its cells empty.
        ASSERT_TRUE(roll.Load(description));
        RunStep(roll, "RollToabu");
        ASSERT_EQ(roll.Copies(24), 1);
        EXPECT_DOUBLE_EQ(roll.Real(24, 153), c.runs ? 1.00 : 0.00);
        EXPECT_DOUBLE_EQ(roll.Real(24, 156), c.runs ? 4.00 : 0.00);
        EXPECT_DOUBLE_EQ(roll.Real(24, 171), c.runs ? 107.75 : 0.00);
        EXPECT_DOUBLE_EQ(roll.Real(24, 196), 0.00) << "nothing read into the second block";
    }
}

// Three rental slots with their schedule forms: each slot's schedule goes into the first of
// the two form-40 copies that slot made (linked at element n + 68 of form 234); a schedule
// marked "X" in its cell 18 leaves its copy empty.
TEST(rollforward_Statements, RentalSchedulesGoIntoTheirSlotsCopies) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOAFRA 4 \"FIRST\"\nform TOAFRB 4 \"SECOND\"\n"
                  "form TOAFRC 4 \"THIRD\"\n"
                  "form TOANSA 1 \"SCHEDULE A\"\nform TOANSB 1 \"SCHEDULE B\"\n"
                  "form TOANSC 1 \"SCHEDULE C\"\nform TOANSC 18 \"X\"\n"
                  "form TOANSB 5 \"H2X1Y4\"\n"));
    RunStep(roll, "RollToafr");
    EXPECT_EQ(roll.Copies(28), 3);
    EXPECT_EQ(roll.Copies(40), 6);
    const char* expected[] = {"SCHEDULE A", "SCHEDULE B", ""};
    for (uint16_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const uint16_t first = LinkedCopy(roll, 234, static_cast<uint16_t>(n + 68), 40);
        const uint16_t second = LinkedCopy(roll, 234, static_cast<uint16_t>(n + 108), 40);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        EXPECT_EQ(TextOf(roll, 40, first, 1), expected[n - 1]);
        EXPECT_EQ(TextOf(roll, 40, first, 17), n == 3 ? "" : "X");
        EXPECT_EQ(TextOf(roll, 40, second, 1), "") << "the second copy stays empty";
        EXPECT_EQ(TextOf(roll, 40, second, 17), "");
    }
    const uint16_t b = LinkedCopy(roll, 234, 70, 40);
    EXPECT_EQ(TextOf(roll, 40, b, 5), "H2X 1Y4");
    EXPECT_EQ(TextOf(roll, 40, b, 12), "H2X 1Y4");
    EXPECT_EQ(Structure(roll, "RENTALS", {"toansa", "toafra"}),
              "form toafra\n"
              "  copy 1 logical toafra\n"
              "  copy 2 logical toafrb\n"
              "  copy 3 logical toafrc\n"
              "form toansa\n"
              "  copy 1 logical toansa\n"
              "  copy 2 logical toansf\n"
              "  copy 3 logical toansb\n"
              "  copy 4 logical toansg\n"
              "  copy 5 logical toansc\n"
              "  copy 6 logical toansh\n"
              "link towfrm 1 26 0 toafra 1 0\n"
              "link towfrm 1 69 0 toansa 1 0\n"
              "link towfrm 1 109 0 toansa 2 0\n"
              "link towfrm 1 27 0 toafra 2 0\n"
              "link towfrm 1 70 0 toansa 3 0\n"
              "link towfrm 1 110 0 toansa 4 0\n"
              "link towfrm 1 28 0 toafra 3 0\n"
              "link towfrm 1 71 0 toansa 5 0\n"
              "link towfrm 1 111 0 toansa 6 0\n");
}

// The toatt family hangs its slots under three summary forms; the last slot under form 200.
TEST(rollforward_Statements, TheSummaryFormOfEachSlot) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOATTA 1 1.00\nform TOATTC 1 3.00\nform TOATTI 1 5.00\n"
                  "form TOATTI 2 \"LAST\"\ncell 12106 \"TWELVE\"\n"
                  "form TOATTG 1 7.00\n"));
    RunStep(roll, "RollToatt");
    RunStep(roll, "RollToattEToH");
    EXPECT_EQ(Structure(roll, "ATT", {"toatta", "toatte", "toattk", "toatto"}),
              "form toatta\n"
              "  copy 1 logical toatta\n"
              "  copy 2 logical toattc\n"
              "  copy 3 logical toatti\n"
              "form toatte\n"
              "  copy 1 logical toattg\n"
              "form toattk\n"
              "  copy 1 logical toattk\n"
              "  copy 2 logical toattm\n"
              "  copy 3 logical toatts\n"
              "form toatto\n"
              "  copy 1 logical toattq\n"
              "link towbus 1 99 0 toattk 1 0\n"
              "link towbus 1 31 0 toatta 1 0\n"
              "link towcom 1 16 0 toattk 3 0\n"
              "link towcom 1 15 0 toatta 3 0\n"
              "link towfis 1 99 0 toatto 1 0\n"
              "link towfis 1 31 0 toatte 1 0\n"
              "link towprf 1 99 0 toattk 2 0\n"
              "link towprf 1 31 0 toatta 2 0\n");
    EXPECT_EQ(roll.Text(200, 2), "TWELVE");
    EXPECT_EQ(roll.Text(200, 20), "LAST");
    EXPECT_DOUBLE_EQ(roll.Real(405, 1), 5.00) << "the last slot's copy stays current";
}

}  // namespace
