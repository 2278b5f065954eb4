// The capital cost classes of a statement, from last year's cca and asset tables through the
// filter rules and the cell field maps, into class copies linked under one summary copy.
#include "rollforward/ccaclasses.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/kdatabase.h"
#include "rollfixture.h"
#include "rollstructure.h"

namespace {

using rolltest::RollFixture;
using rolltest::Structure;

// A statement copy of form 24 and its companion 391 to hang the classes from, as the
// business statements of the first slot do (element 80, logical forms torcba / torcbf).
void RollBusinessClasses(RollFixture& roll) {
    ASSERT_EQ(roll.Forms().AddCopy(24), 1);
    ASSERT_EQ(roll.Forms().AddCopy(391), 1);
    RollCcaClasses(roll.Context(), "TORCBA", 24, 391, 80, 1, 583, 653);
}

std::string ClassStructure(RollFixture& roll, const char* name) {
    return Structure(
        roll, name,
        {"torcaa", "towpv", "towcls", "towli", "torfa", "torfaa", "torfaz", "towfa", "towfaa"});
}

// Two classes "10.1" and one "8": one summary copy with three jumps, in table order; the
// second parent gets a summary copy of its own without classes; other statements' classes
// and a class carried on ("continuity" marked) stay out.
TEST(rollforward_CcaClasses, TwoPassengerClassesAndOneOther) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load(
        "record cca pool \"TORCBA\" class \"10.1\" descrip \"Van\" f_rate 30.00 ucc_beg 900.00 "
        "amt_3 50.00 amt_4 50.00\n"
        "record cca pool \"TORCBB\" class \"8\" descrip \"Not this statement\"\n"
        "record cca pool \"TORCBA\" class \"8\" descrip \"Tools\" f_rate 20.00 amt_1 20.00 "
        "ucc_beg 100.00\n"
        "record cca pool \"TORCBA\" class \"10\" continuity \"X\" descrip \"A pool\"\n"
        "record cca pool \"torcba\" class \"10.1\" descrip \"Car\" amt_3 10.00 amt_4 12.00\n"));
    RollBusinessClasses(roll);
    EXPECT_EQ(ClassStructure(roll, "CLASSES"),
              "form torcaa\n"
              "  copy 1 logical torcba\n"
              "  copy 2 logical torcbf\n"
              "form torfa\n"
              "form torfaa\n"
              "form torfaz\n"
              "form towcls\n"
              "  copy 1\n"
              "form towfa\n"
              "form towfaa\n"
              "form towli\n"
              "form towpv\n"
              "  copy 1\n"
              "  copy 2\n"
              "link toabua 1 80 0 torcaa 1 0\n"
              "link torcaa 1 1 0 towpv 1 0\n"
              "link torcaa 1 2 0 towcls 1 0\n"
              "link torcaa 1 3 0 towpv 2 0\n"
              "link toabuf 1 80 0 torcaa 2 0\n");
    KDatabase& forms = roll.Forms();
    forms.SelectCopy(270, 1);
    EXPECT_EQ(roll.Text(270, 2), "10.1");
    EXPECT_DOUBLE_EQ(roll.Real(270, 1), 30.00);
    EXPECT_EQ(roll.Text(270, 12), "Van");
    EXPECT_DOUBLE_EQ(roll.Real(270, 24), 900.00);
    EXPECT_EQ(roll.Flags(270, 14) & 1, 0) << "14 equals 3";
    forms.SelectCopy(270, 2);
    EXPECT_EQ(roll.Text(270, 12), "Car");
    EXPECT_DOUBLE_EQ(roll.Real(270, 3), 10.00);
    EXPECT_DOUBLE_EQ(roll.Real(270, 14), 12.00);
    EXPECT_EQ(roll.Flags(270, 14) & 1, 1) << "14 differs from 3";
    EXPECT_EQ(roll.Text(198, 2), "8");
    EXPECT_EQ(roll.Text(198, 12), "Tools");
    EXPECT_EQ(roll.Text(198, 39), "N");
    EXPECT_DOUBLE_EQ(roll.Real(198, 1), 20.00);
    EXPECT_DOUBLE_EQ(roll.Real(198, 3), 100.00);
}

// The skip marks: "O" and "Y" (exactly) leave a class out with its assets, "o" does not; a
// class 10.1 whose cell 6805 holds a number is left out; a statement without a carried class
// gets no summary copy.
TEST(rollforward_CcaClasses, ClassesLeftOut) {
    struct Case {
        const char* records;
        int summaries;
        int classes;  // copies of 198, 244 and 270
    } cases[] = {
        {"record cca pool \"TORCBA\" class \"13\" carried \"O\"\n", 0, 0},
        {"record cca pool \"TORCBA\" class \"13\" carried \"o\"\n", 2, 1},
        {"record cca pool \"TORCBA\" class \"8\" carried \"Y\"\n", 0, 0},
        {"record cca pool \"TORCBA\" class \"8\" carried \"y\"\n", 2, 1},
        {"record cca pool \"TORCBA\" class \"10.1\" listed 1\n", 0, 0},
        {"record cca pool \"TORCBA\" class \"10.1\" listed 0\n", 2, 1},
        {"record cca pool \"TORCBB\" class \"10.1\"\n", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        RollFixture roll;
        ASSERT_TRUE(roll.Load(c.records));
        RollBusinessClasses(roll);
        EXPECT_EQ(roll.Copies(124), c.summaries);
        EXPECT_EQ(roll.Copies(198) + roll.Copies(244) + roll.Copies(270), c.classes);
    }
}

// A class 13 with three assets: one copy of 139 and one of 141 under element 27 of its class
// copy, and three asset copies, each under a jump of 139 and the same jump of 141. Another
// class 13 under another lease keeps its own asset.
TEST(rollforward_CcaClasses, LeaseholdAssets) {
    RollFixture roll;
    std::string description =
        "record cca pool \"TORCBA\" class \"13\" lease_int \"L1\" descrip \"Store\" "
        "amt_2 500.00 amt_4 100.00 amt_3 80.00 amt_5 20.00 amt_6 7.00\n";
    for (const char* name : {"Floor", "Walls", "Signs"})
        description += std::string(
                           "record asset pool \"TORCBA\" class \"13\" lease_int \"L1\" "
                           "descrip \"") +
                       name + "\" amt_1 3.00 amt_2 10.00 amt_4 5.00 amt_3 15.00 amt_5 1.00\n";
    description +=
        "record asset pool \"TORCBA\" class \"13\" lease_int \"L2\" descrip \"Other lease\"\n"
        "record cca pool \"TORCBA\" class \"13\" lease_int \"L2\" descrip \"Office\"\n";
    ASSERT_TRUE(roll.Load(description));
    RollBusinessClasses(roll);
    EXPECT_EQ(ClassStructure(roll, "LEASES"),
              "form torcaa\n"
              "  copy 1 logical torcba\n"
              "  copy 2 logical torcbf\n"
              "form torfa\n"
              "form torfaa\n"
              "  copy 1\n"
              "  copy 2\n"
              "form torfaz\n"
              "  copy 1\n"
              "  copy 2\n"
              "form towcls\n"
              "form towfa\n"
              "form towfaa\n"
              "  copy 1\n"
              "  copy 2\n"
              "  copy 3\n"
              "  copy 4\n"
              "form towli\n"
              "  copy 1\n"
              "  copy 2\n"
              "form towpv\n"
              "link toabua 1 80 0 torcaa 1 0\n"
              "link torcaa 1 1 0 towli 1 0\n"
              "link torcaa 1 2 0 towli 2 0\n"
              "link torfaa 1 1 0 towfaa 1 0\n"
              "link torfaa 1 2 0 towfaa 2 0\n"
              "link torfaa 1 3 0 towfaa 3 0\n"
              "link torfaa 2 1 0 towfaa 4 0\n"
              "link torfaz 1 1 0 towfaa 1 0\n"
              "link torfaz 1 2 0 towfaa 2 0\n"
              "link torfaz 1 3 0 towfaa 3 0\n"
              "link torfaz 2 1 0 towfaa 4 0\n"
              "link towli 1 27 0 torfaa 1 0\n"
              "link towli 1 27 0 torfaz 1 0\n"
              "link towli 2 27 0 torfaa 2 0\n"
              "link towli 2 27 0 torfaz 2 0\n"
              "link toabuf 1 80 0 torcaa 2 0\n");
    KDatabase& forms = roll.Forms();
    forms.SelectCopy(244, 1);
    EXPECT_EQ(roll.Text(244, 12), "Store");
    EXPECT_DOUBLE_EQ(roll.Real(244, 3), 400.00);  // 500.00 - 100.00
    EXPECT_DOUBLE_EQ(roll.Real(244, 14), 60.00);  // 80.00 - 20.00
    EXPECT_DOUBLE_EQ(roll.Real(244, 26), 7.00);
    EXPECT_EQ(roll.Flags(244, 14) & 1, 1);
    forms.SelectCopy(228, 2);
    EXPECT_EQ(roll.Text(228, 11), "Walls");
    EXPECT_EQ(roll.Text(228, 1), "TORCBA");
    EXPECT_DOUBLE_EQ(roll.Real(228, 3), 3.00);
    EXPECT_DOUBLE_EQ(roll.Real(228, 8), 3.00);
    EXPECT_DOUBLE_EQ(roll.Real(228, 5), 15.00);   // 10.00 + 5.00
    EXPECT_DOUBLE_EQ(roll.Real(228, 10), 16.00);  // 15.00 + 1.00
    EXPECT_EQ(roll.Flags(228, 10) & 1, 1);
}

// The assets of another class: those sold (cell 3451 not 0) stay out; the others go under one
// copy of 138 linked from element 32 of the class copy, one jump each.
TEST(rollforward_CcaClasses, AssetsOfAnotherClass) {
    RollFixture roll;
    ASSERT_TRUE(roll.Load(
        "record cca pool \"TORCBA\" class \"8\" lease_int \"\" descrip \"Tools\"\n"
        "record asset pool \"TORCBA\" class \"8\" descrip \"Drill\" cost 90.00 a_date 19950403 "
        "amt_1 12.00 amt_4 17.00\n"
        "record asset pool \"TORCBA\" class \"8\" descrip \"Saw\" sold 1\n"
        "record asset pool \"TORCBA\" class \"10\" descrip \"Truck\"\n"
        "record asset pool \"TORCBA\" class \"8\" descrip \"Lathe\" itc 4.00\n"));
    RollBusinessClasses(roll);
    EXPECT_EQ(Structure(roll, "ASSETS", {"torfa", "towfa"}),
              "form torfa\n"
              "  copy 1\n"
              "form towfa\n"
              "  copy 1\n"
              "  copy 2\n"
              "link torfa 1 1 0 towfa 1 0\n"
              "link torfa 1 2 0 towfa 2 0\n"
              "link towcls 1 32 0 torfa 1 0\n");
    KDatabase& forms = roll.Forms();
    forms.SelectCopy(227, 1);
    EXPECT_EQ(roll.Text(227, 2), "Drill");
    EXPECT_EQ(roll.Text(227, 4), "TORCBA");
    EXPECT_EQ(roll.Text(227, 9), "8");
    EXPECT_DOUBLE_EQ(roll.Real(227, 5), 90.00);
    EXPECT_NE(roll.Long(227, 8), 0) << "the day number of the date";
    EXPECT_DOUBLE_EQ(roll.Real(227, 12), 12.00);
    EXPECT_DOUBLE_EQ(roll.Real(227, 17), 17.00);
    forms.SelectCopy(227, 2);
    EXPECT_EQ(roll.Text(227, 2), "Lathe");
    EXPECT_DOUBLE_EQ(roll.Real(227, 10), 4.00);
}

// The class balance of a form-198 copy: element 14 equal to element 3 is not marked, one cent
// more is.
TEST(rollforward_CcaClasses, TheClaimBalanceMark) {
    struct Case {
        const char* claim;
        double three, fourteen;
        int mark;
    } cases[] = {{"amt_7 140.00", 140.00, 140.00, 0}, {"amt_7 140.01", 140.00, 140.01, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claim);
        RollFixture roll;
        // 3 = 100 - 10 + 20 + 40 - 5 + 6 - 1 - 10; 14 = the amount of 2499 alone.
        ASSERT_TRUE(roll.Load(std::string("record cca pool \"TORCBA\" class \"8\" ucc_beg 100.00 "
                                          "additions 10.00 disposals 20.00 cca_claim 40.00 "
                                          "ucc_end 5.00 amt_3 6.00 amt_14 1.00 amt_4 10.00 ") +
                              c.claim + "\n"));
        RollBusinessClasses(roll);
        EXPECT_DOUBLE_EQ(roll.Real(198, 3), c.three);
        EXPECT_DOUBLE_EQ(roll.Real(198, 14), c.fourteen);
        EXPECT_EQ(roll.Flags(198, 14) & 1, c.mark);
    }
}

}  // namespace
