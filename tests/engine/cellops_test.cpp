// Cell operations over the model's cells: amounts, integers, texts, temporaries and the
// guards on cell numbers and cell zero.
#include "engine/cellops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cellfixture.h"
#include "engine/cellaccess.h"
#include "engine/cellconvert.h"
#include "engine/cellview.h"
#include "engine/enginehooks.h"
#include "engine/enginesetup.h"
#include "engine/tempcells.h"

namespace engine::test {
namespace {

constexpr Cell kA = kAmountCell;      // 507
constexpr Cell kB = kAmountCell + 1;  // 508
constexpr Cell kI = kIntCell;         // 503
constexpr Cell kJ = kIntCell + 1;     // 504
constexpr Cell kIntVariable = 20837;
constexpr Cell kTextVariable = 20838;
constexpr Cell kAmountVariable = 20839;

std::vector<std::string> gMessages;
void Receive(const char* text) {
    gMessages.emplace_back(text);
}

// The model's cells bound to the cell engine.
struct Engine : ModelCells {
    Engine() {
        LoadAll();
        store.BindEngine();
        SetCurrentCellStore(&store);
        InitTempCells();
        gMessages.clear();
        SetMessageReceiver(Receive);
    }
    void Amount(Cell c, int64_t hundredths, uint8_t flags = 0) {
        DecimalCell* p = DecimalCellWrite(c);
        ASSERT_NE(p, nullptr) << c;
        SetAmountValue(*p, hundredths);
        FlagByte(*p) = flags;
    }
    void Int(Cell c, int64_t value, uint8_t flags = 0) {
        int6* p = Int6CellWrite(c);
        ASSERT_NE(p, nullptr) << c;
        SetAmountValue(*p, value);
        FlagByte(*p) = flags;
    }
    std::string Raw(Cell c) {
        char buffer[256];
        ReadEngineText(c, buffer, sizeof buffer, 255, 0);
        return buffer;
    }
};

TEST(engine_CellOps, AmountArithmeticRoundsAndCarriesLowFlags) {
    Engine e;
    struct Row {
        const char* op;
        int64_t a, b;
        uint8_t fa, fb;
        Cell result;
        int64_t value;
        uint8_t flags;
    };
    const Row rows[] = {
        {"dadd", 150, 225, 0x81, 0x22, 20833, 375, 0x03},
        {"dsub", 150, 225, 0x04, 0x08, 20833, -75, 0x0C},
        {"dmul", 10, 5, 0, 0, 20836, 1, 0},    // 0.005 rounds up
        {"dmul", 10, 4, 0, 0, 20836, 0, 0},    // 0.004 rounds down
        {"dmul", -10, 5, 0, 0, 20836, -1, 0},  // -0.005: away from zero
        {"dmul", kMaxAmount48, 200, 0, 0, 20836, kMaxAmount48 * 2 & ((int64_t{1} << 48) - 1), 0},
        {"ddiv", 100, 300, 0, 0, 20835, 33, 0},
        {"ddiv", 200, 300, 0, 0, 20835, 67, 0},
        {"ddiv", -100, 800, 0, 0, 20835, -13, 0},  // -0.125: away from zero
        {"ddiv", 500, 0, 0, 0, 20835, 0, 0},
    };
    for (const Row& r : rows) {
        e.Amount(kA, r.a, r.fa);
        e.Amount(kB, r.b, r.fb);
        const std::string op = r.op;
        const Cell got = op == "dadd"   ? dadd(kA, kB)
                         : op == "dsub" ? dsub(kA, kB)
                         : op == "dmul" ? dmul(kA, kB)
                                        : ddiv(kA, kB);
        EXPECT_EQ(got, r.result) << op << " " << r.a << " " << r.b;
        int64_t expected = r.value;
        if (op == "dmul" && r.a == kMaxAmount48) {
            DecimalCell wrapped;
            SetAmountValue(wrapped, int64_t{kMaxAmount48} * 2);
            expected = AmountValue(wrapped);
        }
        EXPECT_EQ(DecimalValue(got), expected) << op << " " << r.a << " " << r.b;
        EXPECT_EQ(DecimalFlags(got), r.flags) << op;
    }
    // A nested expression: (1.50 + 2.25) x 2.00.
    e.Amount(kA, 150);
    e.Amount(kB, 225);
    const Cell two = NewDecimalFromInt(2);
    EXPECT_EQ(DecimalValue(dmul(dadd(kA, kB), two)), 750);
}

TEST(engine_CellOps, AmountTestsAndInPlaceOperations) {
    Engine e;
    e.Amount(kA, -1, 0x05);
    EXPECT_EQ(nonneg(kA), 0);
    EXPECT_EQ(DecimalValue(kA), 0);
    EXPECT_EQ(DecimalFlags(kA), 0x05);
    EXPECT_EQ(nonneg(kA), 1);
    EXPECT_EQ(dtst(kA), 1);

    struct RoundRow {
        int64_t in, out;
    };
    for (RoundRow r : {RoundRow{149, 100}, {150, 200}, {-149, -100}, {-150, -200}, {0, 0}}) {
        e.Amount(kA, r.in);
        round(kA);
        EXPECT_EQ(DecimalValue(kA), r.out) << r.in;
    }

    e.Amount(kA, 1000, 0x80);
    e.Amount(kB, 300, 0x03);
    qdadd(kA, kB);
    negd(kA);
    EXPECT_EQ(DecimalValue(kA), 1000);  // locked
    e.Amount(kA, 1000, 0x10);
    qdadd(kA, kB);
    EXPECT_EQ(DecimalValue(kA), 1300);
    EXPECT_EQ(DecimalFlags(kA), 0x13);
    qdmul(kA, kB);
    EXPECT_EQ(DecimalValue(kA), 3900);
    qddiv(kA, kB);
    EXPECT_EQ(DecimalValue(kA), 1300);
    negd(kA);
    EXPECT_EQ(DecimalValue(kA), -1300);
    EXPECT_EQ(dcmp(kA, kB), -1);
    EXPECT_EQ(dcmp(kB, kA), 1);
    EXPECT_EQ(dcmp(kA, kA), 0);
    EXPECT_EQ(dclrnf(kA), 0);
    EXPECT_EQ(DecimalFlags(kA), 0x13);
    dclr(kB);
    EXPECT_EQ(DecimalFlags(kB), 0);

    // mdsum over every second cell, with the flags or-ed.
    for (Cell c = kA; c < kA + 6; ++c)
        e.Amount(c, 100 * (c - kA + 1), c == kA + 2 ? 0x41 : 0);
    EXPECT_EQ(DecimalValue(mdsum(kA, kA + 5, 2)), 100 + 300 + 500);
    EXPECT_EQ(DecimalFlags(kDecimalResultCell), 0x01);
    EXPECT_EQ(DecimalValue(SumDecimalRange(kA, kA + 3)), 1000);
    EXPECT_EQ(DecimalValue(mdsum(kA, kA + 5, 0)), 100);  // no endless loop
}

TEST(engine_CellOps, AssignmentsHonourTheLockAndResetTemporaries) {
    Engine e;
    e.Amount(kB, 777, 0x0F);
    e.Amount(kA, 5, 0x80 | 0x40);
    EXPECT_EQ(NewIntTemp(1), 21021);
    dde(kA, kB);
    EXPECT_EQ(DecimalValue(kA), 5);
    EXPECT_EQ(DecimalFlags(kA), 0xC0);
    EXPECT_EQ(NewIntTemp(1), 21021);  // reset all the same

    e.Amount(kA, 5, 0x43);
    dde(kA, kB);
    EXPECT_EQ(DecimalValue(kA), 777);
    EXPECT_EQ(DecimalFlags(kA), 0x4F);

    e.Int(kI, 1, 0x44);
    e.Int(kJ, 99, 0x07);
    iequ(kI, kJ);
    EXPECT_EQ(Int6Value(kI), 99);
    EXPECT_EQ(Int6Flags(kI), 0x43);
    e.Int(kI, 1, 0x80);
    iequ(kI, kJ);
    EXPECT_EQ(Int6Value(kI), 1);
    ciequ(kI, 7);
    EXPECT_EQ(Int6Value(kI), 1);
    e.Int(kI, 1, 0x13);
    ciequ(kI, -7);
    EXPECT_EQ(Int6Value(kI), -7);
    EXPECT_EQ(Int6Flags(kI), 0);
    istois(kI, kJ);  // value only, lock not tested
    EXPECT_EQ(Int6Value(kI), 99);
    EXPECT_EQ(Int6Flags(kI), 0);
}

TEST(engine_CellOps, IntegerArithmetic) {
    Engine e;
    e.Int(kI, int64_t{1} << 32);
    e.Int(kJ, 1);
    EXPECT_EQ(icmp(kI, kJ), 1);
    EXPECT_EQ(icmp(kJ, kI), -1);
    e.Int(kI, -1);
    EXPECT_EQ(icmp(kI, kJ), -1);

    struct Row {
        const char* op;
        int64_t a, b;
        Cell result;
        int64_t value;
    };
    const Row rows[] = {
        {"iadd", 5, -7, 20829, -2},  {"isub", 5, -7, 20829, 12},
        {"imul", -6, 7, 20832, -42}, {"imul", kMaxAmount40, 2, 20832, -2},  // low 40 bits
        {"idiv", -7, 2, 20831, -3},  {"idiv", 7, -2, 20831, -3},
        {"idiv", 7, 0, 20831, 0},    {"iadd", kMaxAmount40, 1, 20829, kMinAmount40},
    };
    for (const Row& r : rows) {
        e.Int(kI, r.a, 0x05);
        e.Int(kJ, r.b, 0x0A);
        const std::string op = r.op;
        const Cell got = op == "iadd"   ? iadd(kI, kJ)
                         : op == "isub" ? isub(kI, kJ)
                         : op == "imul" ? imul(kI, kJ)
                                        : idiv(kI, kJ);
        EXPECT_EQ(got, r.result) << op;
        EXPECT_EQ(Int6Value(got), r.value) << op << " " << r.a << " " << r.b;
        EXPECT_EQ(Int6Flags(got), 0x03) << op;
    }
    e.Int(kI, 20);
    EXPECT_EQ(Int6Value(ciadd(kI, 3)), 23);
    EXPECT_EQ(Int6Value(c1isub(3, kI)), -17);
    EXPECT_EQ(Int6Value(cisub(kI, 3)), 17);
    EXPECT_EQ(Int6Value(cimul(kI, -3)), -60);
    EXPECT_EQ(Int6Value(cidiv(kI, 3)), 6);
    EXPECT_EQ(Int6Value(cidiv(kI, 0)), 0);
    EXPECT_EQ(cicmp(kI, 20), 0);
    EXPECT_EQ(Int6Value(int6neg(kI)), -20);
    cint6neg(kI);
    EXPECT_EQ(Int6Value(kI), -20);
    EXPECT_EQ(itst(kI), 0);

    e.Int(kI, 10, 0x80);
    e.Int(kJ, 3, 0x0C);
    qiadd(kI, kJ);
    EXPECT_EQ(Int6Value(kI), 10);
    e.Int(kI, 10, 0x10);
    qiadd(kI, kJ);
    qimul(kI, kJ);
    qidiv(kI, kJ);
    qisub(kI, kJ);
    EXPECT_EQ(Int6Value(kI), 10);
    EXPECT_EQ(Int6Flags(kI), 0x1C);
    qcimul(kI, 4);
    qcidiv(kI, 0);
    EXPECT_EQ(Int6Value(kI), 0);

    setovflag(kI);
    EXPECT_EQ(Int6Flags(kI) & 0x80, 0x80);
    setflags(0x00, kI);
    EXPECT_EQ(Int6Flags(kI), 0x1C);
    ltoint6(0xFFFE, 0xFFFF, kI);
    EXPECT_EQ(Int6Value(kI), -2);
    EXPECT_EQ(ReadIntCell(kI), -2);
    e.Int(kI, (int64_t{1} << 35) + 0x12345678);
    EXPECT_EQ(ReadLongCell(kI), 0x12345678);

    diadd(CellSlot(kI), CellSlot(kJ));
    EXPECT_EQ(dicmp(CellSlot(kI), CellSlot(kJ)), 1);
    for (Cell c = kI; c < kI + 4; ++c)
        e.Int(c, 1, c == kI + 1 ? 0x06 : 0);
    EXPECT_EQ(Int6Value(SumIntRange(kI, kI + 3)), 4);
    EXPECT_EQ(Int6Flags(kIntResultCell), 0x02);
}

TEST(engine_CellOps, TextAssignmentComparisonAndJoin) {
    Engine e;
    SetCellText(kText80Cell, "12");
    SetTextCellFlags(kText80Cell, 0x02 | 0x40);
    sse(kText40Cell, kText80Cell);
    EXPECT_EQ(e.Raw(kText40Cell), "12");
    EXPECT_EQ(GetTextCellFlags(kText40Cell), 0x02);

    // Locked: nothing copied.
    SetTextCellFlags(kText40Cell, 0x80);
    SetCellText(kText80Cell, "other");
    SetTextCellFlags(kText40Cell, 0x80);
    sse(kText40Cell, kText80Cell);
    EXPECT_EQ(e.Raw(kText40Cell), "12");

    // Cut to the capacity of the destination.
    SetCellText(kText80Cell, "ABCDEFGHIJK");
    sse(kText8Cell, kText80Cell);
    EXPECT_EQ(e.Raw(kText8Cell), "ABCDEFGH");

    // A variable without an entry gets a fresh slot.
    EXPECT_EQ(CellSlot(kTextVariable), 0);
    sse(kTextVariable, kText80Cell);
    EXPECT_GE(CellSlot(kTextVariable), kFirstStringSlot);
    EXPECT_EQ(e.Raw(kTextVariable), "ABCDEFGHIJK");

    SetCellText(kText40Cell, "Hello  ");
    SetCellText(kText80Cell, "hELLO");
    EXPECT_EQ(scmp(kText40Cell, kText80Cell), 0);
    SetCellText(kText80Cell, "hELLp");
    EXPECT_EQ(scmp(kText40Cell, kText80Cell), -1);
    EXPECT_EQ(scmp(0, 0), 0);
    EXPECT_EQ(scmp(kText40Cell, 0), 1);

    SetCellText(kText80Cell, "World  ");
    const Cell joined = sadd(kText40Cell, kText80Cell);
    EXPECT_EQ(joined, kFirstTempCell);
    EXPECT_EQ(e.Raw(joined), "HelloWorld");
    sse(kText80Cell, sadd(joined, joined));
    EXPECT_EQ(e.Raw(kText80Cell), "HelloWorldHelloWorld");
    EXPECT_STREQ(sc(kText80Cell), "HelloWorldHelloWorld");

    struct Row {
        const char* text;
        int empty;
    };
    for (Row r : {Row{"", 1}, {" 0.00 ", 1}, {"..0", 1}, {"0.01", 0}, {"a", 0}}) {
        SetCellText(kText80Cell, r.text);
        EXPECT_EQ(stst(kText80Cell), r.empty) << r.text;
    }
}

TEST(engine_CellOps, TextsToNumbersAndBack) {
    Engine e;
    struct DecRow {
        const char* text;
        int result;
        int64_t value;
    };
    const DecRow decimals[] = {
        {"-12.5x", 1, -1250},
        {"  3", 0, 300},
        {"", 0, 0},
        {"1.234", 1, 123},
        {"7.", 0, 700},
        {"12 ", 1, 1200},
        {"99999999999999999", 2, 4242},
    };
    for (const DecRow& r : decimals) {
        DecimalCell cell;
        SetAmountValue(cell, 4242);
        EXPECT_EQ(TextToDecimal(r.text, cell), r.result) << r.text;
        EXPECT_EQ(AmountValue(cell), r.value) << r.text;
    }
    struct IntRow {
        const char* text;
        int64_t value;
    };
    for (IntRow r : {IntRow{"1,234", 1234}, {"-42.9", -42}, {"a1b2", 12}, {"", 0}, {"5-3", 53}}) {
        int6 cell;
        EXPECT_EQ(TextToInt6(r.text, cell), 0) << r.text;
        EXPECT_EQ(AmountValue(cell), r.value) << r.text;
    }
    char text[kCellTextSize];
    DecimalCell d;
    SetAmountValue(d, -5);
    DecimalToText(d, text);
    EXPECT_STREQ(text, "-0.05");
    SetAmountValue(d, kMinAmount48);
    DecimalToText(d, text);
    EXPECT_STREQ(text, "-1407374883553.28");

    SetCellText(kText80Cell, "-12.34");
    sde(kA, kText80Cell);
    EXPECT_EQ(DecimalValue(kA), -1234);
    sie(kI, kText80Cell);
    EXPECT_EQ(Int6Value(kI), -12);
    EXPECT_EQ(Int6Value(di(kA)), -12);
    EXPECT_EQ(e.Raw(ds(kA)), "-12.34");
    EXPECT_EQ(e.Raw(is(kI)), "-12");

    EXPECT_EQ(DecimalValue(NewDecimalTemp("  4.5   ")), 450);
    EXPECT_EQ(DecimalValue(NewDecimalFromParts(-5, 25)), -525);
    EXPECT_EQ(DecimalValue(NewDecimalFromLong(-70000)), -7000000);
    EXPECT_EQ(Int6Value(NewLongTemp(0x0001, 0x8000)), -2147483647);
}

TEST(engine_CellOps, TemporaryRingsWrap) {
    Engine e;
    std::vector<uint16_t> slots;
    for (int i = 0; i < 21; ++i)
        slots.push_back(CellSlot(NewIntTemp(static_cast<int16_t>(i))));
    EXPECT_EQ(slots[0], 16);
    EXPECT_EQ(slots[19], 35);
    EXPECT_EQ(slots[20], 16);
    ResetTemps();
    // Temporary cell numbers wrap before the argument cells.
    const Cell arg = NewIntArg(9);
    EXPECT_EQ(arg, kFirstArgCell);
    Cell last = 0;
    for (int i = 0; i < 27; ++i)
        last = NewDecimalFromInt(1);
    EXPECT_EQ(last, kFirstTempCell);
    EXPECT_EQ(Int6Value(arg), 9);
    // Argument cells cycle and survive a reset.
    ResetTemps();
    for (int i = 1; i < 20; ++i)
        NewIntArg(static_cast<int16_t>(i));
    EXPECT_EQ(NewLongArg(123456), kFirstArgCell);
    EXPECT_EQ(CellSlot(kFirstArgCell), kFirstArgSlot);

    // Text area: 30-character texts take 33 bytes; the third would pass 49372.
    ResetTemps();
    const std::string t(30, 'x');
    EXPECT_EQ(CellSlot(NewStringTemp(t.c_str())), kTextTempStart);
    EXPECT_EQ(CellSlot(NewStringTemp(t.c_str())), kTextTempStart + 33);
    EXPECT_EQ(CellSlot(NewStringTemp(t.c_str())), kTextTempStart);
    // A long text is cut to 92 and stays inside the area.
    const Cell longText = NewStringTemp(std::string(200, 'y').c_str());
    EXPECT_EQ(e.Raw(longText).size(), 92u);
    EXPECT_LE(CellSlot(longText) + 95u, kTextTempEnd);
}

TEST(engine_CellOps, BadCellNumbersAndCellZero) {
    Engine e;
    // Cells outside the index read as zero and are never written.
    e.Amount(kA, 100);
    EXPECT_EQ(DecimalValue(dadd(kA, 60000)), 100);
    dde(60000, kA);
    iequ(65535, kI);
    sse(65535, kText80Cell);
    EXPECT_EQ(scmp(65535, 0), 0);
    // Cell zero is never written.
    dde(0, kA);
    iequ(0, kI);
    sse(0, kText80Cell);
    EXPECT_EQ(DecimalValue(0), 0);
    EXPECT_EQ(e.Raw(0), "");
    EXPECT_TRUE(gMessages.empty());

    // A corrupted cell zero is reported and the assignment goes on.
    SetAmountValue(const_cast<DecimalCell&>(*DecimalSlotAddr(0)), 1);
    e.Amount(kB, 0);
    dde(kB, kA);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0], "Decimal cell zero has been corrupted!");
    EXPECT_EQ(DecimalValue(kB), 100);
    SetAmountValue(const_cast<int6&>(*Int6SlotAddr(0)), 1);
    iequ(kI, kJ);
    EXPECT_EQ(gMessages.back(), "Integer cell zero has been corrupted!");

    // Without cells bound, nothing is made and nothing breaks.
    ResetCellView();
    EXPECT_EQ(NewIntTemp(1), 0);
    EXPECT_EQ(NewStringTemp("x"), 0);
    EXPECT_EQ(DecimalValue(dadd(kA, kB)), 0);
    dde(kA, kB);
}

TEST(engine_CellOps, SetUpNumbersTheVariables) {
    Engine e;
    ResetTempCellState();
    EXPECT_EQ(ScriptVariable(5), 0);
    LoadEngineCounts();
    EXPECT_EQ(ScriptVariable(0), 20837);
    EXPECT_EQ(ScriptVariable(183), 21020);
    EXPECT_EQ(ScriptVariable(184), 0);
    EXPECT_EQ(ScriptVariable(-1), 0);
    // The model gives the results and the variables slots of their kinds.
    e.Int(kIntVariable, 5);
    e.Amount(kAmountVariable, 5);
    e.Int(ScriptVariable(183), 5);
    e.Amount(ScriptVariable(182), 5);
    EXPECT_EQ(GetCellKind(kAmountVariable), 2);
    EXPECT_EQ(GetCellKind(kTextVariable), 1);
    EXPECT_NE(Int6CellWrite(20832), nullptr);
    EXPECT_NE(DecimalCellWrite(20836), nullptr);
}

}  // namespace
}  // namespace engine::test
