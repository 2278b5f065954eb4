#include "kernel/kform.h"

#include <algorithm>
#include <new>

#include "kernel/kassert.h"
#include "kernel/relation.h"

struct KFormCopy::ElementSlot {
    static constexpr size_t kSize =
        std::max({sizeof(KFlagType), sizeof(KString), sizeof(KReal), sizeof(KLong)});
    static constexpr size_t kAlign =
        std::max({alignof(KFlagType), alignof(KString), alignof(KReal), alignof(KLong)});

    alignas(kAlign) unsigned char storage[kSize];
    KFlagType* value = nullptr;

    // Makes the element of the type byte (an unknown one: an undefined value) in the slot.
    void Make(uint8_t type) {
        switch (type) {
            case KFlagType::isString:
                value = new (storage) KString();
                break;
            case KFlagType::isReal:
                value = new (storage) KReal();
                break;
            case KFlagType::isLong:
                value = new (storage) KLong();
                break;
            default:
                value = new (storage) KFlagType();
                break;
        }
    }
    ~ElementSlot() {
        if (value != nullptr)
            value->~KFlagType();
    }
};

KFormCopy::KFormCopy(const uint8_t* pTypes, uint16_t n, uint16_t form, uint16_t logicalForm,
                     uint16_t copy, KFormCopy* next)
    : wMaxElems(n), wCopy(copy), pNext(next), wForm(form), wLogicalForm(logicalForm) {
    if (n == 0)
        return;
    pElem = std::make_unique<ElementSlot[]>(n);
    for (uint16_t i = 0; i < n; ++i)
        pElem[i].Make(pTypes ? pTypes[i] : uint8_t{KFlagType::isUndefined});
}

KFormCopy::KFormCopy(KFormCopy* next) : wCopy(0xFFFF), pNext(next), wForm(0xFFFF) {}

KFormCopy::~KFormCopy() {
    delete pRelationNode;
}

KFlagType* KFormCopy::e(uint16_t wElem) const {
    if (!KCHECK(wElem < wMaxElems))
        return nullptr;
    return pElem[wElem].value;
}

KString* KFormCopy::GetString(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isString))
        return nullptr;
    return static_cast<KString*>(p);
}

KLong* KFormCopy::GetLong(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isLong))
        return nullptr;
    return static_cast<KLong*>(p);
}

KReal* KFormCopy::GetReal(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isReal))
        return nullptr;
    return static_cast<KReal*>(p);
}

KForm::~KForm() {
    DeleteCopies();
}

void KForm::DeleteCopies() {
    while (pFirstCopy != nullptr) {
        KFormCopy* pNext = pFirstCopy->pNext;
        delete pFirstCopy;
        pFirstCopy = pNext;
    }
    pCurrent = nullptr;
    wCurrentCopy = 0;
}

int KForm::Init(uint16_t form, uint8_t k, uint8_t mp, uint8_t app, uint8_t skip,
                const uint8_t* types, uint16_t n) {
    DeleteCopies();
    pTypes.clear();
    wForm = form;
    kind = k;
    multipage = mp;
    appForm = app;
    skipOnLoad = skip;
    wMaxElems = n;
    mbDefined = true;
    if (IsMultipage()) {
        if (n > 0)
            pTypes.assign(types, types + n);
        return 1;
    }
    pFirstCopy = new (std::nothrow) KFormCopy(types, n, form, 0, 1, nullptr);
    if (pFirstCopy == nullptr)
        return 0;
    pCurrent = pFirstCopy;
    wCurrentCopy = 1;
    return 1;
}

uint16_t KForm::GetFreeCopyNumber() const {
    // The lowest number no copy uses: among n copies one of 1..n+1 is free.
    std::vector<bool> used(CountCopies() + 2u, false);
    for (KFormCopy* p = pFirstCopy; p != nullptr; p = p->pNext) {
        if (p->wCopy < used.size())
            used[p->wCopy] = true;
    }
    for (uint16_t w = 1; w < used.size(); ++w) {
        if (!used[w])
            return w;
    }
    return 0;
}

uint16_t KForm::AddCopy(uint16_t wLogicalForm) {
    // Only a multipage form keeps the type bytes that a new copy is made from.
    if (!KCHECK(IsMultipageForm()))
        return 0;
    uint16_t wNew = GetFreeCopyNumber();
    if (wNew == 0 || wNew == 0xFFFF)
        return 0;
    KFormCopy* pNew =
        new (std::nothrow) KFormCopy(GetTypes(), wMaxElems, wForm, wLogicalForm, wNew, nullptr);
    if (pNew == nullptr)
        return 0;
    KFormCopy** ppLink = &pFirstCopy;
    while (*ppLink != nullptr)
        ppLink = &(*ppLink)->pNext;
    *ppLink = pNew;
    if (wCurrentCopy == 0) {
        pCurrent = pNew;
        wCurrentCopy = wNew;
    }
    return wNew;
}

uint16_t KForm::RemoveCopy(uint16_t wCopy) {
    if (!KCHECK(IsMultipageForm()))
        return 0;
    KFormCopy* pPrev = nullptr;
    KFormCopy* p = pFirstCopy;
    while (p != nullptr && p->wCopy != wCopy) {
        pPrev = p;
        p = p->pNext;
    }
    if (p == nullptr)
        return 0;
    // The first copy hands the current place to its successor; any other copy
    // hands it to the copy before it.
    KFormCopy* pNewCurrent = pPrev == nullptr ? p->pNext : pPrev;
    if (pPrev == nullptr)
        pFirstCopy = p->pNext;
    else
        pPrev->pNext = p->pNext;
    delete p;
    pCurrent = pNewCurrent;
    wCurrentCopy = pNewCurrent ? pNewCurrent->wCopy : 0;
    return wCurrentCopy;
}

KFormCopy* KForm::FindCopy(uint16_t wCopy) const {
    if (wCopy == 0)
        return pCurrent;
    for (KFormCopy* p = pFirstCopy; p != nullptr; p = p->pNext) {
        if (p->wCopy == wCopy)
            return p;
    }
    return nullptr;
}

uint16_t KForm::SelectCopy(uint16_t wCopy) {
    KFormCopy* p = FindCopy(wCopy);
    if (p == nullptr)
        return 0;
    pCurrent = p;
    wCurrentCopy = p->wCopy;
    return wCurrentCopy;
}

int KForm::RenumberCopy(uint16_t wOld, uint16_t wNew) {
    KFormCopy* pCopy = FindCopy(wOld);
    if (!KCHECK(pCopy != nullptr))
        return 0;
    if (pCopy == pCurrent)
        wCurrentCopy = wNew;
    pCopy->wCopy = wNew;
    return 1;
}

uint16_t KForm::CountCopies() const {
    uint16_t n = 0;
    for (KFormCopy* p = pFirstCopy; p != nullptr; p = p->pNext)
        ++n;
    return n;
}

uint16_t KForm::GetFirstCopyNumber() const {
    return pFirstCopy ? pFirstCopy->wCopy : 0;
}

uint16_t KForm::GetNextCopyNumber(uint16_t wCopy) const {
    for (KFormCopy* p = pFirstCopy; p != nullptr; p = p->pNext) {
        if (p->wCopy == wCopy)
            return p->pNext ? p->pNext->wCopy : 0;
    }
    return 0;
}

uint16_t KForm::GetPrevCopyNumber(uint16_t wCopy) const {
    for (KFormCopy *pPrev = nullptr, *p = pFirstCopy; p != nullptr; pPrev = p, p = p->pNext) {
        if (p->wCopy == wCopy)
            return pPrev ? pPrev->wCopy : 0;
    }
    return 0;
}

KFormCopy* KForm::GetPrevCopy(const KFormCopy* pCopy) const {
    for (KFormCopy *pPrev = nullptr, *p = pFirstCopy; p != nullptr; pPrev = p, p = p->pNext) {
        if (p == pCopy)
            return pPrev;
    }
    return nullptr;
}

KFlagType* KForm::e(uint16_t wElem) const {
    if (!KCHECK(wElem < wMaxElems) || !KCHECK(pCurrent != nullptr))
        return nullptr;
    return pCurrent->pElem[wElem].value;
}

KString* KForm::GetString(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isString))
        return nullptr;
    return static_cast<KString*>(p);
}

KLong* KForm::GetLong(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isLong))
        return nullptr;
    return static_cast<KLong*>(p);
}

KReal* KForm::GetReal(uint16_t wElem) const {
    KFlagType* p = e(wElem);
    if (p == nullptr || !KCHECK(p->GetType() == KFlagType::isReal))
        return nullptr;
    return static_cast<KReal*>(p);
}
