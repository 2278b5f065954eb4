#include "kernel/kform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "kernel/kassert.h"
#include "kernel/relation.h"

namespace {

static_assert(std::max({alignof(KFlagType), alignof(KString), alignof(KReal), alignof(KLong)}) <=
                  __STDCPP_DEFAULT_NEW_ALIGNMENT__ &&
              kSlotSize % alignof(KString) == 0 && kSlotSize % alignof(KFlagType*) == 0);

// The element blocks of copies that went, kept for the next copies of this thread: a program
// that reads document after document (a batch) makes and frees the same few blocks for each,
// which would otherwise each be a large allocation and its release.
class BlockCache {
public:
    ~BlockCache() {
        gone_ = true;
        for (size_t i = 0; i < count_; ++i)
            delete[] kept_[i].bytes;
    }

    // A block of at least need bytes: a kept one (the smallest that is large enough) or a new
    // one. Its size in size.
    static std::byte* Take(size_t need, size_t& size) {
        if (!gone_) {
            BlockCache& cache = Mine();
            size_t best = cache.count_;
            // The copies of one form all need the same size: a block of just that size ends
            // the search.
            for (size_t i = cache.count_; i-- > 0;) {
                if (cache.kept_[i].size >= need &&
                    (best == cache.count_ || cache.kept_[i].size < cache.kept_[best].size)) {
                    best = i;
                    if (cache.kept_[i].size == need)
                        break;
                }
            }
            if (best < cache.count_) {
                std::byte* bytes = cache.kept_[best].bytes;
                size = cache.kept_[best].size;
                cache.bytes_ -= size;
                cache.kept_[best] = cache.kept_[--cache.count_];
                return bytes;
            }
        }
        size = need;
        return new std::byte[need];
    }

    // Keeps the block for a later copy, or frees it when enough are kept (the smallest kept one
    // makes room for a larger block).
    static void Give(std::byte* bytes, size_t size) {
        if (gone_ || size > kLargest) {
            delete[] bytes;
            return;
        }
        BlockCache& cache = Mine();
        if (cache.bytes_ + size > kKeptBytes) {
            delete[] bytes;
            return;
        }
        if (cache.count_ < kKept) {
            cache.kept_[cache.count_++] = {bytes, size};
            cache.bytes_ += size;
            return;
        }
        size_t smallest = 0;
        for (size_t i = 1; i < kKept; ++i) {
            if (cache.kept_[i].size < cache.kept_[smallest].size)
                smallest = i;
        }
        if (cache.kept_[smallest].size < size) {
            std::swap(bytes, cache.kept_[smallest].bytes);
            cache.bytes_ += size - cache.kept_[smallest].size;
            cache.kept_[smallest].size = size;
        }
        delete[] bytes;
    }

private:
    struct Kept {
        std::byte* bytes;
        size_t size;
    };
    // A document's forms at once, a multipage form's many copies among them (a return's
    // slips), and no block beyond the largest form's; not more than kKeptBytes in all.
    static constexpr size_t kKept = 64;
    static constexpr size_t kLargest = 64u << 10;
    static constexpr size_t kKeptBytes = 2u << 20;

    static BlockCache& Mine() {
        thread_local BlockCache cache;
        return cache;
    }

    Kept kept_[kKept] = {};
    size_t count_ = 0;
    size_t bytes_ = 0;  // in the kept blocks
    // Set once the thread's cache is destroyed: copies freed after it (at the end of the
    // program) free their blocks.
    static thread_local bool gone_;
};

thread_local bool BlockCache::gone_ = false;

}  // namespace

inline std::byte* KFormCopy::SlotRoom(uint16_t wElem) const {
    return &pElem[wElem * kSlotSize];
}

inline KFlagType* KFormCopy::Slot(uint16_t wElem) const {
    return std::launder(reinterpret_cast<KFlagType*>(SlotRoom(wElem)));
}

inline uint16_t* KFormCopy::Strings() const {
    return reinterpret_cast<uint16_t*>(&pElem[wMaxElems * kSlotSize]);
}

inline uint8_t* KFormCopy::Types() const {
    return types_;
}

inline uint8_t* KFormCopy::MadeBits() const {
    return Types() + wMaxElems;
}

// A copy's block holds wMaxElems slots, then the numbers of the strings made (in the order they
// were made), then one type byte per element, then one bit per element that is set once the
// element is made in its slot. An element is made in its slot from its type byte when it is
// first asked for: a copy of a form of a thousand elements of which a document stores a few
// costs the block and the clearing of its bits, not a thousand constructions, and an element
// asked for reads as one made with the copy. Only strings hold anything to free: the other
// forms end with their room.
KFormCopy::KFormCopy(const uint8_t* pTypes, uint16_t n, uint16_t form, uint16_t logicalForm,
                     uint16_t copy, KFormCopy* next)
    : wMaxElems(n), wCopy(copy), pNext(next), wForm(form), wLogicalForm(logicalForm) {
    if (n == 0)
        return;
    pElem = BlockCache::Take(n * (kSlotSize + sizeof(uint16_t) + 1) + (n + 7) / 8, blockSize_);
    types_ = reinterpret_cast<uint8_t*>(&pElem[n * (kSlotSize + sizeof(uint16_t))]);
    std::memset(MadeBits(), 0, (n + 7) / 8);
    uint8_t* types = Types();
    if (pTypes != nullptr)
        std::memcpy(types, pTypes, n);
    else
        std::memset(types, KFlagType::isUndefined, n);
}

KFormCopy::KFormCopy(KFormCopy* next) : wCopy(0xFFFF), pNext(next), wForm(0xFFFF) {}

KFormCopy::~KFormCopy() {
    delete pRelationNode;
    if (pElem == nullptr)  // a copy of no elements has no block
        return;
    const uint16_t* strings = Strings();
    for (uint16_t i = 0; i < stringsMade_; ++i)
        Slot(strings[i])->~KFlagType();
    BlockCache::Give(pElem, blockSize_);
}

KFlagType* KFormCopy::Element(uint16_t wElem) const {
    uint8_t& bits = MadeBits()[wElem >> 3];
    const uint8_t bit = static_cast<uint8_t>(1u << (wElem & 7));
    if (bits & bit)
        return Slot(wElem);
    bits |= bit;
    std::byte* room = SlotRoom(wElem);
    // An unknown type byte makes an undefined value.
    switch (Types()[wElem]) {
        case KFlagType::isString:
            Strings()[stringsMade_++] = wElem;
            return new (room) KString();
        case KFlagType::isReal:
            return new (room) KReal();
        case KFlagType::isLong:
            return new (room) KLong();
        default:
            return new (room) KFlagType();
    }
}

KFlagType* KFormCopy::Make(uint16_t wElem) const {
    if (!KCHECK(wElem < wMaxElems))
        return nullptr;
    return Element(wElem);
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
    // The lowest number no copy uses: among n copies one of 1..n+1 is free. The numbers of a
    // few copies are marked on the stack.
    const size_t n = CountCopies() + 2u;
    constexpr size_t kOnStack = 256;
    uint64_t marks[kOnStack / 64] = {};
    std::vector<bool> many(n > kOnStack ? n : 0, false);
    auto mark = [&](size_t w) {
        if (n > kOnStack)
            many[w] = true;
        else
            marks[w / 64] |= uint64_t{1} << (w % 64);
    };
    auto used = [&](size_t w) {
        return n > kOnStack ? many[w] : (marks[w / 64] >> (w % 64) & 1) != 0;
    };
    for (KFormCopy* p = pFirstCopy; p != nullptr; p = p->pNext) {
        if (p->wCopy < n)
            mark(p->wCopy);
    }
    for (uint16_t w = 1; w < n; ++w) {
        if (!used(w))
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

KFormCopy* KForm::AppendCopy(KFormCopy* pLast, uint16_t wCopy, uint16_t wLogicalForm) {
    if (!KCHECK(IsMultipageForm()) ||
        !KCHECK(pLast == nullptr ? pFirstCopy == nullptr : pLast->pNext == nullptr))
        return nullptr;
    KFormCopy* pNew =
        new (std::nothrow) KFormCopy(GetTypes(), wMaxElems, wForm, wLogicalForm, wCopy, nullptr);
    if (pNew == nullptr)
        return nullptr;
    (pLast == nullptr ? pFirstCopy : pLast->pNext) = pNew;
    if (wCurrentCopy == 0) {  // as AddCopy
        pCurrent = pNew;
        wCurrentCopy = wCopy;
    }
    return pNew;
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
    return pCurrent->Element(wElem);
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
