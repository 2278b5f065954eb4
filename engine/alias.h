// The alias: the engine's record of which form is in the arena (its name and number), the
// one-entry alias stack's saved record, and the switches of the alias machinery.
//
// Only one form of a client file is worked on at a time; its cells are loaded into the arena.
// Selecting a form sets the alias (the client file does so after each successful selection).
// ALSAV saves the alias and AliasRestore loads the saved form back (aliasload.h). While the
// saving-off switch is on, neither does anything; while the no-store switch is on, making
// another form current does not store the current one back first.
//
// Names hold at most seven characters (a form name such as "TORCBA"); a longer name is not
// taken. Everything here is process-wide; ResetAliasState puts it back to the start state
// (empty alias with number -1, nothing held, saving on, no-store off).
#pragma once

#include <cstdint>

namespace engine {

inline constexpr int kAliasNameSize = 8;  // seven characters and a NUL

struct AliasRecord {
    char name[kAliasNameSize] = {};
    int16_t number = -1;
};

// Whether a name fits an alias record (at most seven characters).
bool FitsAliasName(const char* name);

const AliasRecord& GetAlias();
// The name and the number; a name that does not fit leaves the alias as it was.
void SetAlias(const char* name, int16_t number);
void SetAliasName(const char* name);
// Empty name, number -1.
void EmptyAlias();

// The saved record of the stack and whether it holds one.
const AliasRecord& GetSavedAlias();
void SetSavedAlias(const AliasRecord& record);
bool IsAliasHeld();
bool IsAliasFree();
void SetAliasHeld(bool held);

void AliasSavingOff();
void AliasSavingOn();
bool IsAliasSavingOff();
void SetNoStore(int on);
int GetNoStore();
void SetFormLoaded();
void ClearFormLoaded();
bool IsFormLoaded();

// 1 when the current alias name begins with `name` (compared over the given name's length).
int IsCurrentAlias(const char* name);
// 0 while no-store is on, else IsCurrentAlias.
int IsCurrentAliasUnlessNoStore(const char* name);
// IsCurrentAlias of the default name (enginehooks.h).
int IsDefaultNameAlias();
int IsCurrentAliasForm(int number);
// 1 when characters 3 to 5 of the name (after the two-character prefix) are "ats".
int IsAtsAlias(const char* name);

void ResetAliasState();

}  // namespace engine
