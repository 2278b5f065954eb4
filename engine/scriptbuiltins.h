// The script built-ins: the operations on the tables of a client file, its script context and
// its form tokens that compiled rules and the roll-forward call.
//
// Arguments are cell numbers: a text argument is read with its "setstr" look-up into a buffer
// of the size in brackets below (characters + NUL), an integer with ReadIntCell. Results are
// new integer temporaries (Cell) unless a built-in returns a plain number (int) or nothing.
// Every built-in works on the current context (scriptcontext.h) and its current table and map.
//
// Slot and map numbers are checked: a number outside 1 to 10 (map 0: keep the current map)
// changes nothing and gives 14, the code of a missing table; a built-in over an empty slot
// does nothing and gives the code of an empty walk (1), field operations 17. Texts are cut to
// the fields they go into.
#pragma once

#include <cstdint>

#include "engine/cellops.h"

namespace engine {

class ClientFile;

// Tables and maps.
int DbSelect(Cell table, Cell map);         // plain 0 (14 refused)
Cell DbOpen(Cell name, Cell type);          // name (100), type (20): 0 or as below
Cell DbOpenResource(Cell name, Cell type);  // 0 loaded, 14 missing or refused
Cell DbLoadMap(Cell name);                  // name (255): 0
int DbRecordToCells();                      // plain 0
int DbCellsToRecord();                      // plain 0
int DbCloseMap();                           // plain 0
Cell DbFieldToCell(Cell field, Cell cell);  // field (255): 0 (also without the field)
Cell DbCellToField(Cell field, Cell cell);  // field (255): 0 (also without the field)
void DbSetFilter(Cell rule);
Cell DbFirst();
Cell DbLast();
Cell DbSkip(Cell n);
Cell DbGoto(Cell n);  // n a long; the code as a long temporary
Cell DbAppendRecord();
Cell DbWriteRecord();
Cell DbBlankRecord();
int DbToggleDeleted();  // the cursor's code
Cell DbRecordCount();   // long temporaries
Cell DbCurrentRecord();
// The text cell becomes the record count + 1 as "%04d"; the cell.
Cell DbNextNumberText(Cell cell);
// The text of field i (trimmed) into the text cell `buffer`: the cursor's code.
Cell DbFieldTextByIndex(Cell buffer, Cell i);
Cell DbMapOption(Cell value);  // 0

// The context.
int ContextPush();  // 1, 0 when ten frames are in use
int ContextPop();   // 1, 0 when none is saved
void ContextSaveCurrent();
void ContextRestoreCurrent();
int SetContextName(Cell text);  // text (80), trailing blanks cut: plain 0
// The text cell = the context name, or when it is empty the default name with its mode letter.
void GetContextName(Cell cell);
void GetContextString(Cell index, Cell cell);  // string slot 1-3
void SetContextText(Cell text);                // text (40)
int16_t SetContextWord(Cell value);            // the value
Cell GetContextNumber();
// The text cell = a field of the context's forms-table row; nothing while it has none.
void FormsFieldText(Cell cell, Cell field);
// The text's last character becomes the n-th capital letter (1 = "A"); nothing for an empty
// text or an n outside 1 to 26.
void SetLastLetter(Cell text, Cell n);

// Form tokens (through the form's token index in the forms directory).
int FormStateIsSet(Cell formName);            // form name (80): 1 for token state 1 or 3, else 0
void FormStateRelease(const char* formName);  // state 3 becomes 2

// Paths and output.
void GetPathsBuiltin(Cell directory, Cell base);
void SetPathsBuiltin(Cell directory, Cell base);  // directory (255), base (80)
void SetOutputTextBuiltin(Cell cell);             // text (80); cell 0 an empty text

// A second client file's context, for copying records between two client files.
void SetSecondContext(ClientFile* client);
// Selects on the second context, whose new current table takes the filter rule of the current
// client file's current table; the second context becomes the current one.
void SelectInSecondContext(Cell table, Cell map);
// The record buffer of the current client file's current table into that of the second
// context's current table (as many bytes as the shorter buffer holds).
void CopyRecordToSecond();

// ALSAV; loads the form "toadbl"; for every record i + 1 of the forms table whose field 16
// holds a cell number other than 0 while token i is in state 2, clears that amount cell (dclr);
// AliasRestore.
void ClearFormsInState2();
// out = the text (19) with the two digits of a at positions 5-6 and the nine digits of b as six
// base-32 characters at positions 7-12 (the text padded with blanks to 13 characters first).
void BuildCodedText(Cell out, Cell text, Cell a, Cell b);
// The integer cell = today's day number (the programs' clock).
void StoreDateBuiltin(Cell cell);
// Looks the "wks" ranges of a + 1 and b + 1 and the names of their range numbers up, and
// keeps nothing.
void WksRangeNames(Cell a, Cell b, Cell c);
// Reads "setstr" string i and keeps nothing.
void SetStringBuiltin(Cell i);

}  // namespace engine
