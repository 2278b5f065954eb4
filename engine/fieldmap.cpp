#include "engine/fieldmap.h"

#include <cstring>
#include <string>

#include "engine/dbfcursor.h"
#include "engine/formsdir.h"
#include "engine/resourcestream.h"
#include "kernel/kbytes.h"

namespace engine {

namespace {

std::string CutAtFirstDot(const char* name) {
    std::string text = name ? name : "";
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.resize(dot);
    return text;
}

// A negative word other than -1 keeps only its low byte.
int16_t MapWord(const uint8_t* p) {
    const auto v = static_cast<int16_t>(GetLE16(p));
    return v < -1 ? static_cast<int16_t>(v & 0xFF) : v;
}

}  // namespace

int CellFieldMap::LoadForForm(const char* name) {
    const std::string cut = CutAtFirstDot(name);
    FormDirectory directory;
    if (directory.Lookup(cut.c_str(), 1) == 0)
        return 1;
    return Load(directory.BaseCell(), cut.c_str());
}

int CellFieldMap::Load(int16_t base, const char* name) {
    const std::string cut = CutAtFirstDot(name);
    mName = cut.c_str();
    mEntries.clear();
    ResourceStream r;
    if (!r.OpenResource(cut.c_str(), "cmp "))
        return 1;
    r.SeekToBegin();
    uint8_t word[2];
    uint32_t size = 0;
    if (r.Read(word, 2) == 2)
        size = GetLE16(word);
    uint32_t count = size >= 2 ? (size - 2) / 6 : 0;
    const uint32_t there = r.Size() >= 2 ? (r.Size() - 2) / 6 : 0;
    if (count > there)
        count = there;
    std::vector<uint8_t> bytes(count * 6);
    bytes.resize(r.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) / 6 * 6);
    for (size_t i = 0; i + 6 <= bytes.size(); i += 6)
        mEntries.push_back({MapWord(&bytes[i]), MapWord(&bytes[i + 2]), MapWord(&bytes[i + 4])});
    mBase = base;
    return 0;
}

void CellFieldMap::RecordToCells(CellStore* client) {
    if (!cursor_)
        return;
    for (const CellMapEntry& e : mEntries) {
        uint8_t flag = 0;
        if (e.flagField != -1) {
            char mark[4];
            if (cursor_->GetFieldTextByIndex(mark, sizeof mark, e.flagField) == kDbfOk &&
                mark[0] == 'O')
                flag = kFlagEntered;
        }
        if (e.field >= 0 && e.offset > 0)
            cursor_->SetCellFromField(e.field, static_cast<uint32_t>(mBase + e.offset), flag,
                                      client);
    }
}

void CellFieldMap::CellsToRecord(CellStore* client) {
    if (!cursor_)
        return;
    CellStore* store = client ? client : cursor_->Owner();
    for (const CellMapEntry& e : mEntries) {
        if (mBase + e.offset < 0)
            continue;
        const auto cell = static_cast<uint32_t>(mBase + e.offset);
        if (cursor_->SetFieldFromCell(cell, e.field, client) != kDbfOk)
            continue;
        if (e.flagField != -1) {
            const bool entered = store && (store->GetFlags(cell) & kFlagEntered);
            cursor_->SetFieldText(entered ? "O" : " ", e.flagField);
        }
    }
}

}  // namespace engine
