// The profile file Q7K.pro: the defaults of form 217 (document.h).

#include <memory>
#include <vector>

#include "kernel/kdatabase.h"
#include "kernel/kfile.h"
#include "kernel/kstored.h"
#include "main/document.h"

namespace {

constexpr uint16_t kEndWord = 0xFFFF;

// A copy of a value of the same type (its flags included).
std::unique_ptr<KFlagType> CloneValue(const KFlagType& v) {
    switch (v.GetType()) {
        case KFlagType::isString:
            return std::make_unique<KString>(static_cast<const KString&>(v));
        case KFlagType::isReal:
            return std::make_unique<KReal>(static_cast<const KReal&>(v));
        case KFlagType::isLong:
            return std::make_unique<KLong>(static_cast<const KLong&>(v));
        default:
            return MakeFlagType(KFlagType::isUndefined);
    }
}

// Puts the value (of the same type) into the element, lock or not, as reading
// a stored value does.
void TakeValue(KFlagType& to, const KFlagType& from) {
    switch (to.GetType()) {
        case KFlagType::isString:
            static_cast<KString&>(to).Assign(
                static_cast<const char*>(static_cast<const KString&>(from)));
            break;
        case KFlagType::isReal:
            static_cast<KReal&>(to).ForceRounded(static_cast<const KReal&>(from).GetValue());
            break;
        case KFlagType::isLong:
            static_cast<KLong&>(to).SetValue(static_cast<const KLong&>(from).GetValue());
            break;
        default:
            return;
    }
    to.SetFlags(from.GetFlags());
}

}  // namespace

int ReadProfileFile(KDatabase& database, const char* pszPath) {
    KForm* pForm = PROFILE_FORM < database.GetMaxForms() ? database.GetForm(PROFILE_FORM) : nullptr;
    KFormCopy* pCopy = pForm ? pForm->FindCopy(0) : nullptr;
    if (pCopy == nullptr || pszPath == nullptr)
        return 0;
    KFile file;
    uint8_t byte = 0;
    if (!file.Open(pszPath, KVios::in) || !ReadDocMagic(file) || !file.ReadByte(&byte))
        return 0;
    // The values are read into a scratch copy first: a file that turns out
    // malformed leaves form 217 as it was.
    std::vector<std::unique_ptr<KFlagType>> scratch;
    std::vector<bool> read(pCopy->GetMaxElems(), false);
    for (uint16_t i = 0; i < pCopy->GetMaxElems(); ++i)
        scratch.push_back(CloneValue(*pCopy->e(i)));
    for (;;) {
        uint16_t wElem = 0;
        if (!file.ReadWord(&wElem))
            return 0;
        if (wElem == kEndWord)
            break;
        if (wElem >= scratch.size())
            return 0;
        file >> *scratch[wElem];
        if (!file.good() || file.eof())
            return 0;
        read[wElem] = true;
    }
    for (uint16_t i = 0; i < pCopy->GetMaxElems(); ++i) {
        if (read[i])
            TakeValue(*pCopy->e(i), *scratch[i]);
    }
    return 1;
}

int WriteProfileFile(const KDatabase& database, const char* pszPath) {
    KForm* pForm = PROFILE_FORM < database.GetMaxForms() ? database.GetForm(PROFILE_FORM) : nullptr;
    KFormCopy* pCopy = pForm ? pForm->FindCopy(0) : nullptr;
    if (pCopy == nullptr || pszPath == nullptr)
        return 0;
    KFile file;
    if (!file.Open(pszPath, KVios::out) || !WriteDocMagic(file))
        return 0;
    const uint8_t one = 1;
    file.WriteByte(&one);
    for (uint16_t i = 0; i < pCopy->GetMaxElems(); ++i) {
        const KFlagType* e = pCopy->e(i);
        if (e->IsEmpty(true))
            continue;
        file.WriteWord(&i);
        file << *e;
    }
    file.WriteWord(&kEndWord);
    const int ok = file.good();
    return file.Close() == 0 && ok;
}
