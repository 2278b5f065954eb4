// The alias stack and the loading of forms by name: ALSAV saves the alias, AliasRestore loads
// the saved form back; the Load* family makes a form of the current client file current.
//
// Stack misuse never stops the engine: it hands a message to AliasMessageHook and goes on:
//   "Alias stack OVERFLOW, last saved: %s"  ALSAV while a record is held (it is overwritten);
//   "Alias stack UNDERFLOW"                 AliasRestore with nothing held (the saved record,
//                                           whatever it holds, is loaded);
//   "Arena load without ALSAV, new form %s" AliasLoadChecked or AliasLoadByName outside the
//                                           bracket (the form is loaded all the same).
// A form without cells is refused by LoadAlias with -3 and the message "IsAliasWks( wksNum )".
// Names are at most seven characters; a longer one is no form.
#pragma once

#include <cstdint>

#include "engine/alias.h"
#include "engine/cellops.h"

namespace engine {

// 1 when the stack was free, 0 with saving off or a record already held.
int ALSAV();
void AliasRestore();
// Loads the saved record back; the stack is free again.
void PopAlias();

// Clears the arena; no current form; the alias empty with number -1.
void ClearAlias();

// 2 when the form is already the current alias (and no-store is off); -1 when the name is no
// form; -3 when the form has no cells; else ClientFile::LoadFormIntoArena's result (1 data
// loaded, 0 no stored data, 3, -4), the alias following for 1 and 0.
int LoadAlias(const char* name);
// -1 for a negative number; else LoadFormIntoArena, and for 1 and 0 the form-loaded switch
// and the alias are set.
int LoadAliasForm(const char* name, int number);
// 1 when the record became the current alias (results 0 and 1) or for an unknown result; 0 for
// 3, -1, -3 and -4.
int LoadAliasRecord(const AliasRecord& record);
// Outside the ALSAV bracket reports case 3; 2 when the form is already the current alias;
// else LoadAlias (storing the current form first only when `store` is set), the text
// temporaries reset, no-store off, 0.
int AliasLoadChecked(const char* name, int store);
// Reports case 3 when nothing is held, then LoadAliasForm with the form's number.
int AliasLoadByName(const char* name);
// The form's stored data is forgotten, the alias emptied, then LoadAlias.
int ResetAndLoadAlias(const char* name);
// 1 when the form's record has cells; else the message above and 0.
int CheckAliasWks(int number);

// The entries that take a cell holding the name (read up to 19 characters).
int AliasLoadCell(Cell name);         // lower-cased, storing the current form
int AliasLoadCellNoStore(Cell name);  // lower-cased, not storing it
int AliasLoadNumber(Cell number);     // the name of the form number
int AliasResetCell(Cell name);        // ResetAndLoadAlias
void AliasForgetCell(Cell name);      // forgets the form's stored data
int AliasTouchCell(Cell name);        // resets the text temporaries: 1

// 1 when the current alias is a form of the directory that is not an "ats" form.
int AliasNeedsStore();
int IsFormNumberValid(int number);
int IsFormNameKnown(const char* name);

}  // namespace engine
