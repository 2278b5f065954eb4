#include "engine/cellops.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/amount.h"
#include "engine/cellconvert.h"
#include "engine/cellview.h"
#include "engine/enginehooks.h"
#include "engine/tempcells.h"
#include "engine/textpool.h"

namespace engine {
namespace {

constexpr int kInt = 0;
constexpr int kText = 1;
constexpr int kAmount = 2;
constexpr uint8_t kLock = 0x80;

int Sign(int64_t d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// Magnitude rounded half away from zero: n / d for d > 0.
int64_t RoundedQuotient(__int128 n, __int128 d) {
    const bool negative = n < 0;
    const __int128 m = negative ? -n : n;
    const __int128 q = (2 * m + d) / (2 * d);
    return static_cast<int64_t>(negative ? -q : q);
}

// --- amounts -------------------------------------------------------------------------------

DecimalCell* CheckedAmount(Cell a, const char* op) {
    TypeCheckHook(a, kAmount, op);
    return DecimalCellWrite(a);
}

// Stores a value and a flag byte into a fixed result cell.
Cell AmountResult(Cell result, int64_t value, uint8_t flags) {
    if (DecimalCell* r = DecimalCellWrite(result)) {
        SetAmountValue(*r, value);
        FlagByte(*r) = flags;
    }
    return result;
}

Cell AmountBinary(Cell result, Cell a, Cell b, const char* op, int64_t value) {
    TypeCheckHook(a, kAmount, op);
    TypeCheckHook(b, kAmount, op);
    return AmountResult(result, value, (DecimalFlags(a) | DecimalFlags(b)) & 0x0F);
}

int64_t AmountProduct(int64_t a, int64_t b) {
    return RoundedQuotient(static_cast<__int128>(a) * b, 100);
}

int64_t AmountQuotient(int64_t a, int64_t b) {
    return b == 0 ? 0
                  : RoundedQuotient(static_cast<__int128>(a) * 100 * (b < 0 ? -1 : 1),
                                    b < 0 ? -static_cast<__int128>(b) : b);
}

// a = a op b in place unless a is locked; a |= b & 0x0F.
template <typename Op>
void AmountInPlace(Cell a, Cell b, const char* op, Op f) {
    TypeCheckHook(b, kAmount, op);
    DecimalCell* p = CheckedAmount(a, op);
    if (!p || (FlagByte(*p) & kLock))
        return;
    SetAmountValue(*p, f(AmountValue(*p), DecimalValue(b)));
    FlagByte(*p) |= DecimalFlags(b) & 0x0F;
}

// --- integers ------------------------------------------------------------------------------

int64_t Wrap40(int64_t v) {
    int6 cell;
    SetAmountValue(cell, v);
    return AmountValue(cell);
}

int64_t Product40(int64_t a, int64_t b) {
    return Wrap40(static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)));
}

Cell IntResult(Cell result, int64_t value, uint8_t flags) {
    if (int6* r = Int6CellWrite(result)) {
        SetAmountValue(*r, value);
        FlagByte(*r) = flags;
    }
    return result;
}

Cell IntBinary(Cell result, Cell a, Cell b, const char* op, int64_t value) {
    TypeCheckHook(a, kInt, op);
    TypeCheckHook(b, kInt, op);
    return IntResult(result, value, (Int6Flags(a) | Int6Flags(b)) & 0x03);
}

Cell IntConstant(Cell result, Cell a, const char* op, int64_t value) {
    TypeCheckHook(a, kInt, op);
    return IntResult(result, value, Int6Flags(a) & 0x03);
}

int6* CheckedInt(Cell a, const char* op) {
    TypeCheckHook(a, kInt, op);
    return Int6CellWrite(a);
}

template <typename Op>
void IntInPlace(Cell a, Cell b, const char* op, Op f) {
    TypeCheckHook(b, kInt, op);
    int6* p = CheckedInt(a, op);
    if (!p || (FlagByte(*p) & kLock))
        return;
    SetAmountValue(*p, f(AmountValue(*p), Int6Value(b)));
    FlagByte(*p) |= Int6Flags(b) & 0x0F;
}

template <typename Op>
void IntConstInPlace(Cell a, int16_t c, const char* op, Op f) {
    int6* p = CheckedInt(a, op);
    if (!p || (FlagByte(*p) & kLock))
        return;
    SetAmountValue(*p, f(AmountValue(*p), int64_t{c}));
}

// --- cell zero -----------------------------------------------------------------------------

void CheckCellZero(int kind) {
    const CellBases& b = GetCellBases();
    bool corrupt = false;
    if (kind == kAmount && b.amounts) {
        corrupt = AmountValue(b.amounts[0]) != 0;
    } else if (kind == kInt && b.ints) {
        corrupt = AmountValue(b.ints[0]) != 0;
    } else if (kind == kText && b.text && b.textBytes > 2) {
        corrupt = b.text[2] != 0;
    }
    if (corrupt) {
        EngineMessageHook(kind == kAmount ? "Decimal cell zero has been corrupted!"
                          : kind == kInt  ? "Integer cell zero has been corrupted!"
                                          : "String cell zero has been corrupted!");
    }
}

// Writes a text into an entry, cut to its capacity and NUL-padded.
void WriteEntryText(uint8_t* entry, const char* text) {
    const size_t capacity = entry[0];
    const size_t n = std::min(std::strlen(text), capacity);
    std::memcpy(entry + 2, text, n);
    std::memset(entry + 2 + n, 0, capacity + 1 - n);
}

void RightTrim(char* text) {
    TrimChar(text, ' ');
}

void UpperAscii(char* text) {
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

}  // namespace

// --- amounts -------------------------------------------------------------------------------

Cell dadd(Cell a, Cell b) {
    return AmountBinary(kDecimalResultCell, a, b, "dadd", DecimalValue(a) + DecimalValue(b));
}

Cell dsub(Cell a, Cell b) {
    return AmountBinary(kDecimalResultCell, a, b, "dsub", DecimalValue(a) - DecimalValue(b));
}

Cell dmul(Cell a, Cell b) {
    return AmountBinary(kDecimalMulResultCell, a, b, "dmul",
                        AmountProduct(DecimalValue(a), DecimalValue(b)));
}

Cell ddiv(Cell a, Cell b) {
    return AmountBinary(kDecimalDivResultCell, a, b, "ddiv",
                        AmountQuotient(DecimalValue(a), DecimalValue(b)));
}

int dcmp(Cell a, Cell b) {
    TypeCheckHook(a, kAmount, "dcmp");
    TypeCheckHook(b, kAmount, "dcmp");
    return Sign(DecimalValue(a) - DecimalValue(b));
}

int dclr(Cell a) {
    if (DecimalCell* p = CheckedAmount(a, "dclr"))
        ClearDecimalCell(*p);
    return 0;
}

int dclrnf(Cell a) {
    if (DecimalCell* p = CheckedAmount(a, "dclrnf"))
        SetAmountValue(*p, 0);
    return 0;
}

int dtst(Cell a) {
    TypeCheckHook(a, kAmount, "dtst");
    return DecimalValue(a) == 0 ? 1 : 0;
}

void round(Cell a) {
    if (DecimalCell* p = CheckedAmount(a, "round"))
        SetAmountValue(*p, RoundedQuotient(AmountValue(*p), 100) * 100);
}

int nonneg(Cell a) {
    DecimalCell* p = CheckedAmount(a, "nonneg");
    if (!p || AmountValue(*p) >= 0)
        return 1;
    SetAmountValue(*p, 0);
    return 0;
}

void negd(Cell a) {
    DecimalCell* p = CheckedAmount(a, "negd");
    if (p && !(FlagByte(*p) & kLock))
        NegateAmount48(*p);
}

void dde(Cell a, Cell b) {
    CheckCellZero(kAmount);
    TypeCheckHook(b, kAmount, "dde");
    DecimalCell* p = CheckedAmount(a, "dde");
    if (p && !(FlagByte(*p) & kLock)) {
        const uint8_t flags =
            static_cast<uint8_t>((FlagByte(*p) & 0xF0) | (DecimalFlags(b) & 0x0F));
        SetAmountValue(*p, DecimalValue(b));
        FlagByte(*p) = flags;
    }
    ResetTemps();
}

void qdadd(Cell a, Cell b) {
    AmountInPlace(a, b, "qdadd", [](int64_t x, int64_t y) { return x + y; });
}

void qdsub(Cell a, Cell b) {
    AmountInPlace(a, b, "qdsub", [](int64_t x, int64_t y) { return x - y; });
}

void qdmul(Cell a, Cell b) {
    AmountInPlace(a, b, "qdmul", AmountProduct);
}

void qddiv(Cell a, Cell b) {
    AmountInPlace(a, b, "qddiv", AmountQuotient);
}

Cell mdsum(Cell a, Cell b, int step) {
    int64_t sum = 0;
    uint8_t flags = 0;
    const uint32_t by = step > 0 ? static_cast<uint32_t>(step) : 0;
    for (uint32_t c = a; c <= b; c += by) {
        TypeCheckHook(c, kAmount, "mdsum");
        sum += DecimalValue(c);
        flags |= DecimalFlags(c);
        if (by == 0)
            break;
    }
    return AmountResult(kDecimalResultCell, sum, flags & 0x0F);
}

Cell SumDecimalRange(Cell a, Cell b) {
    return mdsum(a, b, 1);
}

// --- integers ------------------------------------------------------------------------------

Cell iadd(Cell a, Cell b) {
    return IntBinary(kIntResultCell, a, b, "iadd", Int6Value(a) + Int6Value(b));
}

Cell isub(Cell a, Cell b) {
    return IntBinary(kIntResultCell, a, b, "isub", Int6Value(a) - Int6Value(b));
}

Cell imul(Cell a, Cell b) {
    return IntBinary(kIntMulResultCell, a, b, "imul", Product40(Int6Value(a), Int6Value(b)));
}

int64_t DivideInt6Core(int64_t a, int64_t b) {
    if (b == 0)
        return 0;
    const uint64_t m = a < 0 ? uint64_t{0} - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const uint64_t n = b < 0 ? uint64_t{0} - static_cast<uint64_t>(b) : static_cast<uint64_t>(b);
    const int64_t q = static_cast<int64_t>(m / n);
    return (a < 0) != (b < 0) ? -q : q;
}

Cell idiv(Cell a, Cell b) {
    return IntBinary(kIntDivResultCell, a, b, "idiv",
                     Wrap40(DivideInt6Core(Int6Value(a), Int6Value(b))));
}

Cell int6neg(Cell a) {
    TypeCheckHook(a, kInt, "int6neg");
    return IntResult(kIntNegResultCell, Wrap40(-Int6Value(a)), Int6Flags(a));
}

void cint6neg(Cell a) {
    if (int6* p = CheckedInt(a, "cint6neg"))
        NegateAmount40(*p);
}

int icmp(Cell a, Cell b) {
    TypeCheckHook(a, kInt, "icmp");
    TypeCheckHook(b, kInt, "icmp");
    const int result = Sign(Int6Value(a) - Int6Value(b));
    ResetTemps();
    return result;
}

int itst(Cell a) {
    TypeCheckHook(a, kInt, "itst");
    return Int6Value(a) == 0 ? 1 : 0;
}

Cell msum(Cell a, Cell b, int step) {
    int64_t sum = 0;
    uint8_t flags = 0;
    const uint32_t by = step > 0 ? static_cast<uint32_t>(step) : 0;
    for (uint32_t c = a; c <= b; c += by) {
        TypeCheckHook(c, kInt, "msum");
        sum += Int6Value(c);
        flags |= Int6Flags(c);
        if (by == 0)
            break;
    }
    return IntResult(kIntResultCell, Wrap40(sum), flags & 0x03);
}

Cell SumIntRange(Cell a, Cell b) {
    return msum(a, b, 1);
}

void iie(uint32_t slotOfA, Cell b) {
    TypeCheckHook(b, kInt, "iie");
    int6* p = Int6SlotWrite(slotOfA);
    if (!p || (FlagByte(*p) & kLock))
        return;
    const uint8_t flags = static_cast<uint8_t>((FlagByte(*p) & 0xF8) | (Int6Flags(b) & 0x03));
    SetAmountValue(*p, Int6Value(b));
    FlagByte(*p) = flags;
}

void iequ(Cell a, Cell b) {
    CheckCellZero(kInt);
    TypeCheckHook(a, kInt, "iequ");
    if (Int6CellWrite(a))
        iie(CellSlot(a), b);
    ResetTemps();
}

void istois(Cell a, Cell b) {
    TypeCheckHook(b, kInt, "istois");
    if (int6* p = CheckedInt(a, "istois"))
        SetAmountValue(*p, Int6Value(b));
}

void setovflag(Cell a) {
    if (int6* p = CheckedInt(a, "setovflag"))
        FlagByte(*p) ^= kLock;
}

void setflags(uint8_t flags, Cell a) {
    if (int6* p = CheckedInt(a, "setflags"))
        FlagByte(*p) = static_cast<uint8_t>((FlagByte(*p) & ~kLock) | (flags & kLock));
}

void ltoint6(uint16_t low, uint16_t high, Cell a) {
    if (int6* p = CheckedInt(a, "ltoint6"))
        SetAmountValue(*p, static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | low));
}

Cell ciadd(Cell a, int16_t c) {
    return IntConstant(kIntResultCell, a, "ciadd", Wrap40(Int6Value(a) + c));
}

Cell c1iadd(int16_t c, Cell b) {
    return IntConstant(kIntResultCell, b, "c1iadd", Wrap40(c + Int6Value(b)));
}

Cell cisub(Cell a, int16_t c) {
    return IntConstant(kIntResultCell, a, "cisub", Wrap40(Int6Value(a) - c));
}

Cell c1isub(int16_t c, Cell b) {
    return IntConstant(kIntResultCell, b, "c1isub", Wrap40(c - Int6Value(b)));
}

Cell cimul(Cell a, int16_t c) {
    return IntConstant(kIntMulResultCell, a, "cimul", Product40(Int6Value(a), c));
}

Cell cidiv(Cell a, int16_t c) {
    return IntConstant(kIntDivResultCell, a, "cidiv", Wrap40(DivideInt6Core(Int6Value(a), c)));
}

void ciequ(Cell a, int16_t c) {
    int6* p = CheckedInt(a, "ciequ");
    if (!p)
        return;
    FlagByte(*p) &= kLock;
    if (!(FlagByte(*p) & kLock))
        SetAmountValue(*p, c);
}

int cicmp(Cell a, int16_t c) {
    TypeCheckHook(a, kInt, "cicmp");
    return Sign(Int6Value(a) - c);
}

void qiadd(Cell a, Cell b) {
    IntInPlace(a, b, "qiadd", [](int64_t x, int64_t y) { return x + y; });
}

void qisub(Cell a, Cell b) {
    IntInPlace(a, b, "qisub", [](int64_t x, int64_t y) { return x - y; });
}

void qimul(Cell a, Cell b) {
    IntInPlace(a, b, "qimul", Product40);
}

void qidiv(Cell a, Cell b) {
    IntInPlace(a, b, "qidiv", DivideInt6Core);
}

void qciadd(Cell a, int16_t c) {
    IntConstInPlace(a, c, "qciadd", [](int64_t x, int64_t y) { return x + y; });
}

void qcisub(Cell a, int16_t c) {
    IntConstInPlace(a, c, "qcisub", [](int64_t x, int64_t y) { return x - y; });
}

void qcimul(Cell a, int16_t c) {
    IntConstInPlace(a, c, "qcimul", Product40);
}

void qcidiv(Cell a, int16_t c) {
    IntConstInPlace(a, c, "qcidiv", DivideInt6Core);
}

namespace {

// a = a op b on integer slots; flags (a | b) & 0x03.
template <typename Op>
void SlotInPlace(uint32_t slotA, uint32_t slotB, Op f) {
    int6* p = Int6SlotWrite(slotA);
    const int6* q = Int6SlotAddr(slotB);
    if (!p || !q)
        return;
    SetAmountValue(*p, f(AmountValue(*p), AmountValue(*q)));
    FlagByte(*p) = (FlagByte(*p) | FlagByte(*q)) & 0x03;
}

}  // namespace

void diadd(uint32_t slotA, uint32_t slotB) {
    SlotInPlace(slotA, slotB, [](int64_t x, int64_t y) { return x + y; });
}

void disub(uint32_t slotA, uint32_t slotB) {
    SlotInPlace(slotA, slotB, [](int64_t x, int64_t y) { return x - y; });
}

int dicmp(uint32_t slotA, uint32_t slotB) {
    const int6* p = Int6SlotAddr(slotA);
    const int6* q = Int6SlotAddr(slotB);
    return Sign((p ? AmountValue(*p) : 0) - (q ? AmountValue(*q) : 0));
}

// --- texts ---------------------------------------------------------------------------------

void sse(Cell a, Cell b) {
    CheckCellZero(kText);
    TypeCheckHook(a, kText, "sse");
    TypeCheckHook(b, kText, "sse");
    if (a != 0 && a < GetIndexTable().entries && CellSlot(a) == 0)
        NewStringSlot(a);
    uint8_t* entry = TextEntryOf(a);
    if (entry && !(entry[1] & kLock)) {
        char text[kStringSlotCapacity + 1];
        ReadEngineText(b, text, sizeof text, kStringSlotCapacity, 0);
        const uint8_t* from = TextEntryOf(b);
        WriteEntryText(entry, text);
        entry[1] = static_cast<uint8_t>((entry[1] & 0xF8) | ((from ? from[1] : 0) & 0x03));
    }
    ResetTemps();
}

int scmp(Cell a, Cell b) {
    TypeCheckHook(a, kText, "scmp");
    TypeCheckHook(b, kText, "scmp");
    char x[256];
    char y[256];
    ReadEngineText(a, x, sizeof x, 255, 1);
    ReadEngineText(b, y, sizeof y, 255, 1);
    UpperAscii(x);
    UpperAscii(y);
    RightTrim(x);
    RightTrim(y);
    ResetTemps();
    const int c = std::strcmp(x, y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Cell sadd(Cell a, Cell b) {
    TypeCheckHook(a, kText, "sadd");
    TypeCheckHook(b, kText, "sadd");
    char x[256];
    char y[256];
    ReadEngineText(a, x, sizeof x, 255, 0);
    ReadEngineText(b, y, sizeof y, 255, 0);
    RightTrim(x);
    RightTrim(y);
    char joined[2 * 256];
    std::snprintf(joined, sizeof joined, "%s%s", x, y);
    return NewStringTemp(joined);
}

void sie(Cell a, Cell b) {
    TypeCheckHook(b, kText, "sie");
    char text[256];
    ReadEngineText(b, text, sizeof text, 255, 0);
    if (int6* p = CheckedInt(a, "sie"))
        TextToInt6(text, *p);
}

void sde(Cell a, Cell b) {
    TypeCheckHook(b, kText, "sde");
    char text[41];
    ReadEngineText(b, text, sizeof text, 40, 0);
    if (DecimalCell* p = CheckedAmount(a, "sde"))
        TextToDecimal(text, *p);
}

Cell di(Cell a) {
    TypeCheckHook(a, kAmount, "di");
    char text[kCellTextSize];
    const DecimalCell* p = DecimalCellAddr(a);
    DecimalToText(p ? *p : DecimalCell{}, text);
    int6 whole;
    TextToInt6(text, whole);
    return NewInt6TempOf(AmountValue(whole));
}

const char* sc(Cell a) {
    static char buffer[256];
    TypeCheckHook(a, kText, "sc");
    ReadEngineText(a, buffer, sizeof buffer, 255, 1);
    return buffer;
}

int stst(Cell a) {
    TypeCheckHook(a, kText, "stst");
    char text[81];
    ReadEngineText(a, text, sizeof text, 80, 0);
    for (const char* p = text; *p; ++p) {
        if (*p != ' ' && *p != '0' && *p != '.')
            return 0;
    }
    return 1;
}

}  // namespace engine
