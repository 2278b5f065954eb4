// ClientFile: last year's client file in memory: its header block, every form's stored data
// (reached one form at a time through the arena), the cell values, the form tokens, the three
// tables asset, cca and tslips, and the script context the built-ins work on.
//
// This file holds the parts and the base operations that move forms between the data holder
// and the arena; the current form's cells in the arena are the only copy of its values while
// it is current, so selecting another form stores it first (unless the no-store switch is on,
// alias.h). The current client file is process-wide: SetCurrentClientFile also makes its cell
// store the one the cell accessors reach and its context the one SelectTableSlot selects.
//
// Header block (572 bytes): offset 92 the flags word; the table sections at 98 (asset), 106
// (cca) and 122 (tslips); the form sections at 208 (form data), 216 (header map), 224 (data
// positions) and 288 (older local data). A section entry is 8 bytes (streamholder.h).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/cellstore.h"
#include "engine/dataholder.h"
#include "engine/dbfcursor.h"
#include "engine/formrecords.h"
#include "engine/formtokens.h"

namespace engine {

class ScriptContext;

inline constexpr int kClientHeaderSize = 572;
inline constexpr int kClientAliasSize = 7;  // six characters and a NUL
// Offsets in the header block.
inline constexpr int kHeaderField80 = 80;
inline constexpr int kHeaderField80Size = 10;
inline constexpr int kHeaderWord90 = 90;
inline constexpr int kHeaderFlags = 92;
inline constexpr int kHeaderDataVersion = 94;
inline constexpr int kHeaderFileVersion = 96;
inline constexpr int kHeaderSevenByteSection = 168;
inline constexpr int kHeaderSecondSevenByteSection = 176;  // data version 301
inline constexpr int kHeaderSixByteSection = 184;
inline constexpr int kHeaderTextSection = 192;
inline constexpr int kHeaderTokenSection = 200;
inline constexpr int kHeaderAssetSection = 98;
inline constexpr int kHeaderCcaSection = 106;
inline constexpr int kHeaderSlipsSection = 122;
inline constexpr int kHeaderFormDataSection = 208;
inline constexpr int kHeaderMapSection = 216;
inline constexpr int kHeaderPositionsSection = 224;
inline constexpr int kHeaderQuebecSixByteSection = 248;
inline constexpr int kHeaderQuebecTextSection = 256;
inline constexpr int kHeaderQuebecSevenByteSection = 264;
inline constexpr int kHeaderQuebecMark = 268;  // the length word of the section at 264
inline constexpr int kHeaderLocalDataSection = 288;
inline constexpr int kHeaderImplodedSize = 304;
inline constexpr int kHeaderFlags2 = 480;

// OpenLibraries: the cell index could not be made; nothing can be read, the run ends.
inline constexpr int kLibrariesFatal = -1;

class FormDirectory;
class ClientFile {
public:
    ClientFile();
    ~ClientFile();
    ClientFile(const ClientFile&) = delete;
    ClientFile& operator=(const ClientFile&) = delete;

    // Opens the libraries (prefix + "D.RES", else prefix + "W.RES", in `directory` or the
    // working folder, then those "POINTERS" names), the engine counts, the forms directory, the
    // global cell index, the forms table, the choice texts and the base-cell table: 1; 0 without
    // a library or without the "header" resource; kLibrariesFatal without a cell index.
    int OpenLibraries(const char* directory = nullptr);
    // Loads last year's file: 1 read and accepted, 0 refused or unreadable (no message). The
    // file is only read; an expanded copy of an imploded body is removed on every path.
    int Load(const char* path);
    // The header preset, the record table and data holder, the cells, the tokens, the tables'
    // cursors, the arena and the script context: 1 / 0.
    int InitFromResources();
    // 0 for Quebec data the edition cannot take, or a file converted from the Morvex product.
    int IsAcceptable() const;
    // Expands an imploded body from `stream` into a temporary file and reopens `stream` on it
    // (its name goes out); a body that expands to nothing leaves `stream` rewound and the name
    // empty. 1 / 0 (a damaged body, no memory, a copy not written whole: the stream is closed).
    int Expand(FileStream& stream, EngineString& name);
    // Looks the form's name up and loads it into the arena: 1 stored data, 0 absent (no stored
    // data, not in the directory, empty, or without a definition; the arena then holds zeros).
    int SelectForm(int number, void* extra = nullptr);
    // The current form's three counts.
    void GetArenaCounts(uint16_t& ints, uint16_t& textBytes, uint16_t& decimals) const;
    uint16_t GetFlags2() const;
    // flags = bits | (flags & 0x8e07).
    void SetFlagBits(uint16_t bits);
    TokenArray& GetTokenArray() { return tokens_; }
    // A new temporary file opened for writing under a fresh name: 1 / 0.
    int MakeTempStream(FileStream& stream, EngineString& name);
    // An empty client file instead of a loaded one: the default texts, every token 290, the
    // three tables with their resources' layouts and default records, the cell engine bound,
    // the set-up rules run: 1 when the three tables were made.
    int OpenTables();

    // The header's fields this program carries unchanged: the second text (40 bytes), the
    // field at offset 80 (a byte and 7 characters, 10 bytes in all), the word at offset 90.
    const char* SecondText() const { return reinterpret_cast<const char*>(header_ + 40); }
    const uint8_t* Field80(int& size) const {
        size = kHeaderField80Size;
        return header_ + kHeaderField80;
    }
    // The byte, then the characters (cut at 7; NUL-padded).
    void SetField80(uint8_t byte, const char* chars);
    uint16_t GetWord90() const;
    // word90 = bits | (word90 & 0x8e07), as for the flags.
    void SetWord90Bits(uint16_t bits);
    // A form loaded into, or stored from, memory of the caller's instead of the arena
    // (FormRecordTable::LoadFormMemory and StoreFormMemory).
    int LoadFormMemory(int number, const FormMemory& memory) {
        return records_.LoadFormMemory(holder_, number, memory);
    }
    int StoreFormMemory(int number, const FormMemory& memory) {
        return records_.StoreFormMemory(holder_, number, memory);
    }
    // Forgets the extra pointer when it is `extra`.
    void ClearExtraIf(const void* extra) {
        if (extra_ == extra)
            extra_ = nullptr;
    }

    // Empty record table and data holder, alias name empty, no current form.
    void InitBase();
    // The form records from "local", then the data holder: 1, or 0 when either fails.
    int CreateTables();
    // Where the arena begins in each storage; kept here and in the record table.
    void SetArenaBases(int6* ints, uint8_t* text, DecimalCell* decimals);
    // The arena bases of this file's cell store (CellStore::GetFirstCells).
    void BindArena();
    // Zeroes the arena's 481 int6 cells, 375 DecimalCells and 3934 text bytes.
    void ClearArena();
    // The data positions, the header map (when its section is not empty), the form data
    // unpacked into the data holder, and, for an older data version (or this one with older
    // local data), the conversion of the forms stored with fewer cells: 1 / 0.
    int LoadForms(FileStream& stream, int dataVersion, int quebecPresent);
    // Stores the current form (unless no-store is on), keeps the name, makes the number current
    // and loads it into the arena: a FormLoadResult (0 for a number without a record).
    int MakeFormCurrent(const char* name, int number);
    // Stores the current form: 1 (also when none is current), or 0 on a write error.
    int StoreCurrentForm();
    // Loads only the current form's kinds, descriptors and default texts: 1, 3 or -4.
    int LoadCurrentTexts();
    // The current form's three counts (0, 0, 0 when none).
    void GetCurrentCounts(uint16_t& ints, uint16_t& textBytes, uint16_t& decimals) const;
    // The form's stored data is forgotten: it loads as new the next time.
    void ForgetFormDataByName(const char* name);
    void ClearDataPosition(int number);

    // Makes the form current; for results 1 and 0 the engine's alias becomes the form's name
    // and number, and a non-null `extra` is kept. -4 for a negative number.
    int LoadFormIntoArena(const char* name, int number, void* extra = nullptr);

    // The three cursors attached to this file's cell store: 1 / 0.
    int AttachTables();
    // The tables from the header block's sections of `stream` (null: an empty client file over
    // the preset header, every table takes its resource's default records); tslips only while
    // the edition's first flag is set: 1 / 0.
    int LoadTables(FileStream* stream);
    // Makes the script context over this file's parts (replacing one it had): 1 / 0.
    int CreateScriptContext();

    uint8_t* Header() { return header_; }
    uint16_t GetFlags() const;
    CellStore& Cells() { return cells_; }
    TokenArray& Tokens() { return tokens_; }
    DbfCursor& Asset() { return asset_; }
    DbfCursor& Cca() { return cca_; }
    DbfCursor& Tslips() { return tslips_; }
    ScriptContext* Context() const { return context_.get(); }
    FormRecordTable& Records() { return records_; }
    DataHolder& Holder() { return holder_; }
    const char* AliasName() const { return aliasName_; }
    int CurrentForm() const { return records_.CurrentForm(); }
    void* Extra() const { return extra_; }

private:
    char aliasName_[kClientAliasSize] = {};
    FormRecordTable records_;
    DataHolder holder_;
    int6* arenaInts_ = nullptr;
    uint8_t* arenaText_ = nullptr;
    DecimalCell* arenaDecimals_ = nullptr;
    uint8_t header_[kClientHeaderSize] = {};
    CellStore cells_;
    TokenArray tokens_;
    DbfCursor asset_;
    DbfCursor cca_;
    DbfCursor tslips_;
    std::unique_ptr<ScriptContext> context_;
    void* extra_ = nullptr;
    std::unique_ptr<FormDirectory> directory_;
    bool librariesOpen_ = false;
    // Closes what OpenLibraries opened (the libraries, the forms directory and table, the
    // choice texts).
    void CloseLibraries();
};

// The current client file (null when none); see above.
ClientFile* GetCurrentClientFile();
void SetCurrentClientFile(ClientFile* client);

// Sets bit 0x04 of the low byte of the current client file's header flags word.
void MarkHeaderFlag4();

}  // namespace engine
