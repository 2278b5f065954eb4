// Calculation built-ins: text functions, yes/no and choice cells, locks and flags, range
// tests, the postal-code test and the default-name functions.
//
// They take cell numbers like the cell operations and reach cells through the current client
// file's accessors (cellaccess.h); integer and amount values through the cell engine's view.
// A built-in that writes a cell does nothing when the cell's flag 0x80 (locked) is set, except
// AssignAny, which passes the lock. Texts are read into 80-byte buffers (at most 79
// characters) with the choice look-up; "trimmed" cuts blanks at both ends.
// Positions outside a text (SetCharAt, MidStr) are refused: nothing is written or read.
#pragma once

#include <cstdint>

#include "engine/cellops.h"

namespace engine {

// Text built-ins (n, start, pos are integer cells).
void LeftStr(Cell dst, Cell n, Cell src);
void RightStr(Cell dst, Cell n, Cell src);
void MidStr(Cell dst, Cell start, Cell n, Cell src);
void SetCharAt(Cell dst, Cell pos, Cell src);
void JoinWithBlank(Cell a, Cell b);
void PadAndAppend(Cell a, Cell b, Cell n);
Cell TextLength(Cell cell);
void UpperCell(Cell cell);
void LowerCell(Cell cell);
// The last character c of the trimmed, upper-cased text becomes 155 - c (mod 256).
void MirrorLastLetter(Cell cell);
int LettersOrListed(Cell cell, const char* allowed);
int LettersDigitsOrListed(Cell cell, const char* allowed);
int IsPostalCode(Cell cell);

// Yes/no and choices. YesNoTest type 0: "N"/"n"; 1: "Y", "y", "O", "o"; 2: "X"/"x".
int YesNoTest(Cell cell, int type);
int IsNo(Cell cell);
int IsYes(Cell cell);
int IsChecked(Cell cell);
void SetChoice(Cell cell, int n);
void SetYesNoChoice(Cell cell, const char* text);

// Flags, locks and ranges (a to b inclusive).
int IsLocked(Cell cell);
void LockCell(Cell cell);
void UnlockCell(Cell cell);
void LockRange(Cell a, Cell b);
void MarkRange(Cell a, Cell b);
void SetFlag8(Cell cell);
void ClearFlag8(Cell cell);
int IsEmptyCell(Cell cell);
int AllEmpty(Cell a, Cell b);
void AssignAny(Cell a, Cell b);
Cell CellKindOf(Cell cell);

// Default name (enginehooks.h) against cells.
void DefaultNameWithMode(Cell cell);
int DefaultNameMatches(Cell cell);

// The base cell of the form named by the cell's text (the forms directory's number, then the
// engine's base-cell table): 0 when the name is not found.
int16_t BaseCellByNameBuiltin(Cell name);
// The engine's copy of the base cell of a form (0 outside the table).
int16_t EngineBaseCellOfForm(int number);
void ClearScratchBlock();

// Supporting routines. CellToText / TextToCell: 1 integer, 2 text, 3 amount, 0 another kind;
// the kind of an engine variable is its number mod 3.
int CellToText(Cell cell, char* out, int size);
int TextToCell(const char* text, Cell cell);
// 0 when the pattern matches n characters of the text ("?" any character, "*" the rest) and
// both end after them.
int WildCompare(const char* pattern, const char* text, int n);
void StrUpper(char* text);
void StrLower(char* text);
void StrTrimRight(char* text);
void StrTrimLeft(char* text);
void StrTrim(char* text);
int IsBlankNumber(const char* text);
// Pads with blanks to n characters; `text` must hold n + 1 bytes.
void PadRightBlanks(char* text, int n);
int AtoiText(const char* text);
int32_t AtolText(const char* text);
void CutAtDot(char* text);
// What follows the last "\" or ":" at position 1 or later.
const char* FileNamePart(const char* path);

}  // namespace engine
