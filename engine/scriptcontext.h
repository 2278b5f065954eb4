// ScriptContext: the state the script built-ins share: ten table slots, ten map slots, the
// current slot of each, a stack of ten saved positions, a context name and two path texts.
//
// Each client file owns one context and hands it the parts of itself the built-ins reach (its
// asset, cca and tslips cursors, its token words, its cell store). Table slots 0, 1 and 3
// borrow the client file's asset, cca and tslips cursors when the built-in DbOpen puts them
// there; every other cursor in a slot is the context's own. Closing a slot deletes only what
// the context owns, so a client file's cursor is never freed twice. A map is shared by the slot
// that holds it, the stack frames that saved it and the kept map, and freed when the last of
// them lets it go.
//
// Slot and map numbers are counted from 1 as the built-ins take them (Select(1, 1) is slot 0);
// a number outside 1 to 10 (map 0: keep the current map) is refused and changes nothing. Push
// refuses an eleventh frame and Pop an empty stack. Texts are cut to their fields (79
// characters for the name and the two paths, 39 for the text).
//
// Process-wide: the current context (the one the built-ins work on), the context of the
// current client file (which the client file registers when it becomes current, and which
// Select makes the current one), a second context for copying records between two client
// files, and the output buffer of WriteOutputText.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/cellstore.h"
#include "engine/dbfcursor.h"
#include "engine/enginestring.h"
#include "engine/fieldmap.h"
#include "engine/formtokens.h"

namespace engine {

class FormsRow;

// What a context reaches of its client file.
struct ClientParts {
    DbfCursor* asset = nullptr;
    DbfCursor* cca = nullptr;
    DbfCursor* tslips = nullptr;
    TokenArray* tokens = nullptr;
    CellStore* cells = nullptr;
};

inline constexpr int kContextSlots = 10;
inline constexpr int kContextDepth = 10;
inline constexpr int kContextTextSize = 80;
inline constexpr int kContextShortText = 40;

class ScriptContext {
public:
    explicit ScriptContext(const ClientParts& client = {});
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // Current table = table - 1; with map > 0, current map = map - 1; then the context of the
    // current client file becomes the current context. 1, or 0 when a number is refused.
    [[nodiscard]] int Select(int table, int map);
    // The same on this context, which then becomes the current context.
    [[nodiscard]] int SelectOn(int table, int map);

    // Clears the current table slot (deleting the cursor only when the context owns it).
    void CloseTable();
    // Clears the current map slot (the map goes when nothing else holds it).
    void CloseMap();
    // Put an object into the current slot keeping the old one, and put the kept one back.
    void SetTable(DbfCursor* cursor);
    void RestoreTable();
    void SetMap(std::shared_ptr<CellFieldMap> map);
    void RestoreMap();
    void SaveCurrent();
    void RestoreCurrent();

    // Saves the current slots, the current table's record and filter rule and the current map:
    // 1, or 0 when ten frames are in use.
    [[nodiscard]] int Push();
    // Puts the last saved frame back: 1, or 0 when none is saved.
    [[nodiscard]] int Pop();
    int Depth() const { return depth_; }

    // The table slots: a borrowed cursor, or one the context owns from now on.
    void PutBorrowedTable(DbfCursor* cursor);
    void PutOwnedTable(std::unique_ptr<DbfCursor> cursor);
    void PutMap(std::shared_ptr<CellFieldMap> map);
    DbfCursor* CurrentTable() const { return TableAt(currentTable_); }
    CellFieldMap* CurrentMap() const { return MapAt(currentMap_); }
    DbfCursor* TableAt(int slot) const;
    CellFieldMap* MapAt(int slot) const;
    bool OwnsTable(int slot) const;
    int CurrentTableSlot() const { return currentTable_; }
    int CurrentMapSlot() const { return currentMap_; }

    void SetStrings(const char* a, const char* b, const char* c);
    // The string slot 1 to 3 (an empty string for another index).
    const EngineString& String(int index) const;
    void SetPaths(const char* directory, const char* base, int notify);
    void GetPaths(std::string& directory, std::string& base, int notify) const;
    // The directory is the path up to and including its last "\", "/" or ":"; the base name the
    // rest up to its first ".".
    void SetPathFromFileName(const char* path);

    void SetName(const char* name);
    const char* Name() const { return name_; }
    void SetText(const char* text);
    const char* Text() const { return text_; }
    void SetNumber(int16_t value) { number_ = value; }
    int16_t Number() const { return number_; }
    // The 16-bit number and the forms-table row two built-ins read; nothing sets them.
    int16_t RowNumber() const { return rowNumber_; }
    const FormsRow* Row() const { return row_; }

    const ClientParts& Client() const { return client_; }

private:
    struct Frame {
        int32_t record = 0;
        std::shared_ptr<CellFieldMap> map;
        int16_t filterRule = 0;
        int16_t mapSlot = 0;
        int16_t tableSlot = 0;
    };
    struct TableSlot {
        DbfCursor* cursor = nullptr;
        std::unique_ptr<DbfCursor> owned;
    };

    // Sets the current slots from 1-based numbers (map 0 keeps the map): 1 / 0.
    int SetSlots(int table, int map);

    ClientParts client_;
    TableSlot tables_[kContextSlots];
    std::shared_ptr<CellFieldMap> maps_[kContextSlots];
    int16_t currentTable_ = 0;
    int16_t currentMap_ = 0;
    std::shared_ptr<CellFieldMap> keptMap_;
    int16_t keptMapSlot_ = 0;
    int16_t keptTableSlot_ = 0;
    TableSlot keptTable_;
    int16_t savedTable_ = 0;
    int16_t savedMap_ = 0;
    int16_t number_ = 0;
    char text_[kContextShortText] = {};
    EngineString strings_[3];
    Frame frames_[kContextDepth];
    int16_t depth_ = 0;
    char name_[kContextTextSize] = {};
    char baseName_[kContextTextSize] = {};
    char directory_[kContextTextSize] = {};
    int16_t rowNumber_ = 0;
    const FormsRow* row_ = nullptr;
};

// The context the built-ins work on, and the one of the current client file.
ScriptContext* GetCurrentContext();
void SetCurrentContext(ScriptContext* context);
ScriptContext* GetClientContext();
void SetClientContext(ScriptContext* context);
ScriptContext* GetSecondContext();
void SetSecondContextOf(ScriptContext* context);

// ScriptContext::Select on the current client file's context: 0, or 14 when there is no
// context or a number is refused (the slots stay as they were).
int SelectTableSlot(int table, int map);

// The buffer WriteOutputText copies into (cut to `size` - 1 characters), and the output call
// that sets it and gives an integer argument cell holding its size.
void SetOutputBuffer(char* buffer, int size);
void WriteOutputText(const char* text);
uint32_t BeginOutputCall(char* buffer, int n);

// Every process-wide pointer back to none (tests).
void ResetScriptState();

}  // namespace engine
