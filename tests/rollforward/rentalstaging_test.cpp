// The rental statements: last year's fixed cells staged into toarev and toaref, then carried
// into forms 85 and 83; the staging lives in memory only.
#include "rollforward/rentalstaging.h"

#include <gtest/gtest.h>

#include <string>

#include "rollfixture.h"
#include "tests/support/filebytes.h"

namespace {

using rolltest::RollFixture;

TEST(rollforward_RentalStaging, StagedValuesReachTheirElements) {
    struct Case {
        const char* setting;
        void (*routine)(RollContext&);
        uint16_t form, element;
        double expected;
    } cases[] = {
        // 4248 plus 4580 as whole numbers: toarev cell 61, element 62 of form 85.
        {"cell 4248 1500\ncell 4580 250\n", RollToarev, 85, 62, 1750},
        {"cell 4248 1500\ncell 4580 250\n", RollToaref, 83, 210, 1750},
        {"cell 4248 1500\ncell 4580 -2000\n", RollToarev, 85, 62, -500},
        // Element 17 takes toarev cell 16, the staged 7327; element 14 is never written.
        {"cell 7327 16.25\n", RollToarev, 85, 17, 16.25},
        {"cell 7327 16.25\ncell 7325 13.00\n", RollToarev, 85, 14, 0},
        // Element 194 of form 83 takes toaref cell 475 (the staged 7283), not cell 5.
        {"cell 7283 4.75\nform TOAREF 5 \"5\"\n", RollToaref, 83, 194, 4.75},
        {"cell 7283 4.75\n", RollToarev, 85, 401, 4.75},
        {"cell 7284 2.84\n", RollToaref, 83, 266, 2.84},
        {"cell 4429 44.29\n", RollToaref, 83, 268, 44.29},
        {"cell 4429 44.29\n", RollToarev, 85, 398, 44.29},
        {"cell 7263 72.63\n", RollToaref, 83, 261, 72.63},
        // toaref cell 72 (the staged 7251) is carried last into element 262, over cell 73.
        {"cell 7251 72.51\nform TOAREF 73 0.73\n", RollToaref, 83, 262, 72.51},
        {"cell 7307 100\ncell 7306 7\n", RollToarev, 85, 194, 107},
        {"cell 7307 100\ncell 7306 7\n", RollToaref, 83, 254, 107},
        {"cell 7277 2.77\n", RollToarev, 85, 281, 2.77},
        {"cell 7277 2.77\n", RollToaref, 83, 284, 2.77},
        // Cells of the old forms carried as they stand.
        {"form TOAREV 292 2.92\nform TOAREV 388 3.88\n", RollToarev, 85, 388, 3.88},
        {"form TOAREF 481 4.81\n", RollToaref, 83, 481, 4.81},
        {"form TOAREF 95 0.95\n", RollToaref, 83, 95, 0.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " -> " + std::to_string(c.form) + "." +
                     std::to_string(c.element));
        RollFixture roll;
        ASSERT_TRUE(roll.Load(c.setting));
        c.routine(roll.Context());
        EXPECT_DOUBLE_EQ(roll.Real(c.form, c.element), c.expected);
    }
}

// The three long elements of form 83 add two cells as unsigned 32-bit numbers.
TEST(rollforward_RentalStaging, ToarefSumsModulo32Bits) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOAREF 348 -1\nform TOAREF 349 2\nform TOAREF 443 70000\n"
                  "form TOAREF 444 70000\nform TOAREF 158 5\nform TOAREF 159 0\n"));
    RollToaref(roll.Context());
    EXPECT_EQ(roll.Long(83, 349), 1);
    EXPECT_EQ(roll.Long(83, 444), 140000);
    EXPECT_EQ(roll.Long(83, 159), 5);
}

// Without stored data the forms are staged and carried all the same; the old file is not
// written.
TEST(rollforward_RentalStaging, WithoutTheOldFormsAndWithoutWriting) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load("cell 7322 1.00\ncell 7327 2.00\ncell 7268 3.00\n"));
    const std::string path = roll.Path("LASTYEAR1.94");
    const auto before = testsupport::ReadFile(path);
    ASSERT_FALSE(before.empty());
    RollToarev(roll.Context());
    RollToaref(roll.Context());
    EXPECT_EQ(roll.Real(85, 2), 1.0);
    EXPECT_EQ(roll.Real(85, 17), 2.0);
    EXPECT_EQ(roll.Real(85, 254), 3.0);
    EXPECT_EQ(roll.Real(83, 190), 1.0);
    EXPECT_EQ(roll.Real(83, 195), 2.0);
    EXPECT_EQ(roll.Real(83, 275), 3.0);
    EXPECT_EQ(roll.OldText(7322), "1.00") << "the fixed cells stay as they were";
    EXPECT_EQ(testsupport::ReadFile(path), before);
}

}  // namespace
