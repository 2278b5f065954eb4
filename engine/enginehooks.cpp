#include "engine/enginehooks.h"

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

struct HookState {
    char defaultName[kDefaultNameSize + 1] = {};
    int16_t indexWord = -1;
    MessageReceiver receiver = nullptr;
    SetupRules rules = nullptr;
    RecordFilter filter = nullptr;
};

HookState& State() {
    static HookState state;
    return state;
}

}  // namespace

const char* GetDefaultName() {
    return State().defaultName;
}

void SetDefaultName(const char* text) {
    std::snprintf(State().defaultName, sizeof State().defaultName, "%s", text ? text : "");
}

const char* GetSecondName() {
    return "";
}

const char* GetNameMode() {
    return "R";
}

int16_t CurrentIndexWord() {
    return State().indexWord;
}

void SetCurrentIndexWord(int16_t value) {
    State().indexWord = value;
}

void ClearCurrentIndexWord() {
    State().indexWord = -1;
}

void EngineMessageHook(const char* text) {
    if (State().receiver)
        State().receiver(text ? text : "");
}

void AliasMessageHook(const char* text) {
    EngineMessageHook(text);
}

void SetMessageReceiver(MessageReceiver receiver) {
    State().receiver = receiver;
}

void TypeCheckHook(uint32_t, int, const char*) {}
void BuiltinEnter() {}
void BuiltinLeave() {}
void EmptyHook() {}
int ZeroHook() {
    return 0;
}

void SetSetupRules(SetupRules rules) {
    State().rules = rules;
}

void RunSetupRules() {
    if (State().rules)
        State().rules();
}

int RunSetupRulesAfterLoad() {
    RunSetupRules();
    return ZeroHook();
}

void SetRecordFilter(RecordFilter filter) {
    State().filter = filter;
}

bool HasRecordFilter() {
    return State().filter != nullptr;
}

int RunRecordFilter(uint32_t ruleCell, DbfCursor* cursor) {
    return State().filter ? State().filter(ruleCell, cursor) : 1;
}

void TrimChar(char* text, char c) {
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == c)
        text[--n] = '\0';
}

void ResetEngineHooks() {
    State() = HookState{};
}

}  // namespace engine
