#include "engine/enginesetup.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "engine/resourcestream.h"
#include "engine/tempcells.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

struct BuiltInString {
    int id;
    const char* text;
};

constexpr BuiltInString kBuiltInStrings[] = {
    {11002, "94"},         {11003, "QB1"},   {11011, "QB"},         {12048, "DD-MM-YY"},
    {12049, "DD-MM-YYYY"}, {12050, "DD-MM"}, {12051, "YYYY-MM-DD"}, {12052, "MM-DD"},
    {12053, "YY-MM-DD"},   {12054, "YY-MM"}, {12055, "DD-MMM-YY"},  {12056, "MM-DD-YY"},
    {12057, "MM-DD-YY"},   {12058, "DD-MM"}, {12059, "MM-YY"},
};

struct SetupState {
    EditionFlags edition;
    CellCounts store{};
    CellCounts data{};
    uint16_t indexSize = 0;
    uint16_t tokenCount = 0;
    uint8_t diagnosticHead[32] = {};
    uint32_t localSize = 0;
    std::map<int, std::string> overrides;
};

SetupState& State() {
    static SetupState state;
    return state;
}

}  // namespace

int16_t GetVersion() {
    return kEngineVersion;
}

void VersionType(char out[5]) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", GetVersion());
    std::memcpy(out, digits, 3);
    out[3] = ' ';
    out[4] = '\0';
}

void GetFormPrefix(char out[3]) {
    std::memcpy(out, kFormPrefix, 3);
}

void GetStringResource(int id, EngineString& out) {
    // The text passes through a 256-byte buffer: at most 255 characters.
    char buffer[256] = {};
    const auto& overrides = State().overrides;
    if (auto it = overrides.find(id); it != overrides.end()) {
        std::snprintf(buffer, sizeof buffer, "%s", it->second.c_str());
    } else {
        for (const BuiltInString& s : kBuiltInStrings) {
            if (s.id == id)
                std::snprintf(buffer, sizeof buffer, "%s", s.text);
        }
    }
    out = buffer;
}

void OverrideStringResource(int id, const char* text) {
    State().overrides[id] = text ? text : "";
}

const EditionFlags& GetEditionFlags() {
    return State().edition;
}

void LoadEngineCounts() {
    SetupState& state = State();
    char versionType[5];
    VersionType(versionType);
    {
        ResourceStream tokens;
        uint8_t word[2];
        if (tokens.OpenResource("dgntoken", versionType) && tokens.Read(word, 2) == 2)
            state.tokenCount = GetLE16(word);
    }
    {
        ResourceStream diagnostics;
        if (diagnostics.OpenResource("diagn", "MSG "))
            diagnostics.Read(state.diagnosticHead, sizeof state.diagnosticHead);
    }
    {
        ResourceStream local;
        if (local.OpenResource("local", versionType))
            state.localSize = local.Size();
    }
    state.store = kStoreCounts;
    state.data = kDataCounts;
    state.indexSize = kIndexSize;
    // Step 5: the cell engine numbers its variables and sets its pools.
    InitTempCells();

    EngineString code;
    GetStringResource(kStringEditionCode, code);
    code.MakeUpper();
    const bool quebec = code == "QB";
    // "QA" and "QC" are known codes without the Quebec part; any other code is treated alike.
    state.edition.wFirst = quebec ? 1 : 0;
    state.edition.wQuebecPart = quebec ? 1 : 0;
}

void GetFederalCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte) {
    sixByte = kFederalCounts.sixByte;
    textBytes = kFederalCounts.textBytes;
    sevenByte = kFederalCounts.sevenByte;
}

void GetQuebecCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte) {
    sixByte = kQuebecCounts.sixByte;
    textBytes = kQuebecCounts.textBytes;
    sevenByte = kQuebecCounts.sevenByte;
}

void GetDataCounts(uint16_t& sixByte, uint16_t& textBytes, uint16_t& sevenByte) {
    sixByte = State().data.sixByte;
    textBytes = State().data.textBytes;
    sevenByte = State().data.sevenByte;
}

void GetStoreCounts(uint16_t& sixByte, uint16_t& textByte, uint16_t& sevenByte) {
    sixByte = State().store.sixByte;
    textByte = State().store.textBytes;
    sevenByte = State().store.sevenByte;
}

void GetArenaCounts(uint16_t& sixByte, uint16_t& sevenByte, uint16_t& textBytes) {
    sixByte = kArenaCounts.sixByte;
    sevenByte = kArenaCounts.sevenByte;
    textBytes = kArenaCounts.textBytes;
}

uint16_t GetCellCount() {
    return kCellCount;
}
uint16_t GetIndexSize() {
    return State().indexSize;
}
uint32_t GetLocalSize() {
    return State().localSize;
}
uint16_t GetTokenCount() {
    return State().tokenCount;
}
const uint8_t* GetDiagnosticHead() {
    return State().diagnosticHead;
}

void GetEndCellsFirst(uint16_t out[4]) {
    std::memcpy(out, kEndCellsFirst, sizeof kEndCellsFirst);
}
void GetEndCellsSecond(uint16_t out[4]) {
    std::memcpy(out, kEndCellsSecond, sizeof kEndCellsSecond);
}

void ResetEngineSetup() {
    State() = SetupState{};
}

}  // namespace engine
