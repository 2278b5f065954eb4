#include "kernel/kformcodes.h"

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

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b))
            return false;
    }
    return *a == *b;
}

const FormCodeRow* FindByNumber(uint32_t wForm) {
    if (wForm > 4000 && wForm < 15000)
        wForm -= 2500;
    for (const FormCodeRow& row : kFormCodes) {
        if (row.wForm == wForm)
            return &row;
    }
    return nullptr;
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
    for (const FormCodeRow& row : kFormCodes) {
        if (EqualNoCase(row.pszName, pszName))
            return row.wForm;
    }
    return -1;
}

const char* FormIdToName(uint32_t wForm) {
    const FormCodeRow* pRow = FindByNumber(wForm);
    return pRow ? pRow->pszName : nullptr;
}

const void* FormIdToData(uint32_t wForm) {
    (void)FindByNumber(wForm);
    return nullptr;
}
