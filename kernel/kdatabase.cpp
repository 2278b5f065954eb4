#include "kernel/kdatabase.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "kernel/kassert.h"
#include "kernel/kfile.h"
#include "kernel/kformcodes.h"
#include "kernel/kreport.h"

namespace {

// Fatal message ids of the forms database.
constexpr uint16_t kMsgWrongType = 14;
constexpr uint16_t kMsgBadIndex = 15;

// The application-form table: one KForm per application form for the whole
// program run.
std::vector<std::shared_ptr<KForm>>& AppForms() {
    static std::vector<std::shared_ptr<KForm>> table;
    return table;
}

const char* TypeName(uint8_t type) {
    static const char* const kNames[] = {"Undefined", "String", "Real", "Long"};
    return type < 4 ? kNames[type] : "Undefined";
}

// The form's name for messages: its form-code name, else its number.
std::string FormLabel(uint16_t wForm) {
    const char* pszName = FormIdToName(wForm);
    return pszName ? std::string(pszName) : std::to_string(wForm);
}

struct FormRecord {
    uint16_t wForm = 0;
    uint8_t attr[4] = {0, 0, 0, 0};
    std::vector<uint8_t> types;
};

// Reads and checks the records of a frms.db stream; false on any short read,
// a form number above the highest, a form given twice, more than 1024
// elements or a type byte above 3.
bool ReadFormRecords(KVios& in, uint16_t wRecords, uint16_t wHighest,
                     std::vector<FormRecord>* pOut) {
    std::vector<bool> seen(size_t{wHighest} + 1, false);
    pOut->reserve(wRecords);
    for (uint32_t i = 0; i < wRecords; ++i) {
        FormRecord rec;
        uint8_t skipped[9];
        uint16_t n = 0;
        if (!in.ReadWord(&rec.wForm) || !in.Read(skipped, 9) || !in.Read(rec.attr, 4) ||
            !in.ReadWord(&n)) {
            return false;
        }
        if (rec.wForm > wHighest || seen[rec.wForm] || n > MAX_ELEMENTS_PER_FORM)
            return false;
        seen[rec.wForm] = true;
        rec.types.resize(n);
        if (n > 0 && !in.Read(rec.types.data(), n))
            return false;
        for (uint8_t t : rec.types) {
            if (t > KFlagType::isLong)
                return false;
        }
        pOut->push_back(std::move(rec));
    }
    return true;
}

}  // namespace

KForm* FindAppForm(uint16_t wForm) {
    for (const auto& p : AppForms()) {
        if (p->GetFormNumber() == wForm)
            return p.get();
    }
    return nullptr;
}

bool AppFormTableExists() {
    return !AppForms().empty();
}

void ResetAppForms() {
    AppForms().clear();
}

KDatabase::~KDatabase() {
    Clear();
}

void KDatabase::Clear() {
    pForms.clear();
}

int KDatabase::Load(const char* pszPath) {
    Clear();
    KTextFile in;
    if (pszPath == nullptr || !in.Open(pszPath, KVios::in))
        return 0;
    char magic[6];
    uint8_t skipped[26];
    uint16_t wRecords = 0, wHighest = 0;
    if (!in.Read(magic, 6) || std::memcmp(magic, "QZMDBD", 6) != 0)
        return 0;
    if (!in.Read(skipped, 26) || !in.ReadWord(&wRecords) || !in.ReadWord(&wHighest))
        return 0;
    // highest + 1 entries must fit the 16-bit form count.
    if (wHighest == 0xFFFF)
        return 0;
    std::vector<FormRecord> records;
    if (!ReadFormRecords(in, wRecords, wHighest, &records))
        return 0;

    // The table is built by the load that finds it empty; a failed load takes
    // back what it added.
    auto& table = AppForms();
    const bool bBuildTable = table.empty();
    auto fail = [&]() {
        Clear();
        if (bBuildTable)
            table.clear();
        return 0;
    };
    pForms.assign(size_t{wHighest} + 1, nullptr);
    for (auto& p : pForms) {
        p = std::shared_ptr<KForm>(new (std::nothrow) KForm());
        if (p == nullptr)
            return fail();
    }
    for (const FormRecord& rec : records) {
        const uint8_t* types = rec.types.empty() ? nullptr : rec.types.data();
        const uint16_t n = static_cast<uint16_t>(rec.types.size());
        if (rec.attr[2] == 0) {
            if (!pForms[rec.wForm]->Init(rec.wForm, rec.attr[0], rec.attr[1], 0, rec.attr[3], types,
                                         n)) {
                return fail();
            }
            continue;
        }
        std::shared_ptr<KForm> pAppForm;
        if (bBuildTable) {
            pAppForm = std::shared_ptr<KForm>(new (std::nothrow) KForm());
            if (!pAppForm || !pAppForm->Init(rec.wForm, rec.attr[0], rec.attr[1], rec.attr[2],
                                             rec.attr[3], types, n)) {
                return fail();
            }
            table.push_back(pAppForm);
        } else {
            for (const auto& p : table) {
                if (p->GetFormNumber() == rec.wForm)
                    pAppForm = p;
            }
        }
        // A file that names an application form the table does not hold is
        // not this run's forms database.
        if (pAppForm == nullptr)
            return fail();
        pForms[rec.wForm] = pAppForm;
    }
    return 1;
}

KForm* KDatabase::GetForm(uint16_t wForm) const {
    if (wForm >= GetMaxForms()) {
        ReportBadIndex("wForm < wMaxForms", wForm, __FILE__, __LINE__);
        return nullptr;
    }
    return pForms[wForm].get();
}

uint16_t KDatabase::AddCopy(uint16_t wForm) {
    return AddCopyFor(wForm, 0);
}

uint16_t KDatabase::AddCopyFor(uint16_t wForm, uint16_t wLogicalForm) {
    KForm* p = GetForm(wForm);
    return p ? p->AddCopy(wLogicalForm) : 0;
}

uint16_t KDatabase::RemoveCopy(uint16_t wForm, uint16_t wCopy) {
    KForm* p = GetForm(wForm);
    return p ? p->RemoveCopy(wCopy) : 0;
}

uint16_t KDatabase::CountCopies(uint16_t wForm) const {
    KForm* p = GetForm(wForm);
    return p ? p->CountCopies() : 0;
}

uint16_t KDatabase::GetFirstCopyNumber(uint16_t wForm) const {
    return wForm < GetMaxForms() ? pForms[wForm]->GetFirstCopyNumber() : 0;
}

uint16_t KDatabase::GetNextCopyNumber(uint16_t wForm, uint16_t wCopy) const {
    return wForm < GetMaxForms() ? pForms[wForm]->GetNextCopyNumber(wCopy) : 0;
}

uint16_t KDatabase::GetPrevCopyNumber(uint16_t wForm, uint16_t wCopy) const {
    return wForm < GetMaxForms() ? pForms[wForm]->GetPrevCopyNumber(wCopy) : 0;
}

KFormCopy* KDatabase::FindCopy(uint16_t wForm, uint16_t wCopy) const {
    return wForm < GetMaxForms() ? pForms[wForm]->FindCopy(wCopy) : nullptr;
}

uint16_t KDatabase::GetCurrentCopy(uint16_t wForm) const {
    return wForm < GetMaxForms() ? pForms[wForm]->GetCurrentCopy() : 0;
}

uint16_t KDatabase::SelectCopy(uint16_t wForm, uint16_t wCopy) {
    return wForm < GetMaxForms() ? pForms[wForm]->SelectCopy(wCopy) : 0;
}

KFlagType* KDatabase::GetElement(uint16_t wForm, uint16_t wElem, uint16_t wCopy) const {
    KForm* pForm = GetForm(wForm);
    if (pForm == nullptr)
        return nullptr;
    if (wElem >= pForm->GetMaxElems()) {
        ReportBadIndex("wElem < pForms[wForm].wMaxElems", wForm, __FILE__, __LINE__);
        return nullptr;
    }
    if (wCopy == 0 || wCopy == pForm->GetCurrentCopy()) {
        KFormCopy* pCurrent = pForm->FindCopy(0);
        if (pCurrent == nullptr) {
            ReportBadIndex("pForms[wForm].pElem != NULL", wForm, __FILE__, __LINE__);
            return nullptr;
        }
        return pCurrent->e(wElem);
    }
    KFormCopy* pCopy = pForm->FindCopy(wCopy);
    if (pCopy == nullptr) {
        ReportBadIndex("pCopy != NULL", wForm, __FILE__, __LINE__);
        return nullptr;
    }
    return pCopy->e(wElem);
}

KFlagType* KDatabase::GetElementAt(uint16_t wForm, uint32_t packed) const {
    return GetElement(wForm, static_cast<uint16_t>(packed >> 16), static_cast<uint16_t>(packed));
}

KString* KDatabase::GetStringElement(uint16_t wForm, uint32_t packed) const {
    if (!CheckType(KFlagType::isString, wForm, static_cast<uint16_t>(packed >> 16),
                   static_cast<uint16_t>(packed))) {
        return nullptr;
    }
    return static_cast<KString*>(GetElementAt(wForm, packed));
}

KLong* KDatabase::GetLongElement(uint16_t wForm, uint32_t packed) const {
    if (!CheckType(KFlagType::isLong, wForm, static_cast<uint16_t>(packed >> 16),
                   static_cast<uint16_t>(packed))) {
        return nullptr;
    }
    return static_cast<KLong*>(GetElementAt(wForm, packed));
}

KReal* KDatabase::GetRealElement(uint16_t wForm, uint32_t packed) const {
    if (!CheckType(KFlagType::isReal, wForm, static_cast<uint16_t>(packed >> 16),
                   static_cast<uint16_t>(packed))) {
        return nullptr;
    }
    return static_cast<KReal*>(GetElementAt(wForm, packed));
}

KFlagType* KDatabase::GetElement(const KJumpInfo& j) const {
    return GetElement(j.wForm, j.wOffset, j.wCopy);
}

KString* KDatabase::GetStringElement(const KJumpInfo& j) const {
    return GetStringElement(j.wForm, (uint32_t{j.wOffset} << 16) | j.wCopy);
}

KLong* KDatabase::GetLongElement(const KJumpInfo& j) const {
    return GetLongElement(j.wForm, (uint32_t{j.wOffset} << 16) | j.wCopy);
}

KReal* KDatabase::GetRealElement(const KJumpInfo& j) const {
    return GetRealElement(j.wForm, (uint32_t{j.wOffset} << 16) | j.wCopy);
}

int KDatabase::CheckType(uint8_t expected, uint16_t wForm, uint16_t wElem, uint16_t wCopy) const {
    const KFlagType* p = GetElement(wForm, wElem, wCopy);
    if (p == nullptr)
        return 0;
    if (p->GetType() == expected)
        return 1;
    if (IsTessaro())
        return 0;
    KDebugBreak();
    KReportFatal(kMsgWrongType,
                 {FormLabel(wForm), wElem, wCopy, TypeName(expected), TypeName(p->GetType())});
}

void KDatabase::ReportBadIndex(const char* pszText, uint16_t wForm, const char* pszFile,
                               int nLine) const {
    if (IsTessaro())
        return;
    KDebugBreak();
    KReportFatal(kMsgBadIndex, {pszText, FormLabel(wForm), wForm, pszFile, nLine});
}

XRelationNode* KDatabase::FindLinked(const KJumpInfoEx& pattern, uint16_t wForm, uint16_t wCopy,
                                     uint16_t wOffset) const {
    return FindNextLinked(nullptr, pattern, wForm, wCopy, wOffset);
}

XRelationNode* KDatabase::FindNextLinked(const XRelationNode* pAfter, const KJumpInfoEx& pattern,
                                         uint16_t wForm, uint16_t wCopy, uint16_t wOffset) const {
    KForm* pForm = wForm < GetMaxForms() ? pForms[wForm].get() : nullptr;
    if (!KCHECK(pForm != nullptr))
        return nullptr;
    KFormCopy* pCopy = pForm->FindCopy(wCopy);
    if (!KCHECK(pCopy != nullptr))
        return nullptr;
    XRelationNode* pNode = pCopy->GetRelationNode();
    if (pNode == nullptr)
        return nullptr;
    // The jump node of that element.
    XRelationNode* pJump = pNode->GetFirstChild();
    while (pJump != nullptr && pJump->GetKey().wOffset != wOffset)
        pJump = pNode->GetNextChild(pJump);
    if (pJump == nullptr)
        return nullptr;
    return pAfter ? pJump->GetNextChildMatching(pAfter, pattern)
                  : pJump->GetFirstChildMatching(pattern);
}

XRelationNode* KDatabase::FindParent(const KJumpInfoEx& pattern, uint16_t wForm,
                                     uint16_t wCopy) const {
    return FindNextParent(nullptr, pattern, wForm, wCopy);
}

XRelationNode* KDatabase::FindNextParent(const XRelationNode* pAfter, const KJumpInfoEx& pattern,
                                         uint16_t wForm, uint16_t wCopy) const {
    KFormCopy* pCopy = FindCopy(wForm, wCopy);
    XRelationNode* pNode = pCopy ? pCopy->GetRelationNode() : nullptr;
    if (pNode == nullptr)
        return nullptr;
    return pAfter ? NextMatchingParent(pNode, pAfter, pattern)
                  : FirstMatchingParent(pNode, pattern);
}

XRelationNode* KDatabase::FirstMatchingParent(const XRelationNode* pNode,
                                              const KJumpInfoEx& pattern) {
    return pNode ? pNode->GetFirstParentMatching(pattern) : nullptr;
}

XRelationNode* KDatabase::NextMatchingParent(const XRelationNode* pNode,
                                             const XRelationNode* pAfter,
                                             const KJumpInfoEx& pattern) {
    return pNode ? pNode->GetNextParentMatching(pAfter, pattern) : nullptr;
}

int KDatabase::DumpRelations(FILE* pFile) const {
    int ok = 1;
    for (const auto& pForm : pForms) {
        for (KFormCopy* pCopy = pForm->GetFirstCopy(); pCopy != nullptr; pCopy = pCopy->GetNext()) {
            XRelationNode* pNode = pCopy->GetRelationNode();
            if (pNode != nullptr && pNode->GetNumberOfChildren() > 0 && !pNode->Dump(0, pFile))
                ok = 0;
        }
    }
    return ok;
}
