#include "engine/scriptcontext.h"

#include <cstdio>
#include <cstring>

#include "engine/enginehooks.h"
#include "engine/tempcells.h"

namespace engine {
namespace {

struct ScriptState {
    ScriptContext* current = nullptr;
    ScriptContext* client = nullptr;
    ScriptContext* second = nullptr;
    char* output = nullptr;
    int outputSize = 0;
};

ScriptState& State() {
    static ScriptState state;
    return state;
}

// Copies a text into a field of `size` bytes (cut, always ended with NUL).
void CopyCut(char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text ? text : "");
}

// The path hooks of the original did nothing.
void PathHook(int notify) {
    if (notify)
        EmptyHook();
}

}  // namespace

ScriptContext::ScriptContext(const ClientParts& client) : client_(client) {}

ScriptContext::~ScriptContext() {
    ScriptState& state = State();
    if (state.current == this)
        state.current = nullptr;
    if (state.client == this)
        state.client = nullptr;
    if (state.second == this)
        state.second = nullptr;
}

int ScriptContext::SetSlots(int table, int map) {
    if (table < 1 || table > kContextSlots || map < 0 || map > kContextSlots)
        return 0;
    currentTable_ = static_cast<int16_t>(table - 1);
    if (map > 0)
        currentMap_ = static_cast<int16_t>(map - 1);
    return 1;
}

int ScriptContext::Select(int table, int map) {
    if (!SetSlots(table, map))
        return 0;
    SetCurrentContext(GetClientContext());
    return 1;
}

int ScriptContext::SelectOn(int table, int map) {
    if (!SetSlots(table, map))
        return 0;
    SetCurrentContext(this);
    return 1;
}

DbfCursor* ScriptContext::TableAt(int slot) const {
    return slot >= 0 && slot < kContextSlots ? tables_[slot].cursor : nullptr;
}

CellFieldMap* ScriptContext::MapAt(int slot) const {
    return slot >= 0 && slot < kContextSlots ? maps_[slot].get() : nullptr;
}

bool ScriptContext::OwnsTable(int slot) const {
    return slot >= 0 && slot < kContextSlots && tables_[slot].owned != nullptr;
}

void ScriptContext::CloseTable() {
    TableSlot& slot = tables_[currentTable_];
    slot.owned.reset();
    slot.cursor = nullptr;
}

void ScriptContext::CloseMap() {
    maps_[currentMap_].reset();
}

void ScriptContext::PutBorrowedTable(DbfCursor* cursor) {
    CloseTable();
    tables_[currentTable_].cursor = cursor;
}

void ScriptContext::PutOwnedTable(std::unique_ptr<DbfCursor> cursor) {
    CloseTable();
    tables_[currentTable_].cursor = cursor.get();
    tables_[currentTable_].owned = std::move(cursor);
}

void ScriptContext::PutMap(std::shared_ptr<CellFieldMap> map) {
    maps_[currentMap_] = std::move(map);
}

void ScriptContext::SetTable(DbfCursor* cursor) {
    keptTableSlot_ = currentTable_;
    keptTable_ = std::move(tables_[currentTable_]);
    tables_[currentTable_] = TableSlot{cursor, nullptr};
}

void ScriptContext::RestoreTable() {
    CloseTable();
    tables_[keptTableSlot_] = std::move(keptTable_);
    keptTable_ = TableSlot{};
}

void ScriptContext::SetMap(std::shared_ptr<CellFieldMap> map) {
    keptMapSlot_ = currentMap_;
    keptMap_ = std::move(maps_[currentMap_]);
    maps_[currentMap_] = std::move(map);
}

void ScriptContext::RestoreMap() {
    maps_[keptMapSlot_] = std::move(keptMap_);
}

void ScriptContext::SaveCurrent() {
    savedTable_ = currentTable_;
    savedMap_ = currentMap_;
}

void ScriptContext::RestoreCurrent() {
    currentTable_ = savedTable_;
    currentMap_ = savedMap_;
}

int ScriptContext::Push() {
    if (depth_ >= kContextDepth)
        return 0;
    Frame& frame = frames_[depth_];
    DbfCursor* table = CurrentTable();
    frame.mapSlot = currentMap_;
    frame.tableSlot = currentTable_;
    frame.record = table ? table->GetCurrent() : 0;
    frame.map = maps_[currentMap_];
    frame.filterRule = table ? table->GetFilterRule() : 0;
    ++depth_;
    return 1;
}

int ScriptContext::Pop() {
    if (depth_ <= 0)
        return 0;
    Frame& frame = frames_[--depth_];
    (void)SelectOn(frame.tableSlot + 1, frame.mapSlot + 1);
    if (DbfCursor* table = CurrentTable()) {
        if (frame.record > 0)
            table->GotoRecord(frame.record);
        else
            table->ClearCurrent();
        table->SetFilterRule(frame.filterRule);
    }
    // A map loaded since the push goes unless something else still holds it.
    maps_[currentMap_] = std::move(frame.map);
    frame = Frame{};
    return 1;
}

void ScriptContext::SetStrings(const char* a, const char* b, const char* c) {
    strings_[0] = a;
    strings_[1] = b;
    strings_[2] = c;
}

const EngineString& ScriptContext::String(int index) const {
    static const EngineString kEmpty;
    return index >= 1 && index <= 3 ? strings_[index - 1] : kEmpty;
}

void ScriptContext::SetPaths(const char* directory, const char* base, int notify) {
    CopyCut(directory_, sizeof directory_, directory);
    CopyCut(baseName_, sizeof baseName_, base);
    PathHook(notify);
}

void ScriptContext::GetPaths(std::string& directory, std::string& base, int notify) const {
    directory = directory_;
    base = baseName_;
    PathHook(notify);
}

void ScriptContext::SetPathFromFileName(const char* path) {
    const std::string text = path ? path : "";
    const size_t cut = text.find_last_of("\\/:");
    const std::string directory =
        cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string base = cut == std::string::npos ? text : text.substr(cut + 1);
    base = base.substr(0, base.find('.'));
    SetPaths(directory.c_str(), base.c_str(), 0);
}

void ScriptContext::SetName(const char* name) {
    CopyCut(name_, sizeof name_, name);
    TrimChar(name_, ' ');
}

void ScriptContext::SetText(const char* text) {
    CopyCut(text_, sizeof text_, text);
}

ScriptContext* GetCurrentContext() {
    return State().current;
}

void SetCurrentContext(ScriptContext* context) {
    State().current = context;
}

ScriptContext* GetClientContext() {
    return State().client;
}

void SetClientContext(ScriptContext* context) {
    State().client = context;
}

ScriptContext* GetSecondContext() {
    return State().second;
}

void SetSecondContextOf(ScriptContext* context) {
    State().second = context;
}

int SelectTableSlot(int table, int map) {
    ScriptContext* context = GetClientContext();
    return context && context->Select(table, map) ? 0 : kDbfNoResource;
}

void SetOutputBuffer(char* buffer, int size) {
    State().output = size > 0 ? buffer : nullptr;
    State().outputSize = size > 0 ? size : 0;
}

void WriteOutputText(const char* text) {
    if (State().output)
        CopyCut(State().output, static_cast<size_t>(State().outputSize), text);
}

uint32_t BeginOutputCall(char* buffer, int n) {
    SetOutputBuffer(buffer, n);
    return NewIntArg(static_cast<int16_t>(n));
}

void ResetScriptState() {
    State() = ScriptState{};
}

}  // namespace engine
