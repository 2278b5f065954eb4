// The per-form base-cell table: the number of the first cell of each of last year's forms.
//
// 630 signed 16-bit entries, one per form number 0 to 629; the k-th cell of form n is cell
// entry(n) + k. Forms without cells of their own have 0; groups of forms whose cells begin at
// one shared place have the same entry. The table is compiled into the program: its entries
// are generated at build time from the return model (resources/model), the same source as the
// cell numbering of the resource libraries, so the two cannot disagree.
//
// The working table is process-wide and all zero until ResetFormBaseTable writes it.
#pragma once

#include <cstdint>

namespace engine {

// Writes the compiled table into the working table, in full.
void ResetFormBaseTable();

// Entry `number` of the working table; 0 for a number outside 0 to 629.
int16_t BaseCellOfForm(int number);

// The first form number among 0 to 627 whose entry equals `cell`, or -1.
int FormOfBaseCell(int16_t cell);

// The compiled entry of a form (0 outside the table), for checks of the generated data.
int16_t CompiledBaseCellOfForm(int number);

// Clears the working table (process start state; for tests).
void ClearFormBaseTable();

}  // namespace engine
