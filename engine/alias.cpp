/*
 * Holds the current alias, the saved one and the switches in one process-wide object. Nothing here
 * loads or stores a form; the setters change the state and the loading code acts on it. The saved
 * record and the held flag are set separately, so a save must do both.
 */
#include "engine/alias.h"

#include <cstring>

#include "engine/enginehooks.h"

namespace engine {
namespace {

struct AliasState {
    AliasRecord current;
    AliasRecord saved;
    bool held = false;
    bool savingOff = false;
    int noStore = 0;
    bool formLoaded = false;
};

AliasState& State() {
    static AliasState state;
    return state;
}

// The name must already have passed FitsAliasName. Clearing all eight bytes first supplies the NUL
// and removes the tail of a longer old name; it also means name must not point into out, or it
// would be wiped before it is copied.
void CopyName(char* out, const char* name) {
    std::memset(out, 0, kAliasNameSize);
    std::memcpy(out, name, std::strlen(name));
}

}  // namespace

bool FitsAliasName(const char* name) {
    return name && std::strlen(name) < static_cast<size_t>(kAliasNameSize);
}

// A reference to the live record: later changes show through it, so a caller that needs the old
// value copies it.
const AliasRecord& GetAlias() {
    return State().current;
}

void SetAlias(const char* name, int16_t number) {
    if (!FitsAliasName(name))
        return;
    CopyName(State().current.name, name);
    State().current.number = number;
}

void SetAliasName(const char* name) {
    if (FitsAliasName(name))
        CopyName(State().current.name, name);
}

void EmptyAlias() {
    State().current = AliasRecord{};
}

const AliasRecord& GetSavedAlias() {
    return State().saved;
}

void SetSavedAlias(const AliasRecord& record) {
    State().saved = record;
}

bool IsAliasHeld() {
    return State().held;
}

bool IsAliasFree() {
    return !State().held;
}

void SetAliasHeld(bool held) {
    State().held = held;
}

void AliasSavingOff() {
    State().savingOff = true;
}

void AliasSavingOn() {
    State().savingOff = false;
}

bool IsAliasSavingOff() {
    return State().savingOff;
}

void SetNoStore(int on) {
    State().noStore = on ? 1 : 0;
}

int GetNoStore() {
    return State().noStore;
}

void SetFormLoaded() {
    State().formLoaded = true;
}

void ClearFormLoaded() {
    State().formLoaded = false;
}

bool IsFormLoaded() {
    return State().formLoaded;
}

int IsCurrentAlias(const char* name) {
    if (!name)
        return 0;
    // With "TORCBA" current, "TOR" gives 1 and "TORCBAX" gives 0; an empty name matches whatever
    // is current.
    return std::strncmp(State().current.name, name, std::strlen(name)) == 0 ? 1 : 0;
}

int IsCurrentAliasUnlessNoStore(const char* name) {
    return GetNoStore() ? 0 : IsCurrentAlias(name);
}

int IsDefaultNameAlias() {
    return IsCurrentAlias(GetDefaultName());
}

int IsCurrentAliasForm(int number) {
    return State().current.number == number ? 1 : 0;
}

int IsAtsAlias(const char* name) {
    // The length test comes first so that name + 2 stays inside the string; the comparison is
    // case-sensitive.
    return name && std::strlen(name) >= 5 && std::strncmp(name + 2, "ats", 3) == 0 ? 1 : 0;
}

void ResetAliasState() {
    State() = AliasState{};
}

}  // namespace engine
