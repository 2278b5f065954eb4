#include "kernel/choicevalue.h"

#include <cstring>
#include <string>

#include "kernel/datamask.h"
#include "kernel/kassert.h"
#include "kernel/kflagtype.h"
#include "kernel/kreport.h"

#define CHOICE_CHECK(cond, text) \
    (static_cast<bool>(cond) || (!IsTessaro() && (KAssertFailed(text, __FILE__, __LINE__), false)))

namespace {

constexpr uint16_t kMsgNotInList = 31;
// The longest value that typed text may be appended into.
constexpr size_t kMaxAppendedValue = 129;

void PutText(char* out, size_t size, std::string_view text, size_t max) {
    if (size == 0) {
        return;
    }
    size_t n = text.size();
    if (n > max) {
        n = max;
    }
    if (n > size - 1) {
        n = size - 1;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The text of a code in a list. -1 and codes outside the 16-bit range are no code.
int CodeText(int32_t code, int16_t listId, std::string* text) {
    text->clear();
    if (code == kNoChoiceCode || code < INT16_MIN || code > INT16_MAX) {
        return 0;
    }
    char buf[kChoiceTextSize];
    buf[0] = '\0';
    const int found = GetPopupText(buf, static_cast<int16_t>(code), listId);
    *text = buf;
    return found;
}

bool IsBlank(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p != ' ') {
            return false;
        }
    }
    return true;
}

int16_t ListOfMask(int16_t mask) {
    return static_cast<int16_t>(mask < 192 ? mask - 128 : mask - 192);
}

// Appends typed text to a code-and-description value.
int Append(KString* value, const char* typed) {
    if (std::strlen(*value) + std::strlen(typed) > kMaxAppendedValue) {
        return 0;
    }
    *value += typed;
    return 1;
}

}  // namespace

int PopupValueText(char* out, size_t size, const KFlagType* value, int16_t listId, int16_t max) {
    const size_t limit = max < 0 ? kMaxChoiceText : static_cast<size_t>(max);
    if (value->GetType() == KFlagType::isString) {
        const char* s = *static_cast<const KString*>(value);
        const char* bang = std::strchr(s, '!');
        PutText(out, size,
                std::string_view(s, bang ? static_cast<size_t>(bang - s) : std::strlen(s)), limit);
        return 1;
    }
    if (value->GetType() == KFlagType::isLong) {
        std::string text;
        const int found = CodeText(static_cast<const KLong*>(value)->GetValue(), listId, &text);
        PutText(out, size, text, limit);
        return found;
    }
    return 0;
}

void CodeDescriptionText(char* out, size_t size, const KFlagType* value, int16_t listId) {
    PutText(out, size, "", 0);
    if (!CHOICE_CHECK(value->GetType() == KFlagType::isString,
                      "pData->type==KFlagType::isString")) {
        return;
    }
    const char* s = *static_cast<const KString*>(value);
    const char* bang = std::strchr(s, '!');
    if (!bang) {
        PutText(out, size, s, kMaxChoiceText);
        return;
    }
    std::string entry;
    if (CodeText(Atol32(s), listId, &entry)) {
        const size_t pzDescription = entry.find('!');
        if (CHOICE_CHECK(pzDescription != std::string::npos, "pzDescription")) {
            PutText(out, size, entry.substr(pzDescription + 1), kMaxChoiceText);
            return;
        }
    }
    PutText(out, size, bang + 1, kMaxChoiceText);
}

int ParsePopupText(KFlagType* value, const char* typed, int16_t mask) {
    const int16_t listId = ListOfMask(mask);
    const int32_t n = Atol32(typed);
    const bool isNumber = n != 0 || (typed[0] >= '0' && typed[0] <= '9');
    const uint8_t type = value->GetType();
    std::string found;

    if (isNumber) {
        const int hit = CodeText(n, listId, &found);
        if (type == KFlagType::isLong) {
            if (!hit) {
                return 0;
            }
            *static_cast<KLong*>(value) = n;
            return 1;
        }
        if (type != KFlagType::isString) {
            return 1;
        }
        KString* s = static_cast<KString*>(value);
        if (mask < 192) {
            if (hit) {
                *s = KString(found.c_str());
            } else {
                *s = KString(std::to_string(n).append(" -!").c_str());
            }
            return 1;
        }
        if (!std::strchr(*s, '!') || hit) {
            KReportInfo(kMsgNotInList);
            return 1;
        }
        return Append(s, typed);
    }

    if (type != KFlagType::isString) {
        if (type != KFlagType::isLong) {
            return 0;
        }
        const int hit = CodeText(static_cast<const KLong*>(value)->GetValue(), listId, &found);
        return hit && found == typed ? 1 : 0;
    }
    KString* s = static_cast<KString*>(value);
    if (mask < 192) {
        if (!IsBlank(typed)) {
            return 0;
        }
        *s = KString("");
        return 1;
    }
    if (!std::strchr(*s, '!')) {
        KReportInfo(kMsgNotInList);
        return 1;
    }
    if (!CodeText(Atol32(*s), listId, &found)) {
        return Append(s, typed);
    }
    const size_t pzDescription = found.find('!');
    if (!CHOICE_CHECK(pzDescription != std::string::npos, "pzDescription")) {
        return 1;
    }
    if (found.compare(pzDescription + 1, std::string::npos, typed) != 0 && !IsBlank(typed)) {
        KReportInfo(kMsgNotInList);
    }
    return 1;
}
