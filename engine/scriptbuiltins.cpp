#include "engine/scriptbuiltins.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/aliasload.h"
#include "engine/builtins.h"
#include "engine/cellaccess.h"
#include "engine/clientfile.h"
#include "engine/datevalue.h"
#include "engine/enginehooks.h"
#include "engine/formsdir.h"
#include "engine/formstable.h"
#include "engine/scriptcontext.h"
#include "engine/setstrings.h"
#include "engine/tempcells.h"
#include "kernel/kclock.h"

namespace engine {
namespace {

constexpr uint16_t kTokenState = 3;
constexpr int kFormsCellField = 16;
constexpr char kCodeDigits[] = "0123456789ABCDEFGHJKMNPRSTUVWXYZ";

// The text of a cell, at most size - 1 characters, with the "setstr" look-up.
std::string TextOf(Cell cell, int size) {
    std::string buffer(static_cast<size_t>(size), '\0');
    GetCellText(cell, buffer.data(), size);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

ScriptContext* Context() {
    return GetCurrentContext();
}

DbfCursor* Table() {
    ScriptContext* context = Context();
    return context ? context->CurrentTable() : nullptr;
}

CellFieldMap* Map() {
    ScriptContext* context = Context();
    return context ? context->CurrentMap() : nullptr;
}

// The walk codes as temporaries; an empty slot walks nothing.
Cell WalkCode(int code) {
    return NewIntTemp(static_cast<int16_t>(code));
}

// The token word of a form named in a text: its index in the array, -1 when none.
int TokenIndexOf(const char* name) {
    ScriptContext* context = Context();
    int16_t token = -1;
    if (!context || !context->Client().tokens || FormNumberByName(name, &token) < 0)
        return -1;
    return token;
}

}  // namespace

// --- tables and maps -----------------------------------------------------------------------

int DbSelect(Cell table, Cell map) {
    BuiltinEnter();
    const int result = SelectTableSlot(ReadIntCell(table), ReadIntCell(map));
    BuiltinLeave();
    return result;
}

Cell DbOpen(Cell name, Cell type) {
    ScriptContext* context = Context();
    if (!context)
        return NewIntTemp(kDbfNoResource);
    const ClientParts& client = context->Client();
    DbfCursor* own = nullptr;
    switch (context->CurrentTableSlot()) {
        case 0:
            own = client.asset;
            break;
        case 1:
            own = client.cca;
            break;
        case 3:
            own = client.tslips;
            break;
        default:
            return DbOpenResource(name, type);
    }
    BuiltinEnter();
    context->PutBorrowedTable(own);
    BuiltinLeave();
    return NewIntTemp(0);
}

Cell DbOpenResource(Cell name, Cell type) {
    ScriptContext* context = Context();
    const std::string table = TextOf(name, 100);
    TextOf(type, 20);  // the type is not used: tables are read from "dbf " resources
    if (!context)
        return NewIntTemp(kDbfNoResource);
    BuiltinEnter();
    context->CloseTable();
    std::unique_ptr<DbfCursor> cursor(new (std::nothrow) DbfCursor);
    const bool loaded = cursor && cursor->Attach(context->Client().cells) &&
                        cursor->LoadFromResource(table.c_str());
    if (loaded)
        context->PutOwnedTable(std::move(cursor));
    BuiltinLeave();
    return NewIntTemp(loaded ? 0 : kDbfNoResource);
}

Cell DbLoadMap(Cell name) {
    ScriptContext* context = Context();
    const std::string map = TextOf(name, 255);
    if (context) {
        BuiltinEnter();
        context->CloseMap();
        auto loaded = std::make_shared<CellFieldMap>();
        (void)loaded->LoadForForm(map.c_str());  // a missing map stays empty and is kept
        loaded->SetCursor(context->CurrentTable());
        context->PutMap(std::move(loaded));
        BuiltinLeave();
    }
    return NewIntTemp(0);
}

int DbRecordToCells() {
    if (CellFieldMap* map = Map())
        map->RecordToCells();
    return 0;
}

int DbCellsToRecord() {
    if (CellFieldMap* map = Map())
        map->CellsToRecord();
    return 0;
}

int DbCloseMap() {
    if (ScriptContext* context = Context())
        context->CloseMap();
    return 0;
}

Cell DbFieldToCell(Cell field, Cell cell) {
    const std::string name = TextOf(field, 255);
    if (DbfCursor* table = Table())
        table->SetCellFromField(table->FieldIndex(name.c_str()), cell, 0);
    return NewIntTemp(0);
}

Cell DbCellToField(Cell field, Cell cell) {
    const std::string name = TextOf(field, 255);
    if (DbfCursor* table = Table())
        table->SetFieldFromCell(cell, table->FieldIndex(name.c_str()));
    return NewIntTemp(0);
}

void DbSetFilter(Cell rule) {
    if (DbfCursor* table = Table())
        table->SetFilterRule(ReadIntCell(rule));
}

Cell DbFirst() {
    DbfCursor* table = Table();
    return WalkCode(table ? table->First() : kDbfEnd);
}

Cell DbLast() {
    DbfCursor* table = Table();
    return WalkCode(table ? table->Last() : kDbfEnd);
}

Cell DbSkip(Cell n) {
    DbfCursor* table = Table();
    return WalkCode(table ? table->Skip(ReadIntCell(n)) : kDbfEnd);
}

Cell DbGoto(Cell n) {
    DbfCursor* table = Table();
    return NewLongTempOf(table ? table->GotoRecord(ReadLongCell(n)) : kDbfEnd);
}

Cell DbAppendRecord() {
    DbfCursor* table = Table();
    return NewIntTemp(static_cast<int16_t>(table ? table->AppendRecord() : kDbfEnd));
}

Cell DbWriteRecord() {
    DbfCursor* table = Table();
    return NewIntTemp(static_cast<int16_t>(table ? table->WriteRecord() : kDbfEnd));
}

Cell DbBlankRecord() {
    if (DbfCursor* table = Table())
        table->BlankRecord();
    return NewIntTemp(0);
}

int DbToggleDeleted() {
    DbfCursor* table = Table();
    return table ? table->ToggleDeleted() : kDbfBeforeFirst;
}

Cell DbRecordCount() {
    DbfCursor* table = Table();
    return NewLongTempOf(table ? static_cast<int32_t>(table->GetRecordCount()) : 0);
}

Cell DbCurrentRecord() {
    DbfCursor* table = Table();
    return NewLongTempOf(table ? table->GetCurrent() : 0);
}

Cell DbNextNumberText(Cell cell) {
    if (DbfCursor* table = Table()) {
        char text[12];
        table->NextNumberText(text);
        SetCellText(cell, text);
    }
    return cell;
}

Cell DbFieldTextByIndex(Cell buffer, Cell i) {
    DbfCursor* table = Table();
    if (!table)
        return WalkCode(kDbfBadField);
    char text[256];
    const int code = table->GetFieldTextByIndex(text, sizeof text, ReadIntCell(i));
    if (code == kDbfOk)
        SetCellText(buffer, text);
    return WalkCode(code);
}

Cell DbMapOption(Cell value) {
    if (CellFieldMap* map = Map())
        map->SetOption(ReadIntCell(value));
    return NewIntTemp(0);
}

// --- the context ---------------------------------------------------------------------------

int ContextPush() {
    ScriptContext* context = Context();
    return context ? context->Push() : 0;
}

int ContextPop() {
    ScriptContext* context = Context();
    return context ? context->Pop() : 0;
}

void ContextSaveCurrent() {
    if (ScriptContext* context = Context())
        context->SaveCurrent();
}

void ContextRestoreCurrent() {
    if (ScriptContext* context = Context())
        context->RestoreCurrent();
}

int SetContextName(Cell text) {
    if (ScriptContext* context = Context())
        context->SetName(TextOf(text, kContextTextSize).c_str());
    return 0;
}

void GetContextName(Cell cell) {
    ScriptContext* context = Context();
    if (context && context->Name()[0])
        SetCellText(cell, context->Name());
    else
        DefaultNameWithMode(cell);
}

void GetContextString(Cell index, Cell cell) {
    const int i = ReadIntCell(index);
    ScriptContext* context = Context();
    if (context && i >= 1 && i <= 3)
        SetCellText(cell, context->String(i).c_str());
}

void SetContextText(Cell text) {
    if (ScriptContext* context = Context())
        context->SetText(TextOf(text, kContextShortText).c_str());
}

int16_t SetContextWord(Cell value) {
    const int16_t v = ReadIntCell(value);
    if (ScriptContext* context = Context())
        context->SetNumber(v);
    return v;
}

Cell GetContextNumber() {
    ScriptContext* context = Context();
    return NewIntTemp(context ? context->RowNumber() : 0);
}

void FormsFieldText(Cell cell, Cell field) {
    ScriptContext* context = Context();
    if (!context || !context->Row())
        return;
    char text[256];
    if (context->Row()->GetField(text, sizeof text, ReadIntCell(field)) == kDbfOk)
        SetCellText(cell, text);
}

void SetLastLetter(Cell text, Cell n) {
    std::string value = TextOf(text, kContextTextSize);
    const int letter = ReadIntCell(n);
    if (value.empty() || letter < 1 || letter > 26)
        return;
    value.back() = static_cast<char>('A' + letter - 1);
    SetCellText(text, value.c_str());
}

// --- form tokens ---------------------------------------------------------------------------

int FormStateIsSet(Cell formName) {
    const int index = TokenIndexOf(TextOf(formName, kContextTextSize).c_str());
    if (index < 0)
        return 0;
    const int32_t state = Context()->Client().tokens->GetBits(index, kTokenState);
    return state == 1 || state == 3 ? 1 : 0;
}

void FormStateRelease(const char* formName) {
    const int index = TokenIndexOf(formName);
    if (index < 0)
        return;
    TokenArray* tokens = Context()->Client().tokens;
    if (tokens->GetBits(index, kTokenState) == 3)
        tokens->SetBits(index, 2, kTokenState);
}

// --- paths and output ----------------------------------------------------------------------

void GetPathsBuiltin(Cell directory, Cell base) {
    ScriptContext* context = Context();
    if (!context)
        return;
    std::string dir, name;
    context->GetPaths(dir, name, 1);
    SetCellText(directory, dir.c_str());
    SetCellText(base, name.c_str());
}

void SetPathsBuiltin(Cell directory, Cell base) {
    if (ScriptContext* context = Context())
        context->SetPaths(TextOf(directory, 255).c_str(), TextOf(base, kContextTextSize).c_str(),
                          1);
}

void SetOutputTextBuiltin(Cell cell) {
    WriteOutputText(cell ? TextOf(cell, kContextTextSize).c_str() : "");
}

// --- a second client file ------------------------------------------------------------------

void SetSecondContext(ClientFile* client) {
    SetSecondContextOf(client ? client->Context() : nullptr);
}

void SelectInSecondContext(Cell table, Cell map) {
    ScriptContext* second = GetSecondContext();
    if (!second)
        return;
    ScriptContext* first = GetClientContext();
    if (!second->SelectOn(ReadIntCell(table), ReadIntCell(map)))
        return;
    DbfCursor* from = first ? first->CurrentTable() : nullptr;
    if (DbfCursor* to = second->CurrentTable(); to && from)
        to->SetFilterRule(from->GetFilterRule());
}

void CopyRecordToSecond() {
    ScriptContext* first = GetClientContext();
    ScriptContext* second = GetSecondContext();
    DbfCursor* from = first ? first->CurrentTable() : nullptr;
    DbfCursor* to = second ? second->CurrentTable() : nullptr;
    if (!from || !to)
        return;
    std::memcpy(to->Buffer(), from->Buffer(), std::min(from->BufferSize(), to->BufferSize()));
}

// --- the rest ------------------------------------------------------------------------------

void ClearFormsInState2() {
    ScriptContext* context = Context();
    TokenArray* tokens = context ? context->Client().tokens : nullptr;
    DbfReader* forms = GetFormsTable();
    ALSAV();
    LoadAlias("toadbl");
    if (tokens && forms) {
        char text[32];
        for (uint32_t record = 1; record <= forms->GetRecordCount(); ++record) {
            if (forms->GotoRecord(static_cast<int32_t>(record)) == kDbfEnd)
                break;
            forms->GetFieldTextByIndex(text, sizeof text, kFormsCellField);
            const long cell = std::strtol(text, nullptr, 10);
            if (cell > 0 && tokens->GetBits(static_cast<int>(record - 1), kTokenState) == 2)
                dclr(static_cast<Cell>(cell));
        }
    }
    AliasRestore();
}

void BuildCodedText(Cell out, Cell text, Cell a, Cell b) {
    std::string work = TextOf(text, 20);
    if (work.size() < 13)
        work.resize(13, ' ');
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", std::abs(static_cast<int>(ReadIntCell(a))));
    char number[16];
    std::snprintf(number, sizeof number, "%ld", std::labs(static_cast<long>(ReadLongCell(b))));
    long value = 0;
    for (int i = 0; i < 9 && number[i]; ++i)
        value = value * 10 + (number[i] - '0');
    char code[6];
    for (int i = 5; i >= 0; --i) {
        code[i] = kCodeDigits[value % 32];
        value /= 32;
    }
    work[5] = digits[0];
    work[6] = digits[1];
    std::memcpy(&work[7], code, sizeof code);
    SetCellText(out, work.c_str());
}

void StoreDateBuiltin(Cell cell) {
    DateValue date;
    date.Prepare();
    const KClockTime now = KClockNow();
    date.SetDayNumber(DateValue::FromYmd(now.day, now.month, now.year));
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(date.GetDayNumber()));
    if (CellStore* store = GetCurrentCellStore())
        store->SetText(cell, text, 0);
}

void WksRangeNames(Cell a, Cell b, Cell) {
    FormDirectory directory;
    int16_t range = 0, offset = 0;
    char name[7];
    if (directory.FindWksRange(ReadIntCell(a) + 1, range, offset))
        directory.NameOf(range, name);
    if (directory.FindWksRange(ReadIntCell(b) + 1, range, offset))
        directory.NameOf(range, name);
}

void SetStringBuiltin(Cell i) {
    char text[256];
    SetStringTable().GetSetString(text, ReadIntCell(i), sizeof text);
}

}  // namespace engine
