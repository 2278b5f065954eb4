#include "engine/cellaccess.h"

#include <cstring>

#include "engine/cellindex.h"
#include "engine/setstrings.h"

namespace engine {
namespace {

CellStore* gStore = nullptr;
char gScratch[kScratchSize];

// The text entry of a text cell, or 0.
uint32_t TextEntry(uint32_t cell) {
    int kind = 0;
    uint16_t descriptor = 0;
    if (!gStore || !gStore->CellKindOf(cell, kind, descriptor) || kind != kKindText)
        return 0;
    return gStore->Pool().IsEntry(descriptor) ? descriptor : 0;
}

}  // namespace

void SetCurrentCellStore(CellStore* store) {
    gStore = store;
}

CellStore* GetCurrentCellStore() {
    return gStore;
}

void ReadTextCell(uint32_t cell, char* buffer, int size, int lookup) {
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    const uint32_t entry = cell == 0 ? 0 : TextEntry(cell);
    if (!entry)
        return;
    gStore->Pool().GetText(entry, buffer, size);
    SetStringTable choices;
    if (lookup && choices.IsSetStrIndex(gStore->Pool().GetFlags(entry))) {
        choices.GetSetString(buffer, ChoiceNumber(buffer), size);
    }
}

void GetCellText(uint32_t cell, char* buffer, int size) {
    ReadTextCell(cell, buffer, size, 1);
}

void GetCellTextRaw(uint32_t cell, char* buffer, int size) {
    ReadTextCell(cell, buffer, size, 0);
}

void SetCellText(uint32_t cell, const char* text) {
    if (!gStore || !GetCellIndex() || GetCellIndex()->KindOf(cell) != kKindText)
        return;
    gStore->SetText(cell, text, 0);
    gStore->ClearFlags(cell, kSetStrFlag);
}

uint8_t GetTextCellFlags(uint32_t cell) {
    return gStore ? gStore->GetTextFlags(cell) : 0;
}

void SetTextCellFlags(uint32_t cell, uint8_t flags) {
    if (gStore)
        gStore->SetTextFlags(cell, flags);
}

uint8_t GetCellFlags(uint32_t cell) {
    return gStore ? gStore->GetFlags(cell) : 0;
}

void SetCellFlags(uint32_t cell, uint8_t flags) {
    if (gStore)
        gStore->SetFlags(cell, flags);
}

void SetCellFlagBits(uint32_t cell, uint8_t bits) {
    if (gStore)
        gStore->OrFlags(cell, bits);
}

void ClearCellFlagBits(uint32_t cell, uint8_t bits) {
    if (gStore)
        gStore->ClearFlags(cell, bits);
}

int GetCellKind(uint32_t cell) {
    const CellIndex* index = GetCellIndex();
    return index ? index->KindOf(cell) : 0;
}

void GetCellAsText(uint32_t cell, char* buffer, int size) {
    if (gStore) {
        gStore->GetText(cell, buffer, size);
    } else if (buffer && size > 0) {
        buffer[0] = '\0';
    }
}

void* AddressByType(uint32_t cell) {
    int kind = 0;
    uint16_t descriptor = 0;
    if (!gStore || !gStore->CellKindOf(cell, kind, descriptor))
        return nullptr;
    if (kind == kKindInt6)
        return gStore->Int6Slot(descriptor);
    if (kind == kKindDecimal)
        return gStore->DecimalSlot(descriptor);
    return gStore->Pool().IsEntry(descriptor) ? gStore->Pool().Block() + descriptor : nullptr;
}

char* EngineScratch() {
    return gScratch;
}

void CopyCellToScratch(uint32_t cell) {
    if (const uint32_t entry = TextEntry(cell))
        gStore->Pool().CopyOut(entry, gScratch, kScratchSize);
}

void CopyScratchToCell(uint32_t cell) {
    if (const uint32_t entry = TextEntry(cell))
        gStore->Pool().CopyIn(entry, gScratch, kScratchSize);
}

}  // namespace engine
