// The Quebec routines, each called on its own over a real loaded old file and a new document:
// the choices and floors of the computed lines, the sums of whole numbers, the blocks of the
// old Quebec forms, the comparison marks (set on a difference only) and the two walks over the
// slips table with their row limits.
#include "rollforward/quebec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rollfixture.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"
#include "rollforward/rollsteps.h"
#include "tests/support/filebytes.h"

namespace {

using rolltest::RollFixture;

// A new element's amount before the routine runs (the value another routine left), optionally
// locked.
struct Before {
    uint16_t form, element;
    double amount;
    // MarkNewElement sets it after the amount is written. The routine under test must then leave
    // the amount alone, and bit 0 of the element's flags stays set even when the comparison finds
    // no difference.
    bool locked = false;
};

// What an element holds afterwards.
struct Expect {
    // Selects the fixture getter RunCase uses. kWhole reads the element as a 32-bit integer and
    // kAmount as a double, while the two mark kinds look at the flags and ignore both value
    // fields.
    enum What { kAmount, kText, kWhole, kMarked, kNotMarked };
    uint16_t form, element;
    What what;
    // Also carries the expected value for kWhole. A double holds every 32-bit integer exactly, so
    // the cast back in RunCase loses nothing.
    double amount = 0;
    const char* text = "";
};

// One independent scenario. The tables below fill it by position in brace lists, so the order of
// the fields must not change without changing every row.
struct Case {
    const char* name;
    // A std::string rather than a literal, because the slips cases build theirs at run time. The
    // "quebec yes" line is left out here, since RunCase puts it in front.
    std::string description;  // last year's file
    // Stands in for what other routines would have written to the new document, mostly the amounts
    // on other forms that a comparison reads. Where a row gives none, the comparison meets an
    // amount of 0, as with 242.71 in the 297.160 cases.
    std::vector<Before> before;
    // A captureless lambda fits here as well, which lets one case run two routines in a row.
    RollFn routine;
    std::vector<Expect> expect;
};

Expect Amount(uint16_t form, uint16_t element, double amount) {
    return {form, element, Expect::kAmount, amount};
}
// The 0 only fills the amount's position so that the text can follow it.
Expect Text(uint16_t form, uint16_t element, const char* text) {
    return {form, element, Expect::kText, 0, text};
}
Expect Whole(uint16_t form, uint16_t element, double value) {
    return {form, element, Expect::kWhole, value};
}
Expect Marked(uint16_t form, uint16_t element) {
    return {form, element, Expect::kMarked};
}
Expect NotMarked(uint16_t form, uint16_t element) {
    return {form, element, Expect::kNotMarked};
}

// A slips-table record.
std::string Slip(const std::string& issuer, const std::string& type, const std::string& fields) {
    // Issuer and type are quoted, so they may hold spaces or be empty; the fields are bare name
    // and amount pairs. The closing newline lets records be joined with a plain +.
    return "record tslips issuer \"" + issuer + "\" type \"" + type + "\" " + fields + "\n";
}

// Numbers the issuers from 1, so "ISSUER 10" is the tenth slip and a test can tell which slip
// landed in which row. A count of 0 gives an empty string.
std::string Slips(int count, const std::string& type, const std::string& fields) {
    std::string records;
    for (int i = 1; i <= count; ++i)
        records += Slip("ISSUER " + std::to_string(i), type, fields);
    return records;
}

// Builds a new fixture for each case, so no amount or mark leaks into the next one. A failed
// ASSERT returns from this function only, and the caller's loop goes on with the remaining cases.
void RunCase(const Case& c) {
    // Adds the case name to each failure message; without it a failure would show only a line
    // shared by all the cases.
    SCOPED_TRACE(c.name);
    RollFixture roll;
    ASSERT_TRUE(roll.Load("quebec yes\n" + c.description));
    RollContext& context = roll.Context();
    // The amount goes in before the lock, so this write never meets an element that is already
    // locked.
    for (const Before& b : c.before) {
        SetNewAmount(context, b.form, b.element, b.amount);
        if (b.locked)
            MarkNewElement(context, b.form, b.element);
    }
    // Runs once, after all the seeded amounts are in place, because the comparisons read them
    // while the routine works.
    c.routine(context);
    for (const Expect& e : c.expect) {
        SCOPED_TRACE(std::to_string(e.form) + "." + std::to_string(e.element));
        // An element that is absent ends the case here, so the getters below are called only for
        // elements that exist.
        ASSERT_TRUE(roll.Has(e.form, e.element));
        switch (e.what) {
            case Expect::kAmount:
                EXPECT_DOUBLE_EQ(roll.Real(e.form, e.element), e.amount);
                break;
            case Expect::kText:
                EXPECT_EQ(roll.Text(e.form, e.element), e.text);
                break;
            case Expect::kWhole:
                EXPECT_EQ(roll.Long(e.form, e.element), static_cast<int32_t>(e.amount));
                break;
            case Expect::kMarked:
                // Only bit 0 is the mark. Masking keeps the other flag bits from affecting the
                // result.
                EXPECT_EQ(roll.Flags(e.form, e.element) & 1, 1);
                break;
            case Expect::kNotMarked:
                EXPECT_EQ(roll.Flags(e.form, e.element) & 1, 0);
                break;
        }
    }
}

// Where a line is computed, its inputs are chosen so that a wrong sign or a missing term changes
// the result. 289.11 is 500.00 - 120.00 - 30.50 = 349.50, and 291.41 is 100.00 - (-10.00) =
// 110.00, yet stays 100.00 when 16099 is positive. For the floors, 327.10 would be 10.00 - 25.00 =
// -15.00 and becomes 0.00, while 327.57 is 40.00 - 15.00 = 25.00.
TEST(RollQuebec, ComputedLines) {
    // 297.160 follows a different marking rule from the other lines: it is marked when exactly one
    // of it and 242.71 is zero, not when they merely differ. So 7.00 beside 5.00 stays unmarked,
    // while 0.00 beside 5.00 and 2200.00 beside 0.00 are marked. Form 276 compares values: 7.00 +
    // 8.00 = 15.00 is marked against 14.00 but not against 15.00.
    const Case cases[] = {
        {"289.107 takes a negative 17153",
         "cell 17153 -5.00\ncell 17154 75.00\n",
         {},
         RollForm289,
         {Amount(289, 107, -5.00)}},
        {"289.107 takes 17154 when 17153 is 0",
         "cell 17153 0\ncell 17154 75.00\n",
         {},
         RollForm289,
         {Amount(289, 107, 75.00)}},
        {"289.10, 289.11 and 291.12 computed, 289.11 compared",
         "cell 15147 10.25\ncell 15103 4.75\ncell 15142 500.00\ncell 17084 120.00\n"
         "cell 17102 30.50\n",
         {{194, 191, 15.00}, {194, 192, 1.00}},
         RollForm289,
         {Amount(289, 10, 15.00), NotMarked(289, 10), Amount(289, 11, 349.50), Marked(289, 11),
          Amount(291, 12, 349.50), Amount(289, 12, 500.00)}},
        {"332.22 is never below 0",
         "cell 17944 100.00\ncell 17949 150.00\n",
         {},
         RollForm332,
         {Amount(332, 22, 0.00)}},
        {"332.22 is the difference",
         "cell 17944 150.00\ncell 17949 100.00\n",
         {},
         RollForm332,
         {Amount(332, 22, 50.00)}},
        {"291.41 adds back a negative 16099",
         "cell 18638 100.00\ncell 16099 -10.00\n",
         {{246, 20, 110.00}},
         RollForm291,
         {Amount(291, 41, 110.00), NotMarked(291, 41)}},
        {"291.41 ignores a positive 16099",
         "cell 18638 100.00\ncell 16099 10.00\n",
         {{246, 20, 110.00}},
         RollForm291,
         {Amount(291, 41, 100.00), Marked(291, 41)}},
        {"297.160 left alone when 15214 is 0, both zero",
         "cell 15214 0\n",
         {},
         RollForm297,
         {Amount(297, 160, 0.00), NotMarked(297, 160)}},
        {"297.160 zero beside a non-zero 242.71 is marked",
         "cell 15214 0\n",
         {{242, 71, 5.00}},
         RollForm297,
         {Amount(297, 160, 0.00), Marked(297, 160)}},
        {"297.160 kept and unmarked when neither is zero",
         "cell 15214 0\n",
         {{297, 160, 7.00}, {242, 71, 5.00}},
         RollForm297,
         {Amount(297, 160, 7.00), NotMarked(297, 160)}},
        {"297.160 becomes 2200.00, marked beside a zero 242.71",
         "cell 15214 1\n",
         {},
         RollForm297,
         {Amount(297, 160, 2200.00), Marked(297, 160)}},
        {"296.20 and 296.22 set when 296.8 is 0; 296.14 the sum",
         "cell 18182 0\ncell 18159 12.00\ncell 18169 3.00\n",
         {{296, 22, 9.00}, {350, 14, 15.00}},
         RollForm296,
         {Amount(296, 20, 1.00), Amount(296, 22, 0.00), Amount(296, 14, 15.00),
          NotMarked(296, 14)}},
        {"296.20 left alone when 296.8 is not 0",
         "cell 18182 4.00\n",
         {{296, 20, 9.00}, {350, 8, 4.00}},
         RollForm296,
         {Amount(296, 8, 4.00), NotMarked(296, 8), Amount(296, 20, 9.00)}},
        {"327.10 and 327.57 never below 0; 327.103 a postal code",
         "cell 15240 10.00\ncell 15241 25.00\ncell 15951 40.00\ncell 15992 15.00\n"
         "cell 19287 \"H2X1Y4\"\n",
         {},
         RollForm327,
         {Amount(327, 10, 0.00), Amount(327, 57, 25.00), Text(327, 103, "H2X 1Y4")}},
        {"288.62 computed and marked when 288.64 and 288.168 differ",
         "cell 17344 20.00\ncell 17450 5.00\n",
         {{288, 64, 1.00}, {288, 168, 2.00}, {251, 191, 5.00}},
         RollForm288,
         {Amount(288, 62, 25.00), Marked(288, 62), Amount(288, 146, 5.00), NotMarked(288, 146)}},
        {"288.62 left alone when 288.64 equals 288.168",
         "cell 17344 20.00\ncell 17450 5.00\n",
         {{288, 64, 2.00}, {288, 168, 2.00}},
         RollForm288,
         {Amount(288, 62, 0.00), NotMarked(288, 62), Marked(288, 146)}},
        // This year's form 218 has no amount at 41 (it has 38 elements) nor at 10 (a text):
        // 276.43 and 276.66 have nothing to be compared with.
        {"276 sums, 276.67 marked against 218.18 on a difference",
         "cell 16058 1.00\ncell 16086 2.00\ncell 16065 3.00\ncell 16125 4.00\n"
         "cell 19727 5.00\ncell 19736 6.00\ncell 19728 7.00\ncell 19737 8.00\n",
         {{218, 18, 14.00}},
         RollForm276,
         {Amount(276, 43, 10.00), NotMarked(276, 43), Amount(276, 66, 11.00), NotMarked(276, 66),
          Amount(276, 67, 15.00), Marked(276, 67)}},
        {"276.67 not marked when 218.18 holds the same sum",
         "cell 19728 7.00\ncell 19737 8.00\n",
         {{218, 18, 15.00}},
         RollForm276,
         {Amount(276, 67, 15.00), NotMarked(276, 67)}},
    };
    for (const Case& c : cases)
        RunCase(c);
}

// Most cases seed one equal and one different amount, so a mark that is always set or never set
// fails. In the locked case 294.3 and 219.145 both hold 4.00, so the mark can come only from the
// lock, and the old 10.00 must not get in.
TEST(RollQuebec, CopiesAndComparisonMarks) {
    // In the form 289 case, 209 receives 1.00 from 17244 and then 2.00 from 17251. With 194.116 at
    // 2.00 it must end unmarked; a comparison made after the first copy would have marked it. In
    // form 274 the element is the cell number less 15880, so 15922 goes to 42, but 15925 is not
    // copied and 45 stays 0.00.
    const Case cases[] = {
        {"a comparison mark only on a difference",
         "cell 17736 10.00\ncell 17748 20.00\n",
         {{219, 145, 10.00}, {219, 151, 25.00}},
         RollForm294,
         {Amount(294, 3, 10.00), NotMarked(294, 3), Amount(294, 15, 20.00), Marked(294, 15)}},
        {"a locked element keeps its value",
         "cell 17736 10.00\n",
         {{294, 3, 4.00, true}, {219, 145, 4.00}},
         RollForm294,
         {Amount(294, 3, 4.00), Marked(294, 3)}},
        {"form 289: the second copy into 209-213 is the one compared",
         "cell 17244 1.00\ncell 17251 2.00\ncell 17255 6.00\n",
         {{194, 116, 2.00}, {194, 120, 7.00}},
         RollForm289,
         {Amount(289, 209, 2.00), NotMarked(289, 209), Amount(289, 213, 6.00), Marked(289, 213)}},
        {"form 337 against form 245, and the unmarked 245.148 pair",
         "cell 17482 3.00\ncell 17525 9.00\ncell 17606 1.00\ncell 17649 1.00\n",
         {{245, 37, 3.00}, {245, 52, 8.00}, {245, 148, 1.00}},
         RollForm337,
         {NotMarked(337, 21), Amount(337, 39, 9.00), Marked(337, 39), NotMarked(337, 123),
          NotMarked(337, 161)}},
        {"form 338 compares all but element 1",
         "cell 18034 7.00\ncell 18067 8.00\ncell 18115 2.00\n",
         {{353, 61, 8.00}, {353, 111, 3.00}},
         RollForm338,
         {Amount(338, 1, 7.00), NotMarked(338, 31), Marked(338, 81)}},
        {"form 300: 41 compared, 15 and 18 copied",
         "cell 18584 4.00\ncell 18578 5.00\ncell 18563 6.00\n",
         {{238, 41, 4.50}},
         RollForm300,
         {Marked(300, 41), Amount(300, 15, 5.00), Amount(300, 18, 6.00)}},
        {"forms 283 to 285 from their three blocks",
         "cell 16350 1.00\ncell 16484 2.00\ncell 16626 3.00\n",
         {},
         RollForms283To285,
         {Amount(283, 3, 1.00), Amount(284, 36, 2.00), Amount(285, 93, 3.00)}},
        {"form 274 from 15880 cells lower",
         "cell 15922 1.00\ncell 15940 2.00\ncell 15925 9\n",
         {},
         RollForm274,
         {Amount(274, 42, 1.00), Amount(274, 60, 2.00), Amount(274, 45, 0.00)}},
        {"forms 313 to 331",
         "cell 16739 1.00\ncell 16793 2.00\ncell 18012 3.00\ncell 17041 4.00\n",
         {},
         RollForms313To331,
         {Amount(314, 10, 1.00), Amount(321, 10, 2.00), Amount(331, 20, 3.00),
          Amount(323, 34, 4.00)}},
    };
    for (const Case& c : cases)
        RunCase(c);
}

// The whole-number case uses two 70000s, each too large for 16 bits, and a 2.75 whose fraction
// must be dropped: 70000 + 70000 + 1 + 2 = 140003, where rounding would give 140004. Element 278
// of the old form is not copied, so 73.278 keeps its seeded 9.00.
TEST(RollQuebec, OldQuebecForms) {
    // The usual shift into form 74 is 82, as in 247 to 329 and 165 to 247. Elements 84 and 256 are
    // exceptions: 84 goes to 433, so 166 stays 0.00, and 256 does not reach 338. For form 328 the
    // shift is 19111, and cells are copied only when the old file has a WQVD form; the same cell
    // 19115 without it leaves 328.4 at 0.00.
    const Case cases[] = {
        {"toaqoc: whole-number sums, fixed copies and its own cells",
         "cell 15055 70000\ncell 15110 70000\ncell 15056 1\ncell 15057 2.75\n"
         "cell 15260 3.00\ncell 15059 8.50\ncell 15223 4.00\n"
         "form AQOC 252 410.50\nform AQOC 278 1.00\nform AQOC 344 15.00\n",
         {{73, 278, 9.00}},
         RollToaqoc,
         {Whole(73, 2, 140003), Whole(73, 230, 3), Amount(73, 233, 3.00), Amount(73, 8, 8.50),
          Amount(73, 173, 4.00), Amount(73, 252, 410.50), Amount(73, 278, 9.00),
          Amount(73, 344, 15.00)}},
        {"toaqod: its own blocks 82 higher, the same fixed cells into form 74",
         "cell 15055 5\ncell 15223 4.00\ncell 15116 6.00\n"
         "form AQOD 247 1.00\nform AQOD 165 2.00\nform AQOD 83 3.00\nform AQOD 84 4.00\n"
         "form AQOD 256 5.00\nform AQOD 101 6.00\n",
         {},
         RollToaqod,
         {Whole(74, 83, 5), Amount(74, 139, 4.00), Amount(74, 142, 4.00), Amount(74, 434, 6.00),
          Amount(74, 329, 1.00), Amount(74, 247, 2.00), Amount(74, 165, 3.00),
          Amount(74, 433, 4.00), Amount(74, 166, 0.00), Amount(74, 338, 0.00),
          Amount(74, 428, 6.00)}},
        {"toaqft: a telephone number and a postal code",
         "form AQFT 7 1.00\nform AQFT 107 \"514 555-1234\"\nform AQFT 126 \"H2X1Y4\"\n",
         {},
         RollToaqft,
         {Amount(57, 7, 1.00), Text(57, 107, "(514)555-1234"), Text(57, 126, "H2X 1Y4")}},
        {"toaqft absent: nothing",
         "cell 500 \"X\"\n",
         {{57, 7, 3.00}},
         RollToaqft,
         {Amount(57, 7, 3.00)}},
        {"toaqfm and toaqff",
         "form AQFM 51 6.00\nform AQFF 49 7.00\nform AQFF 32 8.00\n",
         {},
         [](RollContext& context) {
             // The two routines can share a document because the elements checked lie on different
             // forms, 55 for this one and 54 for the next, so neither result can hide the other.
             RollToaqfm(context);
             RollToaqff(context);
         },
         {Amount(55, 56, 6.00), Amount(54, 1, 7.00), Amount(54, 2, 8.00)}},
        {"towqvd present",
         "form WQVD 1 \"X\"\ncell 19115 1.00\ncell 19146 2.00\n",
         {},
         RollTowqvd,
         {Amount(328, 4, 1.00), Amount(328, 35, 2.00)}},
        {"towqvd absent: nothing", "cell 19115 1.00\n", {}, RollTowqvd, {Amount(328, 4, 0.00)}},
    };
    for (const Case& c : cases)
        RunCase(c);
}

// Rows on form 422 are seven elements apart. The first block starts at 1 and holds ten rows, so
// the tenth issuer is at 1 + 7 * 9 = 64. The second starts at 91 and holds twenty, the last issuer
// being at 91 + 7 * 19 = 224. Slips that do not qualify leave no gap: "KEPT" is the fourth slip of
// its case but takes the first row.
TEST(RollQuebec, SlipsTable) {
    // Qualifies because que_10, at 30.00, is above fed_20, at 20.00. The three amounts differ so
    // that a swapped column shows up in elements 3, 4 and 5 of the row.
    const std::string qualifying = "que_9 10.00 que_10 30.00 fed_20 20.00";
    // The second block is filled by kind, not in file order: C, D, F, then G, although the G slips
    // come first in the file. Eight C slips take rows 0 to 7, D takes row 8, eight F slips take
    // rows 9 to 16, and only three of the eight G slips fit in rows 17 to 19. The slip with que_10
    // at 0.00 takes no row. In the ORTHE case, a type without a character before "ORTHE" and a
    // slip without an issuer are passed over too.
    const Case cases[] = {
        {"twelve qualifying ORTHE slips fill ten rows",
         Slips(12, "TORTHE", qualifying),
         {},
         RollTowssq,
         {Text(422, 1, "ISSUER 1"), Amount(422, 3, 10.00), Amount(422, 4, 30.00),
          Amount(422, 5, 20.00), Text(422, 64, "ISSUER 10"), Amount(422, 66, 10.00),
          Amount(422, 67, 30.00), Amount(422, 68, 20.00), Amount(422, 73, 0.00)}},
        {"ORTHE rows only when the Quebec amount is above the federal one",
         Slip("EQUAL", "TORTHE", "que_10 20.00 fed_20 20.00") + Slip("", "TORTHE", qualifying) +
             Slip("EXACT", "ORTHE", qualifying) + Slip("KEPT", "XORTHE", qualifying),
         {},
         RollTowssq,
         {Text(422, 1, "KEPT"), Text(422, 8, "")}},
        {"ORTHC with que_1 at 100 makes no row, at 99.99 it does",
         Slip("AT 100", "TORTHC", "que_9 1.00 que_10 100.00 que_11 50.00 que_1 100.00") +
             Slip("AT 99.99", "TORTHC", "que_9 2.00 que_10 100.00 que_11 50.00 que_1 99.99"),
         {},
         RollTowssq,
         {Text(422, 91, "AT 99.99"), Amount(422, 93, 2.00), Amount(422, 94, 100.00),
          Text(422, 98, "")}},
        {"the four kinds one after the other, twenty rows at most",
         Slips(8, "TORTHG", "que_10 1.00") + Slips(8, "TORTHC", "que_10 2.00") +
             Slips(8, "TORTHF", "que_10 3.00") + Slip("NO QUEBEC", "TORTHD", "que_10 0.00") +
             Slip("D", "TORTHD", "que_10 4.00 que_11 1.00 que_1 50.00"),
         {},
         RollTowssq,
         {Amount(422, 94, 2.00), Amount(422, 94 + 7 * 7, 2.00), Text(422, 91 + 7 * 8, "D"),
          Amount(422, 94 + 7 * 9, 3.00), Amount(422, 94 + 7 * 16, 3.00),
          Amount(422, 94 + 7 * 17, 1.00), Amount(422, 94 + 7 * 19, 1.00)}},
        {"towssq's cells when 20464 is not below 0",
         "form WSSQ 1 \"X\"\ncell 20426 640.00\ncell 20464 0.00\n",
         {},
         RollTowssq,
         {Amount(422, 71, 640.00), Amount(422, 73, 0.00)}},
        {"towssq's cells not when 20464 is below 0",
         "form WSSQ 1 \"X\"\ncell 20426 640.00\ncell 20464 -1.00\n",
         {},
         RollTowssq,
         {Amount(422, 71, 0.00)}},
    };
    for (const Case& c : cases)
        RunCase(c);
}

// Override marks of the copies marked "*" come from the old cell's flag 0x80.
TEST(RollQuebec, OverriddenOldCellsMarkTheirElements) {
    // Works on the fixture directly, because a Case has no way to give an old cell flags.
    RollFixture roll;
    ASSERT_TRUE(roll.Load("quebec yes\ncell 15922 1.00\ncell 15923 2.00\ncell 16793 3.00\n"));
    // Keeps the loaded value and changes only the flag, and must come after Load and before the
    // routines that read it. Cell 15923 is left unflagged as the counterpart.
    roll.SetOld(15922, "1.00", 0x80);
    roll.SetOld(16793, "3.00", 0x80);
    RollForm274(roll.Context());
    RollForms313To331(roll.Context());
    EXPECT_EQ(roll.Flags(274, 42) & 1, 1);
    EXPECT_EQ(roll.Flags(274, 43) & 1, 0);
    EXPECT_EQ(roll.Flags(321, 10) & 1, 0) << "16793 is copied without the override";
}

// The sample Quebec file of last year through all of them, one after the other.
TEST(RollQuebec, SampleFileRollsThroughEveryRoutine) {
    // One document is shared by all the routines here, so each sees what the earlier ones wrote.
    // The checks come after the last routine and therefore also catch a later routine overwriting
    // an earlier result.
    RollFixture roll;
    ASSERT_TRUE(roll.Load(
        testsupport::ReadFile(std::string(TAX_SOURCE_DIR) + "/samples/lastyear/GAGNON.txt")));
    // The order matters to the outcome, since forms overlap: RollForm289 also writes 291.12, which
    // must survive RollForm291, and the comparisons read whatever stands on the other forms at
    // that moment.
    for (RollFn routine :
         {RollToaqoc,  RollToaqod,  RollForms313To331, RollForm274, RollForms283To285, RollForm289,
          RollToaqft,  RollToaqfm,  RollForm291,       RollToaqff,  RollForm288,       RollTowqvd,
          RollForm337, RollForm294, RollForm296,       RollForm332, RollForm338,       RollForm300,
          RollForm327, RollForm297, RollForm276,       RollTowssq})
        routine(roll.Context());
    // Read as an integer because this sum is stored as a whole number, unlike the amounts below.
    EXPECT_EQ(roll.Long(73, 2), 1500);
    EXPECT_DOUBLE_EQ(roll.Real(73, 252), 410.50);
    EXPECT_DOUBLE_EQ(roll.Real(74, 165), 220.00);
    EXPECT_DOUBLE_EQ(roll.Real(74, 329), 19.99);
    // A negative amount is carried over as it is; the floor at 0 applies to lines such as 332.22,
    // not to this one.
    EXPECT_DOUBLE_EQ(roll.Real(289, 107), -5.00);
    EXPECT_DOUBLE_EQ(roll.Real(291, 12), 5400.00);
    EXPECT_DOUBLE_EQ(roll.Real(332, 22), 50.00);
    EXPECT_DOUBLE_EQ(roll.Real(297, 160), 2200.00);
    EXPECT_EQ(roll.Text(57, 107), "(514)555-1234");
    EXPECT_EQ(roll.Text(57, 126), "H2X 1Y4");
    EXPECT_EQ(roll.Text(422, 1), "CAISSE POPULAIRE");
    EXPECT_DOUBLE_EQ(roll.Real(422, 3), 1500.00);
    EXPECT_EQ(roll.Text(422, 91), "COLLEGE DU NORD");
    // Element 98 is the issuer of the second row in the block that starts at 91, so the sample
    // yields exactly one row there.
    EXPECT_EQ(roll.Text(422, 98), "");
    // Elements 71 and 73 lie just past the ten rows of the first block, which end at 70. They come
    // from towssq's own cells, not from a slip.
    EXPECT_DOUBLE_EQ(roll.Real(422, 71), 640.00);
    EXPECT_DOUBLE_EQ(roll.Real(422, 73), 88.00);
}

// No step of the roll-forward runs them, yet every list is there for the model check.
TEST(RollQuebec, NotAmongTheStepsButListed) {
    // Reads the tables as data without running a routine. EXPECT lets the loop continue, so every
    // empty table is reported under its routine's name.
    for (const CellRollTable& table : QuebecTables())
        EXPECT_FALSE(table.rows.empty()) << table.routine;
    // A null result means the lookup by name does not find the routine. Three names are tried as
    // samples, not the whole set; the tests above reach the routines by calling them directly.
    for (const char* name : {"RollToaqoc", "RollTowssq", "RollForm289"})
        EXPECT_EQ(FindRollRoutine(name), nullptr) << name;
}

}  // namespace
