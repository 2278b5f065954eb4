// Engine hooks: the default name of the statement being converted, and the entry points whose
// only effect is their fixed answer.
//
// The engine hands its few messages (cell zero corrupted, alias stack misuse) to two hooks
// that show nothing; tests may install a receiver to see them. Everything here is
// process-wide; ResetEngineHooks puts it back to the start state.
#pragma once

#include <cstdint>

namespace engine {

class DbfCursor;

// Default name: at most 80 characters, empty at start (the roll-forward sets it to the key of
// the statement it converts before it runs the set-up rules).
inline constexpr int kDefaultNameSize = 80;
const char* GetDefaultName();
void SetDefaultName(const char* text);
// Always an empty text.
const char* GetSecondName();
// The name mode: "R".
const char* GetNameMode();
// The current index word: -1 unless set.
int16_t CurrentIndexWord();
void SetCurrentIndexWord(int16_t value);
void ClearCurrentIndexWord();

// Message hooks: the text goes to the receiver when one is installed, else nowhere.
using MessageReceiver = void (*)(const char* text);
void EngineMessageHook(const char* text);
void AliasMessageHook(const char* text);
void SetMessageReceiver(MessageReceiver receiver);

// Hooks with fixed answers.
void TypeCheckHook(uint32_t cell, int kind, const char* operation);
void BuiltinEnter();
void BuiltinLeave();
void EmptyHook();
int ZeroHook();

// The set-up rules' entries: RunSetupRules, and RunSetupRulesAfterLoad (which then calls a
// hook answering 0). They run the table set-up rules installed with SetSetupRules; until the
// compiled rules are installed they run nothing.
using SetupRules = void (*)();
void SetSetupRules(SetupRules rules);
void RunSetupRules();
int RunSetupRulesAfterLoad();

// The record filter of the table cursors: the compiled filter rules, installed with
// SetRecordFilter, answer 1 to keep the cursor's candidate record and 0 to pass it over;
// `ruleCell` is an integer argument cell holding the rule number. Until a filter is installed
// every record is kept (RunRecordFilter answers 1 and touches no cell).
using RecordFilter = int (*)(uint32_t ruleCell, DbfCursor* cursor);
void SetRecordFilter(RecordFilter filter);
bool HasRecordFilter();
int RunRecordFilter(uint32_t ruleCell, DbfCursor* cursor);

// Removes trailing characters c from the text.
void TrimChar(char* text, char c);

void ResetEngineHooks();

}  // namespace engine
