#include "engine/enginesetup.h"

#include <cstring>

#include "engine/edition.h"
#include "engine/resourcestream.h"
#include "engine/tempcells.h"
#include "kernel/kbytes.h"

namespace engine {
namespace {

struct SetupState {
    CellCounts store{};
    CellCounts data{};
    uint16_t indexSize = 0;
    uint16_t tokenCount = 0;
    uint8_t diagnosticHead[32] = {};
    uint32_t localSize = 0;
};

SetupState& State() {
    static SetupState state;
    return state;
}

}  // namespace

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

    // Step 6: the edition flags.
    ApplyEditionCode();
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
    ResetEdition();
}

}  // namespace engine
