/*
 * Reads and advances the numbers in section [EFile] of efile.ini, either directly in the file or
 * through a map that lives as long as the outermost EFileCounterBatch. Reading and writing both
 * ask Batch() which way to go, so callers use the same functions in either case. Flush writes the
 * changed entries and empties the map, after which the next read goes to the file again.
 */
#include "efile/core/counters.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "efile/core/efileini.h"

namespace {

// The counters of the live EFileCounterBatch: their values, and which changed.
struct Held {
    uint32_t value;
    bool changed;
};

// An empty optional means that no batch lives; an empty map inside it means that one lives but
// holds no counter yet.
std::optional<std::map<int, Held>>& Batch() {
    static std::optional<std::map<int, Held>> batch;
    return batch;
}

uint32_t ReadFromFile(int keyId) {
    int32_t value = 1;
    ReadIniHex(INI_SECTION_EFILE, keyId, &value, EFILE_INI);
    return static_cast<uint32_t>(value);
}

int Write(int keyId, uint32_t value) {
    if (Batch()) {
        Held& held = (*Batch())[keyId];
        held.value = value;
        held.changed = true;
        return 1;
    }
    return WriteIniHex(INI_SECTION_EFILE, keyId, static_cast<int32_t>(value), EFILE_INI);
}

}  // namespace

uint32_t ReadEFileCounter(int keyId) {
    if (!Batch())
        return ReadFromFile(keyId);
    auto [it, added] = Batch()->try_emplace(keyId, Held{0, false});
    // Only the first read of a key goes to the file, and the entry stays unmarked, so a mere read
    // is never written back.
    if (added)
        it->second.value = ReadFromFile(keyId);
    return it->second.value;
}

int RaiseEFileCounter(int keyId, uint32_t atLeast) {
    if (ReadEFileCounter(keyId) >= atLeast)
        return 1;
    return Write(keyId, atLeast);
}

int IncrementEFileCounter(int keyId) {
    return Write(keyId, ReadEFileCounter(keyId) + 1);
}

EFileCounterBatch::EFileCounterBatch() {
    if (!Batch())
        Batch().emplace();
    else
        nested_ = true;
}

EFileCounterBatch::~EFileCounterBatch() {
    if (nested_)
        return;
    (void)Flush();
    Batch().reset();
}

int EFileCounterBatch::FlushExcept(int keyId) {
    if (nested_ || !Batch())
        return 1;
    // One changed counter besides keyId writes them all, keyId's included.
    for (const auto& [id, held] : *Batch()) {
        if (held.changed && id != keyId)
            return Flush();
    }
    return 1;
}

int EFileCounterBatch::Flush() {
    if (nested_ || !Batch())
        return 1;
    // The changed counters, in one rewrite.
    std::vector<std::string> texts;
    std::vector<std::pair<int, const char*>> keys;
    // The room is reserved because keys points into these strings: a reallocation would move them
    // and leave the pointers dangling.
    texts.reserve(Batch()->size());
    for (const auto& [keyId, held] : *Batch()) {
        if (!held.changed)
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "0x%08" PRIX32, held.value);
        texts.emplace_back(text);
        keys.emplace_back(keyId, texts.back().c_str());
    }
    const int written = keys.empty() || WriteIniKeys(INI_SECTION_EFILE, keys, EFILE_INI);
    // What could not be written is read from the file again, as a counter that did not move.
    Batch()->clear();
    return written;
}
