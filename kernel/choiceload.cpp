// Choice lists read from the program's resource files.
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/choicelist.h"
#include "kernel/kprofile.h"
#include "kernel/kresource.h"
#include "platform/charset/charset.h"

namespace {

// No choice list comes near this; a larger record is damaged and is not read.
constexpr uint32_t kMaxChoiceRecord = 1u << 20;

}  // namespace

int LoadChoiceList(uint16_t listId, KChoiceList* list, bool toAnsi) {
    *list = KChoiceList();
    uint32_t size = 0;
    FILE* f = OpenResource(kChoiceResType, listId, &size, "rb");
    if (!f) {
        return 0;
    }
    std::string bytes;
    bool ok = size <= kMaxChoiceRecord;
    if (ok) {
        bytes.resize(size);
        ok = size == 0 || std::fread(bytes.data(), 1, size, f) == size;
    }
    std::fclose(f);
    if (!ok || !ParseChoiceList(bytes.data(), bytes.size(), list)) {
        *list = KChoiceList();
        return 0;
    }
    if (toAnsi) {
        list->title = charset::OemToAnsi(list->title);
        for (KChoiceEntry& e : list->entries) {
            e.text = charset::OemToAnsi(e.text);
        }
    }
    return 1;
}

int GetPopupText(char* text, int16_t code, int16_t listId) {
    KChoiceList list;
    LoadChoiceList(static_cast<uint16_t>(listId), &list, IsSendora());
    std::string found = code == kNoChoiceCode ? std::string(text) : std::string();
    const int result = FindChoiceText(list, code, &found);
    if (code != kNoChoiceCode || !result) {
        const size_t n = found.size() < kChoiceTextSize - 1 ? found.size() : kChoiceTextSize - 1;
        std::memcpy(text, found.data(), n);
        text[n] = '\0';
    }
    return result;
}
