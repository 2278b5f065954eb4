#include "engine/clientfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/alias.h"
#include "engine/cellaccess.h"
#include "engine/edition.h"
#include "engine/formsdir.h"
#include "engine/scriptcontext.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

ClientFile* gCurrent = nullptr;

}  // namespace

ClientFile::ClientFile() {
    InitBase();
}

ClientFile::~ClientFile() {
    if (gCurrent == this)
        SetCurrentClientFile(nullptr);
    context_.reset();
    CloseLibraries();
}

void ClientFile::InitBase() {
    std::memset(aliasName_, 0, sizeof aliasName_);
}

int ClientFile::CreateTables() {
    return records_.Create() && holder_.Create() ? 1 : 0;
}

void ClientFile::SetArenaBases(int6* ints, uint8_t* text, DecimalCell* decimals) {
    arenaInts_ = ints;
    arenaText_ = text;
    arenaDecimals_ = decimals;
    records_.SetArenaBases(ints, text, decimals);
}

void ClientFile::BindArena() {
    int6* ints = nullptr;
    uint8_t* text = nullptr;
    DecimalCell* decimals = nullptr;
    cells_.GetFirstCells(ints, text, decimals);
    SetArenaBases(ints, text, decimals);
}

void ClientFile::ClearArena() {
    if (arenaInts_)
        std::fill_n(arenaInts_, kArenaCounts.sixByte, int6{});
    if (arenaText_)
        std::memset(arenaText_, 0, kArenaCounts.textBytes);
    if (arenaDecimals_)
        std::fill_n(arenaDecimals_, kArenaCounts.sevenByte, DecimalCell{});
}

int ClientFile::LoadForms(FileStream& stream, int dataVersion, int quebecPresent) {
    const SectionEntry positions = ReadSectionEntry(header_ + kHeaderPositionsSection);
    const SectionEntry map = ReadSectionEntry(header_ + kHeaderMapSection);
    const SectionEntry data = ReadSectionEntry(header_ + kHeaderFormDataSection);
    const SectionEntry local = ReadSectionEntry(header_ + kHeaderLocalDataSection);
    if (!records_.ReadPositions(stream, positions))
        return 0;
    if (map.length > 0 &&
        !records_.MapHeaderForms(stream, dataVersion, quebecPresent, map, FormIndexByName))
        return 0;
    if (!holder_.Unpack(stream, data))
        return 0;
    if (dataVersion < kEngineVersion || (dataVersion == kEngineVersion && local.length > 0))
        return records_.ConvertLocalData(stream, dataVersion, local, holder_);
    return 1;
}

int ClientFile::MakeFormCurrent(const char* name, int number) {
    std::snprintf(aliasName_, sizeof aliasName_, "%s", name ? name : "");
    return records_.MakeCurrent(holder_, number, GetNoStore() ? 0 : 1);
}

int ClientFile::StoreCurrentForm() {
    const int current = records_.CurrentForm();
    return current > 0 ? records_.StoreNumber(holder_, current) : 1;
}

int ClientFile::LoadCurrentTexts() {
    return records_.LoadTextsNumber(records_.CurrentForm());
}

void ClientFile::GetCurrentCounts(uint16_t& ints, uint16_t& textBytes, uint16_t& decimals) const {
    records_.GetCounts(records_.CurrentForm(), ints, textBytes, decimals);
}

void ClientFile::ForgetFormDataByName(const char* name) {
    ClearDataPosition(FormIndexByName(name));
}

void ClientFile::ClearDataPosition(int number) {
    if (FormRecord* record = records_.Record(number))
        record->position = 0;
}

int ClientFile::LoadFormIntoArena(const char* name, int number, void* extra) {
    if (number < 0)
        return kFormNoDefinition;
    const int result = MakeFormCurrent(name, number);
    if (result == kFormLoaded || result == kFormDefaults) {
        SetAlias(name, static_cast<int16_t>(number));
        if (extra)
            extra_ = extra;
    }
    return result;
}

int ClientFile::AttachTables() {
    return asset_.Attach(&cells_) && cca_.Attach(&cells_) && tslips_.Attach(&cells_) ? 1 : 0;
}

int ClientFile::LoadTables(FileStream* stream) {
    // Each table from its section of the header block. Without a stream (an empty client file,
    // whose header block is the preset) a section cannot be read, and the table takes its
    // resource's layout and default records.
    const auto section = [&](int offset) { return ReadSectionEntry(header_ + offset); };
    if (!asset_.LoadFromClient(stream, section(kHeaderAssetSection), "asset"))
        return 0;
    if (!cca_.LoadFromClient(stream, section(kHeaderCcaSection), "cca"))
        return 0;
    if (GetEditionFlags().wFirst &&
        !tslips_.LoadFromClient(stream, section(kHeaderSlipsSection), "tslips"))
        return 0;
    return 1;
}

int ClientFile::CreateScriptContext() {
    context_.reset(new (std::nothrow)
                       ScriptContext(ClientParts{&asset_, &cca_, &tslips_, &tokens_, &cells_}));
    if (gCurrent == this)
        SetClientContext(context_.get());
    return context_ ? 1 : 0;
}

uint16_t ClientFile::GetFlags() const {
    return GetLE16(header_ + kHeaderFlags);
}

ClientFile* GetCurrentClientFile() {
    return gCurrent;
}

void SetCurrentClientFile(ClientFile* client) {
    gCurrent = client;
    SetCurrentCellStore(client ? &client->Cells() : nullptr);
    SetClientContext(client ? client->Context() : nullptr);
}

void MarkHeaderFlag4() {
    if (gCurrent)
        gCurrent->Header()[kHeaderFlags] |= 0x04;
}

}  // namespace engine
