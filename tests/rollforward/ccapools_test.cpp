// The capital cost pools: a copy of form 287 per pool record of last year's cca table, the
// statement it belongs to, and its balance in the classes of the same name under that
// statement's class summary.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "rollfixture.h"
#include "rollforward/rollsteps.h"

namespace {

using rolltest::RollFixture;

void RunStep(RollFixture& roll, const char* routine) {
    RollFn run = FindRollRoutine(routine);
    ASSERT_NE(run, nullptr) << routine;
    run(roll.Context());
}

double RealOf(RollFixture& roll, uint16_t form, uint16_t copy, uint16_t element) {
    const KFlagType* value = roll.Forms().GetElement(form, element, copy);
    return value != nullptr && value->GetType() == KFlagType::isReal
               ? static_cast<const KReal*>(value)->GetValue()
               : -1;
}

// A pool record: continuity marked, its statement code in "pool", the balance cells 14719 to
// 14721 (additions, disposals, cca_claim) and 14743 on (amt_19 on).
std::string Pool(const char* pool, const char* cls, const char* more = "") {
    return std::string("record cca pool \"") + pool + "\" class \"" + cls +
           "\" continuity \"X\" descrip \"Pool " + cls + "\" ucc_beg 100.00 additions 10.00 " +
           "disposals 20.00 cca_claim 30.00 amt_19 1.00 " + more + "\n";
}

// The element-70 and element-72 values of each statement code, and a field too short to hold
// a code.
TEST(rollforward_CcaPools, StatementCodes) {
    struct Case {
        const char* pool;
        int32_t form, element;
    } cases[] = {
        {"TORCPB", 44, 27}, {"torcpb", 44, 27}, {"TORCFA", 26, 26}, {"TORCBC", 24, 28},
        {"TORCAe", 29, 30}, {"TORCAD", 29, 29}, {"TORCAA", 28, 26}, {"TORCCA", 23, 14},
        {"TORCRA", 353, 1}, {"TORCXA", 0, 0},   {"TORC", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(Pool(c.pool, "8")));
        RunStep(roll, "RollCcaPools");
        ASSERT_EQ(roll.Copies(287), 1);
        EXPECT_EQ(roll.Long(287, 70), c.form);
        EXPECT_EQ(roll.Long(287, 72), c.element);
        EXPECT_EQ(roll.Text(287, 1), "8");
        EXPECT_EQ(roll.Text(287, 71), "Pool 8");
        EXPECT_DOUBLE_EQ(roll.Real(287, 7), 40.00);  // 100 - 10 - 20 - 30
    }
}

// A pool whose ten amounts are all 0 leaves no copy; one amount not 0 keeps it; a class record
// (continuity not marked) is no pool.
TEST(rollforward_CcaPools, EmptyPoolsGo) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("record cca pool \"TORCPA\" class \"8\" continuity \"X\"\n"
                  "record cca pool \"TORCPA\" class \"10\" continuity \"X\" amt_1 0.01\n"
                  "record cca pool \"TORCPA\" class \"1\" ucc_beg 5.00\n"));
    RunStep(roll, "RollCcaPools");
    ASSERT_EQ(roll.Copies(287), 1);
    EXPECT_EQ(roll.Text(287, 1), "10");
    EXPECT_DOUBLE_EQ(roll.Real(287, 8), 0.01);
}

// The balance reaches the classes of the pool's statement: a business statement (its classes at
// element 80 of form 24), the professional statement of slot 2 (linked from element 27 of form
// 268), and the statement toacoa, whose classes hang at element 23. Only classes of the same
// name (letter case counts) take it.
TEST(rollforward_CcaPools, TheBalanceInTheClasses) {
    RollFixture roll;
    ASSERT_TRUE(
        roll.Load("form TOABUA 2 \"SHOP\"\nform TOAPRB 2 \"OFFICE\"\nform TOACOA 1 \"FIRM\"\n"
                  "record cca pool \"TORCBA\" class \"8\" descrip \"Tools\"\n"
                  "record cca pool \"TORCBA\" class \"10\" descrip \"Van\"\n"
                  "record cca pool \"TORCPB\" class \"8\" descrip \"Desks\"\n"
                  "record cca pool \"TORCCA\" class \"8\" descrip \"Press\"\n"
                  "record cca pool \"TORCCA\" class \"43a\" descrip \"Lathe\"\n" +
                  Pool("TORCBA", "8") + Pool("torcpb", "8", "amt_20 2.00") +
                  Pool("TORCCA", "8", "amt_21 3.00") + Pool("TORCCA", "43A")));
    for (const char* step : {"RollToabu", "RollToacoa", "RollToapr", "RollCcaPools"})
        RunStep(roll, step);
    ASSERT_EQ(roll.Copies(198), 5);
    // 10 + 20 + 30 + 1 (+ the pool's further amounts).
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 1, 26), 61.00) << "TORCBA class 8";
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 1, 27), 61.00);
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 2, 26), 0.00) << "TORCBA class 10: no pool";
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 3, 26), 64.00) << "TORCCA class 8, under element 23";
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 4, 26), 0.00) << "43a is not 43A";
    EXPECT_DOUBLE_EQ(RealOf(roll, 198, 5, 26), 63.00) << "TORCPB class 8";
}

}  // namespace
