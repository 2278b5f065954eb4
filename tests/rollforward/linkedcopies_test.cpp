// The routines that build linked copies: the numbered rental copies under form 348 and the
// rental statement of form 353 with its amount row and classes.
#include "rollforward/linkedcopies.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "rollfixture.h"
#include "rollforward/rollsteps.h"
#include "rollstructure.h"

namespace {

using rolltest::RollFixture;
using rolltest::Structure;

// Only "toasrc" present: one copy of form 92 named toasrc, linked from element 4 of form 348; its
// skip cell "Y" does not skip; the house number and the street; the share of a(171) at 50 %.
TEST(rollforward_LinkedCopies, OnlyTheThirdRentalCopy) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOASRC 129 \"Y\"\n"
                  "form TOASRC 4 \"12 Main Street\"\n"
                  "form TOASRC 76 50.00\n"
                  "form TOASRC 171 1000.00\n"
                  "form TOASRC 88 200.00\n"
                  "form TOASRC 126 7.00\n"
                  "form TOASRC 127 8.00\n"
                  "form TOASRC 10 11.00\n"
                  "form TOASRC 12 16.00\n"
                  "form TOASRC 80 80.00\n"
                  "cell 6980 12\n"
                  "cell 7049 71\n"));
    RollFn run = FindRollRoutine("RollToasr");
    ASSERT_NE(run, nullptr);
    run(roll.Context());
    EXPECT_EQ(roll.Copies(92), 1);
    EXPECT_EQ(roll.Text(92, 131), "12");
    EXPECT_EQ(roll.Text(92, 8), "Main Street");
    EXPECT_DOUBLE_EQ(roll.Real(92, 164), 500.00);  // 0.01 x 50 x 1000.00
    EXPECT_DOUBLE_EQ(roll.Real(92, 81), 100.00);
    EXPECT_DOUBLE_EQ(roll.Real(92, 31), 0.00);
    EXPECT_DOUBLE_EQ(roll.Real(92, 126), 7.00) << "element 164 is not 0";
    EXPECT_DOUBLE_EQ(roll.Real(92, 127), 8.00) << "element 81 is not 0";
    EXPECT_DOUBLE_EQ(roll.Real(92, 10), 11.00);
    EXPECT_DOUBLE_EQ(roll.Real(92, 16), 16.00);
    EXPECT_DOUBLE_EQ(roll.Real(92, 80), 80.00);
    EXPECT_DOUBLE_EQ(roll.Real(348, 11), 12.00);
    EXPECT_DOUBLE_EQ(roll.Real(348, 71), 71.00);
    EXPECT_EQ(Structure(roll, "ASRC", {"toasra"}),
              "form toasra\n"
              "  copy 1 logical toasrc\n"
              "link towrnt 1 4 0 toasra 1 0\n");
}

// The skip cell: "y" and "o" skip exactly; "O" and "y " do not. Each copy k hangs from element
// k + 1 with its own logical form.
TEST(rollforward_LinkedCopies, SkipCellsAndTheElementOfEachCopy) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOASRA 129 \"y\"\n"
                  "form TOASRB 129 \"o\"\n"
                  "form TOASRD 129 \"O\"\n"
                  "form TOASRE 129 \"y \"\n"
                  "form TOASRJ 4 \"Elm\"\n"));
    RollToasr(roll.Context(), 0);
    EXPECT_EQ(roll.Copies(92), 3);
    EXPECT_EQ(roll.Text(92, 8), "Elm") << "the last copy carried stays current";
    EXPECT_EQ(roll.Text(92, 131), "");
    EXPECT_EQ(Structure(roll, "SKIPS", {"toasra"}),
              "form toasra\n"
              "  copy 1 logical toasrd\n"
              "  copy 2 logical toasre\n"
              "  copy 3 logical toasrj\n"
              "link towrnt 1 5 0 toasra 1 0\n"
              "link towrnt 1 6 0 toasra 2 0\n"
              "link towrnt 1 11 0 toasra 3 0\n");
}

// Without a positive percentage the shared cells are copied as they are.
TEST(rollforward_LinkedCopies, SharedCellsWithoutAPercentage) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load("form TOASRA 171 300.00\nform TOASRA 49 4.00\nform TOASRA 76 -5.00\n"));
    RollToasr(roll.Context(), 0);
    EXPECT_DOUBLE_EQ(roll.Real(92, 164), 300.00);
    EXPECT_DOUBLE_EQ(roll.Real(92, 42), 4.00);
    EXPECT_EQ(Structure(roll, "SHARED", {"toasra"}),
              "form toasra\n"
              "  copy 1 logical toasra\n"
              "link towrnt 1 2 0 toasra 1 0\n");
}

// All ten copies, rolled twice: the second run finds each copy again under its element.
TEST(rollforward_LinkedCopies, TheCopiesAreFoundAgain) {
    std::string description;
    for (const char* name : {"TOASRA", "TOASRB", "TOASRC", "TOASRD", "TOASRE", "TOASRF", "TOASRG",
                             "TOASRH", "TOASRI", "TOASRJ"})
        description +=
            std::string("form ") + name + " 10 " + std::to_string(name[5] - 'A' + 1) + ".00\n";
    RollFixture roll;
    ASSERT_TRUE(roll.Load(description));
    RollToasr(roll.Context(), 0);
    RollToasr(roll.Context(), 0);
    EXPECT_EQ(roll.Copies(92), 10);
    for (uint16_t copy = 1; copy <= 10; ++copy)
        EXPECT_DOUBLE_EQ(
            roll.Forms().GetElement(92, 10, copy) != nullptr
                ? static_cast<KReal*>(roll.Forms().GetElement(92, 10, copy))->GetValue()
                : -1,
            copy)
            << copy;
}

// Form 353: the cells at element + 9366 and the others; a positive a(14925) adds an amount row
// under element 130 (linked first), and the classes of "TORCRA" hang from element 29 either way;
// another statement's class is not carried.
TEST(rollforward_LinkedCopies, RentalStatementOfForm353) {
    for (const char* amount : {"0.00", "12.50"}) {
        SCOPED_TRACE(amount);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(std::string("cell 14925 ") + amount +
                              "\ncell 9422 56.00\ncell 9469 103.00\ncell 9435 61.00\n"
                              "cell 9488 118.00\n"
                              "record cca pool \"TORCRA\" class \"8\" descrip \"Shed\"\n"
                              "record cca pool \"TORCBA\" class \"8\" descrip \"Other\"\n"));
        RollFn run = FindRollRoutine("RollForm353");
        ASSERT_NE(run, nullptr);
        run(roll.Context());
        EXPECT_DOUBLE_EQ(roll.Real(353, 56), 56.00);
        EXPECT_DOUBLE_EQ(roll.Real(353, 103), 103.00);
        EXPECT_DOUBLE_EQ(roll.Real(353, 61), 61.00);
        EXPECT_DOUBLE_EQ(roll.Real(353, 118), 118.00);
        const bool row = std::string(amount) != "0.00";
        EXPECT_EQ(roll.Copies(221), row ? 1 : 0);
        if (row) {
            EXPECT_DOUBLE_EQ(roll.Real(221, 1), 12.50);
        }
        EXPECT_EQ(roll.Text(198, 12), "Shed");
        const std::string expected =
            std::string(
                "form torcaa\n"
                "  copy 1 logical torcra\n"
                "form towcls\n"
                "  copy 1\n") +
            "form toweaa\n" + (row ? "  copy 1\n" : "") + "link torcaa 1 1 0 towcls 1 0\n" +
            (row ? "link towrss 1 130 0 toweaa 1 0\n" : "") + "link towrss 1 29 0 torcaa 1 0\n";
        EXPECT_EQ(Structure(roll, "R353", {"torcaa", "towcls", "toweaa"}), expected);
    }
}

}  // namespace
