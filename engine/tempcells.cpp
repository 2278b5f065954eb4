/*
 * Hands out cells for intermediate results and turns cell numbers into storage addresses. A new
 * temporary takes a slot from the ring of its kind and then a cell number, whose descriptor is
 * pointed at the slot before the value is written; a read goes the other way, from cell through
 * descriptor to slot. All ring positions live in gTemps, and nothing tracks which temporaries are
 * still in use, so a long statement can overwrite its own early results. InitTempCells must run
 * before ScriptVariable can name a variable.
 */
#include "engine/tempcells.h"

#include <algorithm>
#include <cstring>

#include "engine/cellaccess.h"
#include "engine/cellconvert.h"
#include "engine/cellindex.h"
#include "engine/cellstore.h"
#include "engine/cellview.h"
#include "engine/enginehooks.h"
#include "engine/formsdir.h"
#include "engine/setstrings.h"

namespace engine {
namespace {

// The defaults start every pool correctly but leave the variable table at zero, so ScriptVariable
// answers 0 until InitTempCells fills it, also after ResetTempCellState.
struct TempState {
    uint16_t variables[kScriptVariables] = {};
    uint16_t nextTempCell = kFirstTempCell;
    uint16_t nextIntSlot = kFirstIntTempSlot;
    uint16_t nextDecimalSlot = kFirstDecimalTempSlot;
    uint16_t nextArg = 0;  // 0-19: argument cell and its slot
    uint32_t nextText = kTextTempStart;
};

TempState gTemps;
DerivedCounts gDerived;

// Temporary cell numbers are shared by the three kinds: the index takes the kind a cell is made
// as, so that the accessors that ask the index (GetCellText, GetCellKind) read it as what it is.
void SetTempKind(uint16_t cell, int kind) {
    if (CellIndex* index = GetCellIndex())
        index->SetKind(cell, kind);
}

// The next temporary cell number with its index entry set to `slot` and its kind; 0 without
// an index.
uint16_t TakeTempCell(uint16_t slot, int kind) {
    const IndexTable& index = GetIndexTable();
    const uint16_t cell = gTemps.nextTempCell;
    if (!index.descriptors || cell >= index.entries)
        return 0;
    // After 21046 the next number is 21021 again, so a 27th temporary without a reset takes over
    // the descriptor of the first.
    gTemps.nextTempCell = cell + 1 < kFirstTempCell + kTempCellCount ? cell + 1 : kFirstTempCell;
    index.descriptors[cell] = slot;
    SetTempKind(cell, kind);
    return cell;
}

uint16_t TakeIntSlot() {
    const uint16_t slot = gTemps.nextIntSlot;
    // There are fewer integer slots than cell numbers. After 20 integers in a row, the 21st gets
    // cell 21041 but slot 16 again, so cell 21021, still pointing there, reads the new value.
    gTemps.nextIntSlot =
        slot + 1 < kFirstIntTempSlot + kIntTempSlots ? slot + 1 : kFirstIntTempSlot;
    return slot;
}

uint16_t TakeDecimalSlot() {
    const uint16_t slot = gTemps.nextDecimalSlot;
    gTemps.nextDecimalSlot =
        slot + 1 < kFirstDecimalTempSlot + kDecimalTempSlots ? slot + 1 : kFirstDecimalTempSlot;
    return slot;
}

}  // namespace

void InitTempCells() {
    // Variable 109, for example, becomes cell 20837 + 109 = 20946.
    for (int k = 0; k < kScriptVariables; ++k)
        gTemps.variables[k] = static_cast<uint16_t>(kFirstScriptVariable + k);
    gTemps.nextArg = 0;
    ResetTemps();
    DeriveEngineCounts();
}

void DeriveEngineCounts() {
    // The casts keep each sum to 16 bits; a total past 65535 would wrap.
    const auto sum = [](CellCounts a, CellCounts b) {
        return CellCounts{static_cast<uint16_t>(a.sixByte + b.sixByte),
                          static_cast<uint16_t>(a.textBytes + b.textBytes),
                          static_cast<uint16_t>(a.sevenByte + b.sevenByte)};
    };
    gDerived.dataEnd =
        sum(CellCounts{kFirstDataSixByte, kFirstDataText, kFirstDataSevenByte}, kDataCounts);
    gDerived.arenaEnd = sum(kStoreCounts, kArenaCounts);
}

const DerivedCounts& GetDerivedCounts() {
    return gDerived;
}

uint16_t ScriptVariable(int k) {
    return k >= 0 && k < kScriptVariables ? gTemps.variables[k] : 0;
}

// Only positions move back. Slots and descriptors keep their content, so an old temporary still
// reads its value until a new one takes its place.
void ResetTemps() {
    gTemps.nextIntSlot = kFirstIntTempSlot;
    gTemps.nextDecimalSlot = kFirstDecimalTempSlot;
    gTemps.nextTempCell = kFirstTempCell;
    gTemps.nextText = kTextTempStart;
}

void ResetTextTemps() {
    gTemps.nextText = kTextTempStart;
}

void ResetTempCellState() {
    gTemps = TempState{};
    gDerived = DerivedCounts{};
}

uint16_t CellSlot(uint32_t cell) {
    const IndexTable& index = GetIndexTable();
    return index.descriptors && cell < index.entries ? index.descriptors[cell] : 0;
}

const int6* Int6SlotAddr(uint32_t slot) {
    const CellBases& b = GetCellBases();
    return b.ints && slot < b.intSlots ? b.ints + slot : nullptr;
}

const DecimalCell* DecimalSlotAddr(uint32_t slot) {
    const CellBases& b = GetCellBases();
    return b.amounts && slot < b.amountSlots ? b.amounts + slot : nullptr;
}

int6* Int6SlotWrite(uint32_t slot) {
    // CellSlot also answers 0 for a cell outside the index, so refusing slot 0 keeps such a write
    // from landing on cell zero.
    return slot ? const_cast<int6*>(Int6SlotAddr(slot)) : nullptr;
}

DecimalCell* DecimalSlotWrite(uint32_t slot) {
    return slot ? const_cast<DecimalCell*>(DecimalSlotAddr(slot)) : nullptr;
}

const int6* Int6CellAddr(uint32_t cell) {
    // The range test comes first because CellSlot's 0 for an outside cell would otherwise yield
    // the address of slot 0 instead of null.
    return cell < GetIndexTable().entries ? Int6SlotAddr(CellSlot(cell)) : nullptr;
}

const DecimalCell* DecimalCellAddr(uint32_t cell) {
    return cell < GetIndexTable().entries ? DecimalSlotAddr(CellSlot(cell)) : nullptr;
}

int6* Int6CellWrite(uint32_t cell) {
    return cell < GetIndexTable().entries ? Int6SlotWrite(CellSlot(cell)) : nullptr;
}

DecimalCell* DecimalCellWrite(uint32_t cell) {
    return cell < GetIndexTable().entries ? DecimalSlotWrite(CellSlot(cell)) : nullptr;
}

uint8_t* TextEntryOf(uint32_t cell) {
    const CellBases& b = GetCellBases();
    const uint32_t offset = cell ? CellSlot(cell) : 0;
    // Room for an empty entry is checked before its capacity byte is read, then room for the
    // whole: capacity 10 needs 13 bytes.
    if (!b.text || offset == 0 || offset + 3 > b.textBytes)
        return nullptr;
    if (offset + 3u + b.text[offset] > b.textBytes)
        return nullptr;
    return b.text + offset;
}

void ReadEngineText(uint32_t cell, char* buffer, int size, int limit, int lookup) {
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    const uint8_t* entry = TextEntryOf(cell);
    if (!entry)
        return;
    // The smallest bound wins: size 8, limit 5 and capacity 10 copy at most 5 characters. A
    // negative limit copies none.
    const int most = std::min({size - 1, limit, static_cast<int>(entry[0])});
    int n = 0;
    while (n < most && entry[2 + n])
        ++n;
    std::memcpy(buffer, entry + 2, static_cast<size_t>(n));
    buffer[n] = '\0';
    // The choice number is read from the text already cut, so a limit of 1 would turn 12 into
    // choice 1. The choice text itself is bounded by size, not by limit.
    SetStringTable choices;
    if (lookup && choices.IsSetStrIndex(entry[1]))
        choices.GetSetString(buffer, ChoiceNumber(buffer), size);
}

int64_t Int6Value(uint32_t cell) {
    const int6* p = Int6CellAddr(cell);
    return p ? AmountValue(*p) : 0;
}

uint8_t Int6Flags(uint32_t cell) {
    const int6* p = Int6CellAddr(cell);
    return p ? FlagByte(*p) : 0;
}

int64_t DecimalValue(uint32_t cell) {
    const DecimalCell* p = DecimalCellAddr(cell);
    return p ? AmountValue(*p) : 0;
}

uint8_t DecimalFlags(uint32_t cell) {
    const DecimalCell* p = DecimalCellAddr(cell);
    return p ? FlagByte(*p) : 0;
}

uint16_t NewInt6TempOf(int64_t value) {
    const uint16_t slot = TakeIntSlot();
    int6* p = Int6SlotWrite(slot);
    if (!p)
        return 0;
    const uint16_t cell = TakeTempCell(slot, kKindInt6);
    // The slot is emptied before the value goes in, so flags of its former occupant do not
    // survive.
    if (cell) {
        *p = int6{};
        SetAmountValue(*p, value);
    }
    return cell;
}

uint16_t NewIntTemp(int16_t value) {
    return NewInt6TempOf(value);
}

uint16_t NewLongTemp(uint16_t low, uint16_t high) {
    // The halves are joined unsigned and then read as signed: 65535 and 65535 give -1.
    return NewLongTempOf(static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | low));
}

uint16_t NewLongTempOf(int32_t value) {
    return NewInt6TempOf(value);
}

uint16_t NewLongArg(int32_t value) {
    const IndexTable& index = GetIndexTable();
    // Cell and slot advance in step: k 19 is cell 21066 with slot 55, and the next argument
    // returns to cell 21047 with slot 36. A failed call does not advance k.
    const uint16_t k = gTemps.nextArg;
    const uint16_t cell = kFirstArgCell + k;
    const uint16_t slot = kFirstArgSlot + k;
    int6* p = Int6SlotWrite(slot);
    if (!p || !index.descriptors || cell >= index.entries)
        return 0;
    gTemps.nextArg = static_cast<uint16_t>((k + 1) % kArgCellCount);
    index.descriptors[cell] = slot;
    SetTempKind(cell, kKindInt6);
    *p = int6{};
    SetAmountValue(*p, value);
    return cell;
}

uint16_t NewIntArg(int16_t value) {
    return NewLongArg(value);
}

uint16_t NewDecimalTempOf(int64_t hundredths) {
    const uint16_t slot = TakeDecimalSlot();
    DecimalCell* p = DecimalSlotWrite(slot);
    if (!p)
        return 0;
    const uint16_t cell = TakeTempCell(slot, kKindDecimal);
    if (cell) {
        *p = DecimalCell{};
        SetAmountValue(*p, hundredths);
    }
    return cell;
}

uint16_t NewDecimalTemp(const char* text) {
    // strncpy adds no NUL when it fills its 80 characters; the zeroed last byte ends the text
    // then. Null reads as an empty text.
    char buffer[81] = {};
    if (text)
        std::strncpy(buffer, text, sizeof buffer - 1);
    TrimChar(buffer, ' ');
    DecimalCell value;
    TextToDecimal(buffer, value);
    return NewDecimalTempOf(AmountValue(value));
}

uint16_t NewDecimalFromInt(int16_t units) {
    return NewDecimalTempOf(int64_t{units} * 100);
}

uint16_t NewDecimalFromLong(int32_t units) {
    // Widening before the multiplication matters: 2000000000 units times 100 does not fit 32 bits.
    return NewDecimalTempOf(int64_t{units} * 100);
}

uint16_t NewDecimalFromParts(int32_t units, int16_t cents) {
    // Working on the magnitude makes the cents follow the sign of the units: -3 and 25 give -325
    // hundredths, not -275.
    const int64_t magnitude = (units < 0 ? -int64_t{units} : int64_t{units}) * 100 + cents;
    return NewDecimalTempOf(units < 0 ? -magnitude : magnitude);
}

uint16_t NewStringTemp(const char* text) {
    const CellBases& b = GetCellBases();
    if (!text)
        text = "";
    const int length = static_cast<int>(std::min<size_t>(std::strlen(text), kMaxTextTemp));
    if (!b.text || b.textBytes < kTextTempEnd)
        return 0;
    // The longest text needs 92 + 3 = 95 bytes, exactly the area. Two texts of 50 characters do
    // not fit together: the second would end at 49383, so it starts at 49277 and overwrites the
    // first.
    if (gTemps.nextText + static_cast<uint32_t>(length) + 3 > kTextTempEnd)
        gTemps.nextText = kTextTempStart;
    const uint32_t offset = gTemps.nextText;
    const uint16_t cell = TakeTempCell(static_cast<uint16_t>(offset), kKindText);
    if (!cell)
        return 0;
    gTemps.nextText = offset + static_cast<uint32_t>(length) + 3;
    uint8_t* entry = b.text + offset;
    // Capacity equals the length, so the entry has no room to grow, and zero flags keep it from
    // being taken for a choice number.
    entry[0] = static_cast<uint8_t>(length);
    entry[1] = 0;
    std::memcpy(entry + 2, text, static_cast<size_t>(length));
    entry[2 + length] = 0;
    return cell;
}

uint16_t NewFormNameTemp(int number) {
    char name[7];
    FormNameOfNumber(number, name);
    return NewStringTemp(name);
}

uint16_t ds(uint32_t amountCell) {
    char text[kCellTextSize];
    // A cell without an address gives the text of a zero amount rather than failing.
    const DecimalCell* p = DecimalCellAddr(amountCell);
    DecimalToText(p ? *p : DecimalCell{}, text);
    return NewStringTemp(text);
}

uint16_t is(uint32_t intCell) {
    char text[kCellTextSize];
    const int6* p = Int6CellAddr(intCell);
    Int6ToText(p ? *p : int6{}, text);
    return NewStringTemp(text);
}

uint16_t NewStringSlot(uint32_t cell) {
    CellStore* store = GetCurrentCellStore();
    return store && cell ? store->NewStringSlot(cell) : 0;
}

uint32_t GetNextStringSlot() {
    CellStore* store = GetCurrentCellStore();
    return store ? store->Pool().GetNextStringSlot() : kFirstStringSlot;
}

void SetNextStringSlot(uint32_t offset) {
    if (CellStore* store = GetCurrentCellStore())
        store->Pool().SetNextStringSlot(offset);
}

void ResetStringSlots() {
    if (CellStore* store = GetCurrentCellStore())
        store->Pool().ResetStringSlots();
}

int16_t ReadIntCell(uint32_t cell) {
    TypeCheckHook(cell, 0, "ic");
    // Higher bits are dropped and the rest is read as signed: 70000 gives 4464, and 40000 gives
    // -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(Int6Value(cell) & 0xFFFF));
}

int32_t ReadLongCell(uint32_t cell) {
    TypeCheckHook(cell, 0, "ic");
    return static_cast<int32_t>(static_cast<uint32_t>(Int6Value(cell) & 0xFFFFFFFF));
}

}  // namespace engine
