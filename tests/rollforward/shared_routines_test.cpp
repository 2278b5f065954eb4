// The shared roll routines over a real loaded old file and a real new document: dates, the
// cell readings by mode and element type, copies between old cells, the override marks, the
// date roll, the linked amount rows and the code texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/datevalue.h"
#include "kernel/kdatabase.h"
#include "kernel/kflagtype.h"
#include "kernel/kresource.h"
#include "rollfixture.h"
#include "rollforward/rollroutine.h"
#include "rollforward/rollshared.h"

namespace {

using rolltest::RollFixture;

// Cells of last year's form 1 (base 500): 500 text (40), 501 text (80), 502 text (8),
// 503-506 int6, 507 on amounts. This year's form 199: strings (element 11 a long); form 1:
// strings, 27, 28 and 32 longs; form 216: reals (1 and 5-10 strings).
constexpr uint32_t kOldText = 501, kOldWhole = 503, kOldWhole2 = 504, kOldWhole3 = 505,
                   kOldAmount = 509;

TEST(rollforward_RollShared, ValidDates) {
    struct Case {
        int d, m, y, valid, validOrEmpty;
    } cases[] = {
        {29, 2, 2000, 1, 1}, {29, 2, 1900, 0, 0}, {29, 2, 96, 1, 1},    {31, 4, 1995, 0, 0},
        {1, 1, 1599, 0, 0},  {0, 0, 0, 0, 1},     {31, 12, 3999, 1, 1}, {1, 1, 4000, 0, 0},
        {30, 2, 1996, 0, 0}, {31, 11, 95, 0, 0},  {32, 1, 1995, 0, 0},  {1, 13, 1995, 0, 0},
        {29, 2, 1996, 1, 1}, {28, 2, 1995, 1, 1}, {29, 2, -4, 1, 1},    {0, 1, 1995, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + "/" + std::to_string(c.m) + "/" + std::to_string(c.y));
        EXPECT_EQ(IsValidDate(c.d, c.m, c.y), c.valid);
        EXPECT_EQ(IsValidOrEmptyDate(c.d, c.m, c.y), c.validOrEmpty);
    }
}

TEST(rollforward_RollShared, TrimBlanksCutsBlanksAndLineFeedsOnly) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"  ab c \n ", "ab c"}, {"   ", ""}, {"", ""}, {"\tx\t", "\tx\t"}, {"x\n\n", "x"}};
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.in);
        EXPECT_STREQ(TrimBlanks(text), c.out) << "'" << c.in << "'";
    }
}

class rollforward_RollSharedCells : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(roll.Load("first \"SMITH JOHN\"\n")); }
    RollContext& Context() { return roll.Context(); }
    RollFixture roll;
};

TEST_F(rollforward_RollSharedCells, CopyOldFieldToCellShapesByMode) {
    struct Case {
        const char* old;
        int mode;
        const char* stored;
    } cases[] = {
        {"H2X1Y4", 1, "H2X 1Y4"},
        {"H2X", 1, "H2X"},
        {"H2X 1Y4", 1, "H2X  1Y4"},  // a blank already there gets a second one
        {"514 555-1234", 2, "(514)555-1234"},
        {"555-1234", 2, "(555)123-4"},  // the three trailing blanks are trimmed by the string
        {"1-514-555-1234 ext 5", 2, "(151)455-5123"},
        {"none", 2, "none"},
        {"", 3, "5"},
        {"7", 3, "7"},
        {"", 0, ""},
        {"   padded text   ", 0, "padded text"},
        {"", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + " mode " + std::to_string(c.mode));
        roll.SetOld(kOldText, c.old);
        SetNewText(Context(), 199, 17, "before");
        CopyOldFieldToCell(Context(), kOldText, 199, 17, c.mode, 0);
        EXPECT_EQ(roll.Text(199, 17), c.stored);
    }
}

TEST_F(rollforward_RollSharedCells, CopyOldFieldToCellStoresByTheElementsType) {
    roll.SetOld(kOldAmount, "12.5");
    roll.SetOld(kOldWhole, "123456789");
    CopyOldFieldToCell(Context(), kOldAmount, 216, 20, 0, 0);  // real
    CopyOldFieldToCell(Context(), kOldWhole, 199, 11, 0, 0);   // long
    CopyOldFieldToCell(Context(), kOldAmount, 199, 18, 0, 0);  // string: the text as it reads
    EXPECT_DOUBLE_EQ(roll.Real(216, 20), 12.5);
    EXPECT_EQ(roll.Long(199, 11), 123456789);
    EXPECT_EQ(roll.Text(199, 18), "12.50");
    // An old text that holds no number stores 0.
    roll.SetOld(kOldText, "abc");
    CopyOldFieldToCell(Context(), kOldText, 216, 20, 0, 0);
    CopyOldFieldToCell(Context(), kOldText, 199, 11, 0, 0);
    EXPECT_DOUBLE_EQ(roll.Real(216, 20), 0);
    EXPECT_EQ(roll.Long(199, 11), 0);
    // Out of reach: no form, no element, a multipage form without a copy. Nothing happens.
    CopyOldFieldToCell(Context(), kOldText, 199, 21, 0, 0);
    CopyOldFieldToCell(Context(), kOldText, 9999, 1, 0, 0);
    CopyOldFieldToCell(Context(), kOldText, 221, 1, 0, 0);
    EXPECT_EQ(roll.Copies(221), 0);
}

TEST_F(rollforward_RollSharedCells, OverrideMarksAndLocks) {
    // An old value entered over a calculation marks the element when asked, whatever its type.
    roll.SetOld(kOldAmount, "40.00", 0x80);
    CopyOldFieldToCell(Context(), kOldAmount, 199, 11, 0, 1);
    EXPECT_EQ(roll.Flags(199, 11) & 1, 1);
    CopyOldFieldToCell(Context(), kOldAmount, 216, 21, 0, 0);
    EXPECT_EQ(roll.Flags(216, 21) & 1, 0) << "no mark without the override argument";
    roll.SetOld(kOldAmount, "41.00", 0);
    CopyOldFieldToCell(Context(), kOldAmount, 216, 22, 0, 1);
    EXPECT_EQ(roll.Flags(216, 22) & 1, 0) << "no mark from an old value not entered";

    // A locked element keeps its value through every store.
    SetNewText(Context(), 199, 19, "kept");
    SetNewAmount(Context(), 216, 23, 7);
    SetNewLong(Context(), 1, 27, 9);
    MarkNewElement(Context(), 199, 19);
    MarkNewElement(Context(), 216, 23);
    MarkNewElement(Context(), 1, 27);
    roll.SetOld(kOldText, "new");
    CopyOldFieldToCell(Context(), kOldText, 199, 19, 0, 1);
    CopyOldFieldToCell(Context(), kOldAmount, 216, 23, 0, 1);
    CopyOldFieldToCell(Context(), kOldAmount, 1, 27, 0, 1);
    SetNewAmount(Context(), 216, 23, 8);
    SetNewLong(Context(), 1, 27, 10);
    EXPECT_EQ(roll.Text(199, 19), "kept");
    EXPECT_DOUBLE_EQ(roll.Real(216, 23), 7);
    EXPECT_EQ(roll.Long(1, 27), 9);
}

TEST_F(rollforward_RollSharedCells, CopyOldFieldSumsSigned) {
    struct Case {
        const char* a;
        const char* b;
        uint32_t added;
        const char* out;
    } cases[] = {
        {"70000", "70000", kOldWhole2, "140000"},  // not cut to 16 bits
        {"-500", "200", kOldWhole2, "-300"},       // a negative sum keeps its sign
        {"1500", "250", kOldWhole2, "1750"},
        {"321", "999", 0, "321"},  // no added cell: a plain copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        roll.SetOld(kOldWhole, c.a);
        roll.SetOld(kOldWhole2, c.b);
        roll.SetOld(kOldWhole3, "0", 0x80);
        CopyOldField(Context(), kOldWhole, kOldWhole3, c.added);
        EXPECT_EQ(roll.OldText(kOldWhole3), c.out);
    }
    // A text cell takes the text, and the target's entered flag is not set.
    roll.SetOld(kOldText, "copied", 0);
    roll.SetOld(500, "");
    CopyOldField(Context(), kOldText, 500, 0);
    EXPECT_EQ(roll.OldText(500), "copied");
    EXPECT_EQ(Context().OldCells().GetFlags(500) & 0x80, 0);
}

TEST_F(rollforward_RollSharedCells, RollDateCellsRollsToTheNextYear) {
    using engine::DateValue;
    struct Case {
        int d, m, y;
        int nd, nm, ny;
    } cases[] = {
        {29, 2, 1996, 28, 2, 1997},
        {28, 2, 1995, 29, 2, 1996},
        {15, 6, 1995, 15, 6, 1996},
        {28, 2, 1994, 28, 2, 1995},
        {31, 12, 1998, 31, 12, 1999},
        // From 1999 on the date goes to the next year too (not to 1910).
        {15, 6, 1999, 15, 6, 2000},
        {1, 1, 2000, 1, 1, 2001},
        {31, 12, 2005, 31, 12, 2006},
        {28, 2, 2003, 29, 2, 2004},
        {29, 2, 2000, 28, 2, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + "/" + std::to_string(c.m) + "/" + std::to_string(c.y));
        const int32_t day = DateValue::FromYmd(c.d, c.m, c.y);
        RollDateCells(Context(), day, 1, 28, 32);
        EXPECT_EQ(roll.Long(1, 28), day + 1) << "the day after";
        EXPECT_EQ(roll.Long(1, 32), DateValue::FromYmd(c.nd, c.nm, c.ny));
    }
    // Day number 0 writes nothing; element A 0 is left alone.
    SetNewLong(Context(), 1, 28, 5);
    SetNewLong(Context(), 1, 32, 6);
    RollDateCells(Context(), 0, 1, 28, 32);
    EXPECT_EQ(roll.Long(1, 28), 5);
    EXPECT_EQ(roll.Long(1, 32), 6);
    RollDateCells(Context(), DateValue::FromYmd(1, 3, 1995), 1, 0, 32);
    EXPECT_EQ(roll.Long(1, 32), DateValue::FromYmd(1, 3, 1996));
}

TEST_F(rollforward_RollSharedCells, AddLinkedAmountRowOnlyForPositiveAmounts) {
    for (const char* amount : {"0", "-3.00", ""}) {
        roll.SetOld(500 + 9, amount);
        AddLinkedAmountRow(Context(), 500, 199, 216, 5, 0, 0, 0);
        EXPECT_EQ(roll.Copies(221), 0) << amount;
    }
    roll.SetOld(500 + 9, "12.50");
    AddLinkedAmountRow(Context(), 500, 199, 216, 5, 0, 7, 8);
    ASSERT_EQ(roll.Copies(221), 2) << "one copy under each parent";
    EXPECT_DOUBLE_EQ(roll.Real(221, 1), 12.50) << "the first copy is current and holds it";
    KDatabase& forms = roll.Forms();
    const KJumpInfoEx any(221, 0, 0, -1);
    XRelationNode* first = forms.FindLinked(any, 199, 1, 5);
    XRelationNode* second = forms.FindLinked(any, 216, 1, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->GetKey().wCopy, second->GetKey().wCopy);
    EXPECT_EQ(first->GetKey().wCopy, forms.GetCurrentCopy(221));
    EXPECT_EQ(forms.FindCopy(221, first->GetKey().wCopy)->GetLogicalForm(), 7);
    EXPECT_EQ(forms.FindCopy(221, second->GetKey().wCopy)->GetLogicalForm(), 8);
    EXPECT_DOUBLE_EQ(forms.GetRealElement(221, (1u << 16) | second->GetKey().wCopy)->GetValue(), 0);

    // One parent only: one more copy.
    AddLinkedAmountRow(Context(), 500, 199, 0, 6, 0, 0, 0);
    EXPECT_EQ(roll.Copies(221), 3);
}

TEST_F(rollforward_RollSharedCells, FindOrAddLinkedCopyFindsTheCopyLinkedBefore) {
    KJumpInfoEx key(0, 0, 4, 0);
    EXPECT_EQ(FindOrAddLinkedCopy(Context(), key, 199, 221, 3), 1);
    EXPECT_EQ(key.wForm, 221);
    const uint16_t made = key.wCopy;
    EXPECT_NE(made, 0);
    KJumpInfoEx again(0, 0, 4, 0);
    EXPECT_EQ(FindOrAddLinkedCopy(Context(), again, 199, 221, 3), 1);
    EXPECT_EQ(again.wCopy, made);
    EXPECT_EQ(roll.Copies(221), 1);
    // The key goes on to the next level.
    key.wOffset = 2;
    EXPECT_EQ(FindOrAddLinkedCopy(Context(), key, 221, 134, 0), 1);
    EXPECT_EQ(key.wForm, 134);
    EXPECT_EQ(roll.Copies(134), 1);
}

TEST_F(rollforward_RollSharedCells, CellRollsRunInOrderWithTheirReadings) {
    roll.SetOld(kOldAmount, "1234.565");
    roll.SetOld(kOldWhole, "42", 0x80);
    roll.SetOld(kOldText, "H2X1Y4");
    static constexpr CellRoll rows[] = {
        {kOldText, 199, 17, CellReading::PostalCode},
        {kOldAmount, 216, 20, CellReading::Amount},
        {kOldWhole, 1, 27, CellReading::WholeNumber, 1},
        {kOldWhole, 216, 21, CellReading::Amount, 0},
        {kOldText, 199, 18, CellReading::Copy},
        {kOldAmount, 199, 18, CellReading::Copy},  // a later row overwrites an earlier one
    };
    ApplyCellRolls(Context(), rows);
    EXPECT_EQ(roll.Text(199, 17), "H2X 1Y4");
    EXPECT_DOUBLE_EQ(roll.Real(216, 20), 1234.57);
    EXPECT_EQ(roll.Long(1, 27), 42);
    EXPECT_EQ(roll.Flags(1, 27) & 1, 1);
    EXPECT_DOUBLE_EQ(roll.Real(216, 21), 42);
    EXPECT_EQ(roll.Flags(216, 21) & 1, 0);
    EXPECT_EQ(roll.Text(199, 18), "1234.57");
}

TEST_F(rollforward_RollSharedCells, SelectOldFormByName) {
    EXPECT_EQ(SelectOldForm(Context(), "NOSUCH"), 0);
    EXPECT_EQ(SelectOldForm(Context(), "TOADBL"), 0) << "no stored data";
    ASSERT_TRUE(roll.Load("form TOADBL 1 \"X\"\nform TOADBL 2 350.00\n"));
    EXPECT_EQ(SelectOldForm(Context(), "TOADBL"), 1);
    EXPECT_EQ(roll.OldText(1), "X");
    EXPECT_DOUBLE_EQ(ReadOldAmount(Context(), 2), 350.0);
}

// The schedule builders read the cells base + k of the old form they select; with a fixed
// base the cells are fixed cells of last year's data (here 901 to 1011, in blocks of forms 14
// to 17), whatever old form is selected. Every cell holds its own k, so each element shows the
// cell it came from.
class rollforward_RollSchedules : public rollforward_RollSharedCells {
protected:
    static constexpr uint32_t kBase = 900;
    void SetUp() override { ASSERT_TRUE(roll.Load("form TOADBL 1 \"X\"\n")); }
    void Fill(int from, int to) {
        for (int k = from; k <= to; ++k)
            roll.SetOld(kBase + k, std::to_string(k));
    }
};

TEST_F(rollforward_RollSchedules, Form134CarriesTheRowsNotMarked) {
    Fill(1, 111);
    for (int r = 74; r <= 84; ++r)
        roll.SetOld(kBase + r, "0");
    roll.SetOld(kBase + 80, "1");  // row 80 is not carried
    RollForm134Schedule(Context(), "TOADBL", kBase, 199, 216, 5, 0, 0, 0);
    ASSERT_EQ(roll.Copies(134), 2) << "one copy under each parent";
    // Rows 74 and 75 bring 1-3 (the names, texts) and 4-6.
    for (uint16_t e = 1; e <= 3; ++e)
        EXPECT_EQ(roll.Text(134, e), roll.OldText(kBase + e)) << e;
    for (uint16_t e = 4; e <= 6; ++e)
        EXPECT_DOUBLE_EQ(roll.Real(134, e), e) << e;
    // Each carried row r: r - 13, r - 54, r - 67 copied; r - 28 = old (r - 28) + old (r - 41);
    // from row 76 also r + 27.
    for (int r = 74; r <= 84; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const bool carried = r != 80;
        for (int e : {r - 13, r - 54, r - 67})
            EXPECT_DOUBLE_EQ(roll.Real(134, static_cast<uint16_t>(e)), carried ? e : 0) << e;
        EXPECT_DOUBLE_EQ(roll.Real(134, static_cast<uint16_t>(r - 28)),
                         carried ? (r - 28) + (r - 41) : 0);
        if (r >= 76) {
            EXPECT_DOUBLE_EQ(roll.Real(134, static_cast<uint16_t>(r + 27)), carried ? r + 27 : 0);
        }
    }
}

TEST_F(rollforward_RollSchedules, Form250ScalesByThePercentage) {
    const struct {
        int cell;
        const char* value;
    } cells[] = {{18, "50"},  {10, "100"}, {12, "200"}, {13, "300"},
                 {28, "400"}, {31, "500"}, {37, "600"}, {40, "700"}};
    for (const auto& c : cells)
        roll.SetOld(kBase + c.cell, c.value);
    RollForm250Schedule(Context(), "TOADBL", kBase, 199, 0, 6, 0, 0, 0);
    ASSERT_EQ(roll.Copies(250), 1);
    const struct {
        uint16_t element;
        double value;
    } expected[] = {{45, 50},  {31, 250}, {40, 350}, {10, 50},
                    {12, 100}, {13, 150}, {37, 600}, {28, 200}};
    for (const auto& e : expected)
        EXPECT_DOUBLE_EQ(roll.Real(250, e.element), e.value) << e.element;
}

TEST_F(rollforward_RollSchedules, Form250StaysEmptyWhenItsSumIsZero) {
    roll.SetOld(kBase + 31, "500");  // not in the sum
    roll.SetOld(kBase + 18, "-10");
    roll.SetOld(kBase + 10, "10");
    RollForm250Schedule(Context(), "TOADBL", kBase, 199, 0, 6, 0, 0, 0);
    ASSERT_EQ(roll.Copies(250), 1) << "the linked copy is made";
    EXPECT_DOUBLE_EQ(roll.Real(250, 31), 0);
    EXPECT_DOUBLE_EQ(roll.Real(250, 45), 0);
}

TEST_F(rollforward_RollSchedules, NothingWithoutTheOldForm) {
    Fill(1, 111);
    RollForm134Schedule(Context(), "TOAOWN", kBase, 199, 216, 5, 0, 0, 0);
    RollForm250Schedule(Context(), "NOSUCH", kBase, 199, 216, 5, 0, 0, 0);
    EXPECT_EQ(roll.Copies(134), 0);
    EXPECT_EQ(roll.Copies(250), 0);
}

// The code tables of tessaro's own resource file.
class rollforward_RollSharedCodes : public testing::Test {
protected:
    void SetUp() override { SetResourceFiles(TAX_RESOURCE_DIR "/", {"TESSARO.RES"}, "test"); }
    void TearDown() override { FreeResourceFiles(); }
};

TEST_F(rollforward_RollSharedCodes, LookupCodeText) {
    char text[128] = "unchanged";
    EXPECT_EQ(LookupCodeText(text, sizeof text, 3, 10), 1);
    EXPECT_STREQ(text, "Interest from Canadian sources") << "cut at '?', blanks dropped";
    EXPECT_EQ(LookupCodeText(text, sizeof text, 99, 10), 0);
    EXPECT_STREQ(text, "?");
    EXPECT_EQ(LookupCodeText(text, sizeof text, 1, 4242), 0) << "no such table";
    EXPECT_STREQ(text, "?");
    // By text (code -1): the caller's text is one of the table's, and stays as it is.
    std::strcpy(text, "Construction");
    EXPECT_EQ(LookupCodeText(text, sizeof text, -1, 11), 1);
    EXPECT_STREQ(text, "Construction");
    std::strcpy(text, "construction");
    EXPECT_EQ(LookupCodeText(text, sizeof text, -1, 11), 0) << "case counts";
    EXPECT_STREQ(text, "?");
    for (uint16_t table = 10; table <= 16; ++table) {
        EXPECT_EQ(LookupCodeText(text, sizeof text, 1, table), 1) << table;
        EXPECT_EQ(std::strchr(text, '?'), nullptr);
    }
    // The French file has the same codes.
    SetResourceFiles(TAX_RESOURCE_DIR "/", {"TESSAROF.RES"}, "test");
    EXPECT_EQ(LookupCodeText(text, sizeof text, 6, 15), 1);
    EXPECT_STREQ(text, "Imp\x93ts fonciers") << "in the DOS character set";
}

}  // namespace
