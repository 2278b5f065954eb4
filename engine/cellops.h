// Cell operations: the arithmetic, comparisons and assignments that calculations are written
// in. Every operand is a cell number (tempcells.h addresses it); an operation with a result
// cell returns that cell's number, so calls nest.
//
// Flag bytes: 0x80 on an integer or amount cell means locked (entered over a calculation);
// assignments and the in-place operations leave a locked cell as it is. The low bits are
// carried from the operands into results:
//   amount results (dadd ... mdsum) (a | b) & 0x0F; dde (a & 0xF0) | (b & 0x0F);
//   qd* and qi* a |= b & 0x0F; integer results (iadd ... msum) (a | b) & 0x03;
//   iie (a & 0xF8) | (b & 0x03); sse (a & 0xF8) | (b & 0x03); ciequ keeps only 0x80.
// Assignments (dde, iequ, sse) and the comparisons icmp and scmp end a statement: they reset
// the temporaries (ResetTemps). Before an assignment, cell zero of its kind is tested; when it
// is no longer zero, "Decimal cell zero has been corrupted!" (or "Integer", "String") goes to
// EngineMessageHook and the assignment goes on. Cell zero itself is never written.
//
// Amounts are 48-bit numbers of hundredths, integers 40-bit whole numbers; sums and products
// wrap to those widths. Rounding of dmul, ddiv and round is half away from zero for both signs.
// A division by zero gives 0.
#pragma once

#include <cstdint>

namespace engine {

using Cell = uint32_t;

// Amounts.
Cell dadd(Cell a, Cell b);
Cell dsub(Cell a, Cell b);
Cell dmul(Cell a, Cell b);
Cell ddiv(Cell a, Cell b);
int dcmp(Cell a, Cell b);
int dclr(Cell a);
int dclrnf(Cell a);
int dtst(Cell a);
void round(Cell a);
int nonneg(Cell a);
void negd(Cell a);
void dde(Cell a, Cell b);
void qdadd(Cell a, Cell b);
void qdsub(Cell a, Cell b);
void qdmul(Cell a, Cell b);
void qddiv(Cell a, Cell b);
// Cells a, a + step, ... not above b (a step below 1 sums cell a alone).
Cell mdsum(Cell a, Cell b, int step);
Cell SumDecimalRange(Cell a, Cell b);

// Integers (c is a 16-bit constant).
Cell iadd(Cell a, Cell b);
Cell isub(Cell a, Cell b);
Cell imul(Cell a, Cell b);
Cell idiv(Cell a, Cell b);
// The quotient of two values: magnitudes divided, the sign of a xor b; 0 for b zero.
int64_t DivideInt6Core(int64_t a, int64_t b);
Cell int6neg(Cell a);
void cint6neg(Cell a);
int icmp(Cell a, Cell b);
int itst(Cell a);
Cell msum(Cell a, Cell b, int step);
Cell SumIntRange(Cell a, Cell b);
void iequ(Cell a, Cell b);
void iie(uint32_t slotOfA, Cell b);
void istois(Cell a, Cell b);
void setovflag(Cell a);
void setflags(uint8_t flags, Cell a);
void ltoint6(uint16_t low, uint16_t high, Cell a);
Cell ciadd(Cell a, int16_t c);
Cell c1iadd(int16_t c, Cell b);
Cell cisub(Cell a, int16_t c);
Cell c1isub(int16_t c, Cell b);
Cell cimul(Cell a, int16_t c);
Cell cidiv(Cell a, int16_t c);
void ciequ(Cell a, int16_t c);
int cicmp(Cell a, int16_t c);
void qiadd(Cell a, Cell b);
void qisub(Cell a, Cell b);
void qimul(Cell a, Cell b);
void qidiv(Cell a, Cell b);
void qciadd(Cell a, int16_t c);
void qcisub(Cell a, int16_t c);
void qcimul(Cell a, int16_t c);
void qcidiv(Cell a, int16_t c);
// On integer slots by number.
void diadd(uint32_t slotA, uint32_t slotB);
void disub(uint32_t slotA, uint32_t slotB);
int dicmp(uint32_t slotA, uint32_t slotB);

// Texts.
void sse(Cell a, Cell b);
int scmp(Cell a, Cell b);
Cell sadd(Cell a, Cell b);
void sie(Cell a, Cell b);
void sde(Cell a, Cell b);
Cell di(Cell a);
const char* sc(Cell a);
int stst(Cell a);

}  // namespace engine
