#include "kernel/kformcodes.h"

#include <algorithm>
#include <vector>

#include "platform/charset/asciicase.h"

namespace {

struct FormCodeRow {
    const char* pszName;
    uint16_t wForm;
};

constexpr FormCodeRow kFormCodes[] = {
#include "kernel/kformcodes_table.inc"
};

static_assert(sizeof(kFormCodes) / sizeof(kFormCodes[0]) == 789,
              "the form-code table has 789 rows");

// A name of at most 8 characters, lower-cased, as one number (the table's names have at most
// 6, so no row has key 0); 0 for the empty name and a longer one, which no row holds.
uint64_t NameKey(const char* pszName) {
    uint64_t key = 0;
    for (int i = 0; pszName[i] != '\0'; ++i) {
        if (i == 8)
            return 0;
        key = (key << 8) | static_cast<uint8_t>(charset::LowerAscii(pszName[i]));
    }
    return key;
}

// The rows sorted by a key, each key once with its first row in table order: the lookups are
// made for every form record of every document read.
template <class Key>
std::vector<std::pair<Key, const FormCodeRow*>> SortedIndex(Key (*keyOf)(const FormCodeRow&)) {
    std::vector<std::pair<Key, const FormCodeRow*>> index;
    for (const FormCodeRow& row : kFormCodes)
        index.emplace_back(keyOf(row), &row);
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.erase(std::unique(index.begin(), index.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                index.end());
    return index;
}

template <class Key>
const FormCodeRow* Lookup(const std::vector<std::pair<Key, const FormCodeRow*>>& index, Key key) {
    const auto it = std::lower_bound(index.begin(), index.end(), key,
                                     [](const auto& entry, Key k) { return entry.first < k; });
    return it != index.end() && it->first == key ? it->second : nullptr;
}

const FormCodeRow* FindByName(const char* pszName) {
    static const auto index =
        SortedIndex<uint64_t>([](const FormCodeRow& row) { return NameKey(row.pszName); });
    return Lookup(index, NameKey(pszName));
}

const FormCodeRow* FindByNumber(uint32_t wForm) {
    static const auto index =
        SortedIndex<uint32_t>([](const FormCodeRow& row) { return uint32_t{row.wForm}; });
    if (wForm > 4000 && wForm < 15000)
        wForm -= 2500;
    return Lookup(index, wForm);
}

}  // namespace

size_t FormCodeCount() {
    return sizeof(kFormCodes) / sizeof(kFormCodes[0]);
}

const char* FormCodeName(size_t i) {
    return i < FormCodeCount() ? kFormCodes[i].pszName : nullptr;
}

uint16_t FormCodeNumber(size_t i) {
    return i < FormCodeCount() ? kFormCodes[i].wForm : 0;
}

int32_t FormNameToId(const char* pszName) {
    if (pszName == nullptr)
        return -1;
    const FormCodeRow* pRow = FindByName(pszName);
    return pRow ? pRow->wForm : -1;
}

const char* FormIdToName(uint32_t wForm) {
    const FormCodeRow* pRow = FindByNumber(wForm);
    return pRow ? pRow->pszName : nullptr;
}

const void* FormIdToData(uint32_t wForm) {
    (void)FindByNumber(wForm);
    return nullptr;
}
