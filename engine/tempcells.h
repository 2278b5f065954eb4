// Temporary cells of the cell engine, its fixed cell numbers, and how it addresses cells.
//
// Every intermediate result of a calculation is a cell. The engine's own cells follow the
// cells of the return:
//   20829 integer result of iadd/isub/msum and the constant adds, 20830 of int6neg,
//   20831 of idiv/cidiv, 20832 of imul/cimul; 20833 amount result of dadd/dsub/mdsum,
//   20835 of ddiv, 20836 of dmul (20834 reserved);
//   20837-21020 the 184 engine variables (variable k is cell 20837 + k: an integer cell when
//   k mod 3 is 0, a text cell when 1, an amount cell when 2);
//   21021-21046 temporary cells, one new number per temporary, back to 21021 at every reset
//   (the numbers wrap there, so they never reach the argument cells);
//   21047-21066 argument cells, reused in a cycle and never reset.
// A temporary's cell number takes the kind it is made as in the cell index, so that every
// accessor reads it as what it is.
// Temporaries are never freed one by one; each pool is a ring of slots whose index entries
// are written when a temporary is made:
//   integer temporaries int6 slots 16-35; argument cells int6 slots 36-55;
//   amount temporaries DecimalCell slots 9-34;
//   text temporaries a 95-byte area of the text block from offset 49277 (5 after the arena's
//   text) to 49372, each [length][0][text][NUL]; a temporary that would pass 49372 starts the
//   area again; a text longer than 92 characters is cut to 92.
// Assignments and comparisons end a statement and call ResetTemps.
//
// Addressing goes through the engine's view (cellview.h). A cell outside the index, or a slot
// outside its array, has no address: reads give zero (an empty text) and writes do nothing.
// Slot 0 of each array is cell zero's, which must stay zero: it is never handed out for
// writing either.
#pragma once

#include <cstdint>

#include "engine/amount.h"
#include "engine/textpool.h"

namespace engine {

inline constexpr uint16_t kIntResultCell = 20829;
inline constexpr uint16_t kIntNegResultCell = 20830;
inline constexpr uint16_t kIntDivResultCell = 20831;
inline constexpr uint16_t kIntMulResultCell = 20832;
inline constexpr uint16_t kDecimalResultCell = 20833;
inline constexpr uint16_t kDecimalReservedCell = 20834;
inline constexpr uint16_t kDecimalDivResultCell = 20835;
inline constexpr uint16_t kDecimalMulResultCell = 20836;
inline constexpr uint16_t kFirstScriptVariable = 20837;
inline constexpr int kScriptVariables = 184;
inline constexpr uint16_t kFirstTempCell = 21021;
inline constexpr uint16_t kTempCellCount = 26;
inline constexpr uint16_t kFirstArgCell = 21047;
inline constexpr uint16_t kArgCellCount = 20;
inline constexpr uint16_t kFirstIntTempSlot = 16;
inline constexpr uint16_t kIntTempSlots = 20;
inline constexpr uint16_t kFirstArgSlot = 36;
inline constexpr uint16_t kFirstDecimalTempSlot = 9;
inline constexpr uint16_t kDecimalTempSlots = 26;
inline constexpr uint32_t kTextTempStart = kTextDataBytes + 5;
inline constexpr uint32_t kTextTempEnd = kTextDataBytes + 100;
inline constexpr int kMaxTextTemp = 92;
static_assert(kTextTempStart == 49277 && kTextTempEnd == 49372);

// Set-up: numbers the variables, puts every pool at its start, then DeriveEngineCounts.
void InitTempCells();
// Copies of the dimensions derived at set-up, which no operation reads: where last year's data
// ends in each storage and where the arena ends.
struct DerivedCounts {
    CellCounts dataEnd{};
    CellCounts arenaEnd{};
};
void DeriveEngineCounts();
const DerivedCounts& GetDerivedCounts();
// The cell of variable k (0 outside 0-183).
uint16_t ScriptVariable(int k);
// Ends a statement: integer slot back to 16, amount slot to 9, temporary cell to 21021,
// the text area to its start. Argument cells go on cycling.
void ResetTemps();
// The text-temporary area back to its start (the other pools go on).
void ResetTextTemps();
// Every pool and the variable table back to the start state (ResetEngineState).
void ResetTempCellState();

// Addressing through the view.
uint16_t CellSlot(uint32_t cell);  // 0 outside the index
const int6* Int6CellAddr(uint32_t cell);
const DecimalCell* DecimalCellAddr(uint32_t cell);
const int6* Int6SlotAddr(uint32_t slot);
const DecimalCell* DecimalSlotAddr(uint32_t slot);
// Writable addresses: null for slot 0 too.
int6* Int6CellWrite(uint32_t cell);
DecimalCell* DecimalCellWrite(uint32_t cell);
int6* Int6SlotWrite(uint32_t slot);
DecimalCell* DecimalSlotWrite(uint32_t slot);
// The text entry at a cell's descriptor (capacity, flags, text, NUL wholly inside the text
// block), or null; cell 0 has none.
uint8_t* TextEntryOf(uint32_t cell);
// A cell's text, at most size - 1 characters and at most `limit`; with `lookup` a choice
// number (flag 0x02) is replaced by its choice text. Empty for a cell without an entry.
void ReadEngineText(uint32_t cell, char* buffer, int size, int limit, int lookup);
// The value of an integer or amount cell (0 without an address) and its flag byte.
int64_t Int6Value(uint32_t cell);
uint8_t Int6Flags(uint32_t cell);
int64_t DecimalValue(uint32_t cell);
uint8_t DecimalFlags(uint32_t cell);

// Temporaries: each returns the new cell's number (0 when the engine has no cells bound).
uint16_t NewIntTemp(int16_t value);
uint16_t NewLongTemp(uint16_t low, uint16_t high);
uint16_t NewLongTempOf(int32_t value);
uint16_t NewIntArg(int16_t value);
uint16_t NewLongArg(int32_t value);
// An integer or amount temporary of a value (cut to 40 or 48 bits), flags 0.
uint16_t NewInt6TempOf(int64_t value);
uint16_t NewDecimalTempOf(int64_t hundredths);
// The text without trailing blanks, read by TextToDecimal (an empty text is zero).
uint16_t NewDecimalTemp(const char* text);
uint16_t NewDecimalFromInt(int16_t units);
uint16_t NewDecimalFromLong(int32_t units);
// units x 100 + cents; a negative `units` gives the negative of |units| x 100 + cents.
uint16_t NewDecimalFromParts(int32_t units, int16_t cents);
uint16_t NewStringTemp(const char* text);
// A text temporary holding the six-character name of form `number` (formsdir.h; "failed" for
// a number no form has).
uint16_t NewFormNameTemp(int number);
// Text temporaries of an amount or integer cell's text form.
uint16_t ds(uint32_t amountCell);
uint16_t is(uint32_t intCell);

// Fresh 83-byte text slots for text cells without an entry (the current cell store's ring):
// the slot's offset, 0 when there is no store.
uint16_t NewStringSlot(uint32_t cell);
uint32_t GetNextStringSlot();
void SetNextStringSlot(uint32_t offset);
void ResetStringSlots();

// The low 16 and 32 bits of an integer cell.
int16_t ReadIntCell(uint32_t cell);
int32_t ReadLongCell(uint32_t cell);

}  // namespace engine
