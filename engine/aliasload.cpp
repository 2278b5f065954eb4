/*
 * Resolves a name, a cell's text or a number to a form and has the current client file load it
 * into the arena. The expected order is ALSAV, a load, then AliasRestore; a call out of that order
 * is reported through the message hook and still carried out. The held, saving-off and no-store
 * switches of the alias state steer these steps.
 */
#include "engine/aliasload.h"

#include <string>

#include "engine/cellaccess.h"
#include "engine/clientfile.h"
#include "engine/enginehooks.h"
#include "engine/formrecords.h"
#include "engine/formsdir.h"
#include "engine/tempcells.h"

namespace engine {
namespace {

constexpr int kNameCellSize = 20;  // 19 characters

// The message of a misuse, followed by the form name it names.
void Report(const char* message, const char* name) {
    AliasMessageHook((std::string(message) + (name ? name : "")).c_str());
}

// Compares the whole name, unlike IsCurrentAlias: "TOR" does not pass for a current "TORCBA",
// which would wrongly skip a load.
bool IsAliasNow(const char* name) {
    return name && std::string(GetAlias().name) == name;
}

std::string NameIn(Cell cell, bool lower) {
    char text[kNameCellSize];
    GetCellText(cell, text, sizeof text);
    std::string name = text;
    if (lower) {
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

// The form number of a name, 0 or less when it is no form (or does not fit an alias).
int NumberOf(const char* name) {
    return FitsAliasName(name) ? FormNumberByName(name, nullptr) : -1;
}

}  // namespace

int ALSAV() {
    if (IsAliasSavingOff())
        return 0;
    const bool wasHeld = IsAliasHeld();
    if (wasHeld)
        Report("Alias stack OVERFLOW, last saved: ", GetSavedAlias().name);
    // There is one entry, so on overflow the new record replaces the older one, and the 0 returned
    // tells the caller so.
    SetSavedAlias(GetAlias());
    SetAliasHeld(true);
    return wasHeld ? 0 : 1;
}

void AliasRestore() {
    if (IsAliasSavingOff())
        return;
    if (!IsAliasHeld())
        AliasMessageHook("Alias stack UNDERFLOW");
    PopAlias();
}

void PopAlias() {
    // Works on a copy, so the load does not depend on the shared record. The held flag is cleared
    // afterwards even when the load fails. If nothing was ever saved, the number is -1 and
    // LoadAliasForm returns before loading.
    const AliasRecord saved = GetSavedAlias();
    LoadAliasRecord(saved);
    SetAliasHeld(false);
}

void ClearAlias() {
    if (ClientFile* client = GetCurrentClientFile()) {
        client->ClearArena();
        client->Records().MakeCurrent(client->Holder(), -1, 0);
    }
    EmptyAlias();
}

// Having no client file counts as having no record, so LoadAlias answers -3 in that case.
int CheckAliasWks(int number) {
    ClientFile* client = GetCurrentClientFile();
    const FormRecord* record = client ? client->Records().Record(number) : nullptr;
    if (record && record->cells != 0)
        return 1;
    AliasMessageHook("IsAliasWks( wksNum )");
    return 0;
}

int LoadAlias(const char* name) {
    if (!name)
        return -1;
    // With no-store on, this shortcut is passed over and a form that is already current is loaded
    // again.
    if (!GetNoStore() && IsAliasNow(name))
        return 2;
    const int number = NumberOf(name);
    if (number <= 0)
        return -1;
    if (!CheckAliasWks(number))
        return -3;
    ClientFile* client = GetCurrentClientFile();
    if (!client)
        return kFormNoDefinition;
    return client->LoadFormIntoArena(name, number);
}

// Takes the number as given: 0 is accepted, and neither the current alias nor the record's cells
// are checked as in LoadAlias. The alias itself is not set here; LoadAliasRecord does that after a
// successful load.
int LoadAliasForm(const char* name, int number) {
    if (number < 0)
        return -1;
    ClientFile* client = GetCurrentClientFile();
    if (!client || !FitsAliasName(name))
        return kFormNoDefinition;
    const int result = client->LoadFormIntoArena(name, number);
    if (result == kFormLoaded || result == kFormDefaults)
        SetFormLoaded();
    return result;
}

int LoadAliasRecord(const AliasRecord& record) {
    const int result = LoadAliasForm(record.name, record.number);
    if (result == kFormLoaded || result == kFormDefaults) {
        SetAlias(record.name, record.number);
        return 1;
    }
    // The listed codes mean that nothing was loaded. Any other code still answers 1, but without
    // SetAlias having been called here.
    if (result == kFormEmpty || result == -1 || result == -3 || result == kFormNoDefinition)
        return 0;
    return 1;
}

// Returns 2 when the form was already current, otherwise 0 whatever LoadAlias answered, so 0 does
// not prove that the form was loaded.
int AliasLoadChecked(const char* name, int store) {
    if (!IsAliasSavingOff() && !IsAliasHeld())
        Report("Arena load without ALSAV, new form ", name);
    if (!GetNoStore() && IsAliasNow(name))
        return 2;
    // Set after the test above, which must see the caller's switch. The switch ends off, even if
    // it was on at entry.
    SetNoStore(store ? 0 : 1);
    LoadAlias(name);
    ResetTextTemps();
    SetNoStore(0);
    return 0;
}

int AliasLoadByName(const char* name) {
    if (!IsAliasHeld())
        Report("Arena load without ALSAV, new form ", name);
    return LoadAliasForm(name, NumberOf(name));
}

int ResetAndLoadAlias(const char* name) {
    if (ClientFile* client = GetCurrentClientFile())
        client->ClearDataPosition(NumberOf(name));
    // Without this, LoadAlias would find the name current and return 2 without reloading. The name
    // must therefore not point into the alias record, which is emptied here.
    EmptyAlias();
    return LoadAlias(name);
}

int AliasLoadCell(Cell name) {
    // NameIn returns its own string, which lives until the call ends, so resetting the text
    // temporaries inside cannot touch the name.
    return AliasLoadChecked(NameIn(name, true).c_str(), 1);
}

int AliasLoadCellNoStore(Cell name) {
    return AliasLoadChecked(NameIn(name, true).c_str(), 0);
}

int AliasLoadNumber(Cell number) {
    char name[7];
    FormNameOfNumber(ReadIntCell(number), name);
    return LoadAlias(name);
}

int AliasResetCell(Cell name) {
    // The name keeps its case here, while the AliasLoadCell calls turn it to lower case.
    return ResetAndLoadAlias(NameIn(name, false).c_str());
}

void AliasForgetCell(Cell name) {
    if (ClientFile* client = GetCurrentClientFile())
        client->ClearDataPosition(NumberOf(NameIn(name, false).c_str()));
}

int AliasTouchCell(Cell) {
    ResetTextTemps();
    return 1;
}

int AliasNeedsStore() {
    const AliasRecord& alias = GetAlias();
    // A name such as "xxats" answers 0 even when it has a form number.
    return NumberOf(alias.name) > 0 && !IsAtsAlias(alias.name) ? 1 : 0;
}

int IsFormNumberValid(int number) {
    // Zero counts as valid here, whereas IsFormNameKnown needs a number above zero.
    return number >= 0 ? 1 : 0;
}

int IsFormNameKnown(const char* name) {
    return NumberOf(name) > 0 ? 1 : 0;
}

}  // namespace engine
