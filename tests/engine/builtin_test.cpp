// Calculation built-ins over the model's cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cellfixture.h"
#include "engine/builtins.h"
#include "engine/cellaccess.h"
#include "engine/enginehooks.h"
#include "engine/tempcells.h"

namespace engine::test {
namespace {

constexpr Cell kDst = kText80Cell;
constexpr Cell kSrc = kText40Cell;

struct Cells : ModelCells {
    Cells() {
        LoadAll();
        store.BindEngine();
        SetCurrentCellStore(&store);
        InitTempCells();
    }
    Cell Arg(int v) { return NewIntArg(static_cast<int16_t>(v)); }
    std::string Get(Cell c) {
        char buffer[256];
        GetCellText(c, buffer, sizeof buffer);
        return buffer;
    }
};

TEST(engine_BuiltinText, CutsJoinsAndRefusesPositionsOutsideTheText) {
    Cells c;
    SetCellText(kSrc, "ABCDEF");
    struct Row {
        const char* op;
        int start, n;
        const char* want;
    };
    const Row rows[] = {
        {"left", 0, 3, "ABC"}, {"left", 0, 0, ""},    {"left", 0, 99, "ABCDEF"},
        {"left", 0, -2, ""},   {"right", 0, 2, "EF"}, {"right", 0, 99, "ABCDEF"},
        {"mid", 2, 3, "BCD"},  {"mid", 5, 9, "EF"},   {"mid", 7, 1, "keep"},
        {"mid", 0, 1, "keep"},
    };
    for (const Row& r : rows) {
        SetCellText(kDst, "keep");
        const std::string op = r.op;
        if (op == "left")
            LeftStr(kDst, c.Arg(r.n), kSrc);
        else if (op == "right")
            RightStr(kDst, c.Arg(r.n), kSrc);
        else
            MidStr(kDst, c.Arg(r.start), c.Arg(r.n), kSrc);
        EXPECT_EQ(c.Get(kDst), r.want) << op << " " << r.start << " " << r.n;
    }
    SetCellText(kSrc, "");
    MidStr(kDst, c.Arg(1), c.Arg(1), kSrc);
    EXPECT_EQ(c.Get(kDst), "");

    SetCellText(kDst, "abc");
    SetCellText(kSrc, "Zq");
    SetCharAt(kDst, c.Arg(2), kSrc);
    EXPECT_EQ(c.Get(kDst), "aZc");
    SetCharAt(kDst, c.Arg(4), kSrc);
    SetCharAt(kDst, c.Arg(0), kSrc);
    EXPECT_EQ(c.Get(kDst), "aZc");

    SetCellText(kDst, "  one ");
    SetCellText(kSrc, " two  ");
    JoinWithBlank(kDst, kSrc);
    EXPECT_EQ(c.Get(kDst), "one two");
    PadAndAppend(kDst, kSrc, c.Arg(3));
    EXPECT_EQ(c.Get(kDst), "one two   two");
    PadAndAppend(kDst, kSrc, c.Arg(200));
    EXPECT_EQ(c.Get(kDst).size(), 79u);
    EXPECT_EQ(Int6Value(TextLength(kSrc)), 4);  // " two"

    // A locked destination is left alone.
    SetCellText(kDst, "locked");
    LockCell(kDst);
    LeftStr(kDst, c.Arg(1), kSrc);
    JoinWithBlank(kDst, kSrc);
    EXPECT_EQ(c.Get(kDst), "locked");
    EXPECT_EQ(IsLocked(kDst), 1);
    UnlockCell(kDst);
    EXPECT_EQ(IsLocked(kDst), 0);
}

TEST(engine_BuiltinText, CaseMirrorAndCharacterTests) {
    Cells c;
    SetCellText(kDst, "Mix3d");
    UpperCell(kDst);
    EXPECT_EQ(c.Get(kDst), "MIX3D");
    LowerCell(kDst);
    EXPECT_EQ(c.Get(kDst), "mix3d");
    struct MirrorRow {
        const char *in, *out;
    };
    for (MirrorRow r : {MirrorRow{"  poolc ", "POOLX"}, {"A", "Z"}, {"b", "Y"}, {"   ", ""}}) {
        SetCellText(kDst, r.in);
        MirrorLastLetter(kDst);
        EXPECT_EQ(c.Get(kDst), r.out) << r.in;
    }
    struct PostalRow {
        const char* code;
        int ok;
    };
    const PostalRow codes[] = {
        {"k1a0b1", 1}, {" H2X 1Y4", 0}, {"H2X1Y4 ", 1}, {"D1A0B1", 0}, {"Z1A0B1", 0},
        {"W1A0B1", 0}, {"K1A0B", 0},    {"K1A0BB", 0},  {"", 0},
    };
    for (const PostalRow& r : codes) {
        SetCellText(kDst, r.code);
        EXPECT_EQ(IsPostalCode(kDst), r.ok) << r.code;
    }
    SetCellText(kDst, "Ab-c d  ");
    EXPECT_EQ(LettersOrListed(kDst, "- "), 1);
    EXPECT_EQ(LettersOrListed(kDst, "-"), 0);
    SetCellText(kDst, "Ab12");
    EXPECT_EQ(LettersOrListed(kDst, ""), 0);
    EXPECT_EQ(LettersDigitsOrListed(kDst, ""), 1);
}

TEST(engine_BuiltinChoices, YesNoAndChoiceCells) {
    Cells c;
    struct Row {
        const char* text;
        int no, yes, checked;
    };
    const Row rows[] = {
        {"No", 1, 0, 0}, {"n", 1, 0, 0}, {"Yes", 0, 1, 0}, {"oui", 0, 1, 0},
        {"O", 0, 1, 0},  {"x", 0, 0, 1}, {"", 0, 0, 0},    {" Y", 0, 0, 0},
    };
    for (const Row& r : rows) {
        SetCellText(kDst, r.text);
        EXPECT_EQ(IsNo(kDst), r.no) << r.text;
        EXPECT_EQ(IsYes(kDst), r.yes) << r.text;
        EXPECT_EQ(IsChecked(kDst), r.checked) << r.text;
        EXPECT_EQ(YesNoTest(kDst, 3), 0);
    }
    SetChoice(kDst, 2);
    EXPECT_EQ(GetTextCellFlags(kDst) & 0x02, 0x02);
    char raw[16];
    GetCellTextRaw(kDst, raw, sizeof raw);
    EXPECT_STREQ(raw, "2");
    SetYesNoChoice(kDst, "non");
    EXPECT_EQ(c.Get(kDst), "N");
    EXPECT_EQ(GetTextCellFlags(kDst) & 0x02, 0);
    SetYesNoChoice(kDst, "Yes");
    GetCellTextRaw(kDst, raw, sizeof raw);
    EXPECT_STREQ(raw, "1");
    EXPECT_EQ(GetTextCellFlags(kDst) & 0x02, 0x02);
}

TEST(engine_BuiltinFlags, LocksRangesAndAssignAny) {
    Cells c;
    const Cell i = kIntCell;
    int6* p = Int6CellWrite(i);
    ASSERT_NE(p, nullptr);
    SetAmountValue(*p, 5);
    FlagByte(*p) = 0x80;
    AssignAny(i, NewIntTemp(42));
    EXPECT_EQ(Int6Value(i), 42);
    EXPECT_EQ(IsLocked(i), 1);

    SetCellText(kSrc, "copy");
    AssignAny(kDst, kSrc);
    EXPECT_EQ(c.Get(kDst), "copy");
    AssignAny(kAmountCell, NewDecimalFromInt(3));
    EXPECT_EQ(DecimalValue(kAmountCell), 300);

    EXPECT_EQ(Int6Value(CellKindOf(kIntCell)), 0);
    EXPECT_EQ(Int6Value(CellKindOf(kDst)), 1);
    EXPECT_EQ(Int6Value(CellKindOf(kAmountCell)), 2);
    EXPECT_EQ(Int6Value(CellKindOf(20838 + 3)), 1);  // variable 4

    LockRange(kAmountCell + 1, kAmountCell + 3);
    MarkRange(kAmountCell + 2, kAmountCell + 3);
    SetFlag8(kAmountCell + 3);
    EXPECT_EQ(GetCellFlags(kAmountCell + 1), 0x80);
    EXPECT_EQ(GetCellFlags(kAmountCell + 3), 0x98);
    ClearFlag8(kAmountCell + 3);
    EXPECT_EQ(GetCellFlags(kAmountCell + 3), 0x90);

    EXPECT_EQ(AllEmpty(kAmountCell + 1, kAmountCell + 5), 1);
    EXPECT_EQ(AllEmpty(kAmountCell, kAmountCell + 5), 0);
    SetCellText(kDst, " 0.0 ");
    EXPECT_EQ(IsEmptyCell(kDst), 1);
}

TEST(engine_BuiltinDefaultName, ModeAndMatching) {
    Cells c;
    SetDefaultName("TOCBAT");
    DefaultNameWithMode(kDst);
    EXPECT_EQ(c.Get(kDst), "TORBAT");
    SetDefaultName("TO");
    DefaultNameWithMode(kDst);
    EXPECT_EQ(c.Get(kDst), "TO");
    SetDefaultName("");
    DefaultNameWithMode(kDst);
    EXPECT_EQ(c.Get(kDst), "");
    EXPECT_EQ(DefaultNameMatches(kDst), 0);

    SetDefaultName("RentalA.1  ");
    struct Row {
        const char* pattern;
        int match;
    };
    for (Row r : {Row{"rentala", 1},
                  {"RENT*", 1},
                  {"r?nt?la", 1},
                  {"rental", 0},
                  {"rentalab", 0},
                  {"*", 1},
                  {"", 0}}) {
        SetCellText(kDst, r.pattern);
        EXPECT_EQ(DefaultNameMatches(kDst), r.match) << r.pattern;
    }
}

TEST(engine_BuiltinHelpers, TextRoutines) {
    struct WildRow {
        const char *pattern, *text;
        int n, result;
    };
    const WildRow wild[] = {
        {"ab?d", "abcd", 4, 0}, {"ab*", "abzzz", 5, 0}, {"abcd", "abce", 4, 1},
        {"abc", "abcd", 4, 1},  {"abcd", "abc", 4, 1},  {"abcde", "abcd", 4, 1},
        {"ab", "ab", 4, 0},     {"", "", 0, 0},
    };
    for (const WildRow& r : wild)
        EXPECT_EQ(WildCompare(r.pattern, r.text, r.n), r.result) << r.pattern << " " << r.text;

    char text[32] = "  a b  ";
    StrTrim(text);
    EXPECT_STREQ(text, "a b");
    PadRightBlanks(text, 6);
    EXPECT_STREQ(text, "a b   ");
    StrUpper(text);
    EXPECT_STREQ(text, "A B   ");
    EXPECT_EQ(IsBlankNumber(" 0.0"), 1);
    EXPECT_EQ(IsBlankNumber("0.1"), 0);
    EXPECT_EQ(AtoiText(" -12x"), -12);
    EXPECT_EQ(AtolText("99999999999"), INT32_MAX);
    std::strcpy(text, "towfa.rpt");
    CutAtDot(text);
    EXPECT_STREQ(text, "towfa");
    EXPECT_STREQ(FileNamePart("C:\\DATA\\FILE.DAT"), "FILE.DAT");
    EXPECT_STREQ(FileNamePart("A:x"), "x");
    EXPECT_STREQ(FileNamePart("\\x"), "\\x");  // position 0 does not count
    EXPECT_STREQ(FileNamePart("plain"), "plain");

    Cells c;
    char out[32];
    EXPECT_EQ(CellToText(kIntCell, out, sizeof out), 1);
    EXPECT_EQ(TextToCell("-7", kAmountCell), 3);
    EXPECT_EQ(CellToText(kAmountCell, out, sizeof out), 3);
    EXPECT_STREQ(out, "-7.00");
    std::memset(EngineScratch(), 'x', kScratchSize);
    ClearScratchBlock();
    EXPECT_EQ(EngineScratch()[kScratchSize - 1], 0);
}

}  // namespace
}  // namespace engine::test
