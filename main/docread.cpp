// The client document reader (document.h).

#include <cstdint>
#include <cstring>
#include <new>

#include "kernel/kdatabase.h"
#include "kernel/kfile.h"
#include "kernel/kformcodes.h"
#include "kernel/kstored.h"
#include "main/document.h"

namespace {

constexpr uint16_t kEndWord = 0xFFFF;
constexpr uint8_t kMaxLogicalName = 15;
constexpr int32_t kLinkEntrySize = 23;
// A document may not make the reader build more than this many copies or
// elements: far beyond any return, it keeps a malformed file from exhausting
// memory.
constexpr uint32_t kMaxDocCopies = 16384;
constexpr uint32_t kMaxDocElements = 4u << 20;

// The copy and element budget of one document.
struct Budget {
    uint32_t copies = 0;
    uint32_t elements = 0;
    bool Take(uint16_t wElems) {
        elements += wElems;
        return ++copies <= kMaxDocCopies && elements <= kMaxDocElements;
    }
};

bool ReadName(KVios& s, char name[7]) {
    if (s.Read(name, 7) != 1)
        return false;
    name[6] = '\0';
    return true;
}

// The form of a name, or -1 when the table does not hold it.
int32_t FormOfName(const char* pszName) {
    return FormNameToId(pszName);
}

// The database's form wForm when it has one, else null (no report).
KForm* FormOf(KDatabase& db, int32_t wForm) {
    if (wForm < 0 || wForm >= db.GetMaxForms())
        return nullptr;
    return db.GetForm(static_cast<uint16_t>(wForm));
}

bool Skipped(KDatabase& db, int32_t wForm) {
    KForm* p = FormOf(db, wForm);
    return p != nullptr && p->IsSkippedOnLoad();
}

// The copy of this record that the stored copy wCopy goes into.
KFormCopy* CopyFor(KForm& form, bool bFirstOfRecord, bool bHadCopy, uint16_t wCopy,
                   uint16_t wLogical, Budget& budget) {
    if (bHadCopy && bFirstOfRecord) {
        // The form's copy (a single form's copy 1) takes the stored number and
        // keeps its logical form.
        KFormCopy* p = form.FindCopy(0);
        if (p != nullptr)
            form.RenumberCopy(p->GetCopyNumber(), wCopy);
        return p;
    }
    // A single form has no other copy to give.
    if (!form.IsMultipage() || !budget.Take(form.GetMaxElems()))
        return nullptr;
    const uint16_t wNew = form.AddCopy(wLogical);
    KFormCopy* p = wNew ? form.FindCopy(wNew) : nullptr;
    if (p != nullptr)
        form.RenumberCopy(wNew, wCopy);
    return p;
}

// The copies of one record, up to its closing word; the record ends at nEnd.
int ReadRecordCopies(KDocReadContext& c, KForm* pForm, int32_t nEnd, Budget& budget) {
    KVios& s = *c.pStream;
    uint16_t wCopy = 0;
    if (!s.ReadWord(&wCopy))
        return 0;
    if (wCopy == kEndWord)
        return 1;
    // Copies of a form the database does not define have nowhere to go.
    if (pForm == nullptr || !pForm->IsDefined())
        return 0;
    const bool bHadCopy = pForm->CountCopies() > 0;
    for (bool bFirst = true; wCopy != kEndWord; bFirst = false) {
        uint16_t wLogical = 0;
        if (c.header.wVersion >= 104) {
            uint8_t n = 0;
            char name[kMaxLogicalName + 1] = {};
            if (!s.ReadByte(&n) || n > kMaxLogicalName || (n > 0 && !s.Read(name, n)))
                return 0;
            const int32_t id = FormOfName(name);
            wLogical = (id < 0 || id > DOC_HIGHEST_LOGICAL_FORM) ? 0 : static_cast<uint16_t>(id);
        }
        KFormCopy* pCopy = CopyFor(*pForm, bFirst, bHadCopy, wCopy, wLogical, budget);
        if (pCopy == nullptr)
            return 0;
        for (;;) {
            uint16_t wElem = 0;
            if (!s.ReadWord(&wElem))
                return 0;
            if (wElem == kEndWord)
                break;
            if (wElem >= pCopy->GetMaxElems())
                return 0;
            s >> *pCopy->e(wElem);
            if (!s.good() || s.eof() || s.Tell() > nEnd)
                return 0;
        }
        if (!s.ReadWord(&wCopy) || s.Tell() > nEnd)
            return 0;
    }
    return 1;
}

// The sections after the header; the file is nSize bytes long.
int ReadSections(KDocReadContext& c, int32_t nSize) {
    KVios& s = *c.pStream;
    uint16_t wSections = 0;
    if (!s.ReadWord(&wSections))
        return 0;
    bool bLinksRead = false;
    for (uint32_t i = 0; i < wSections; ++i) {
        const int32_t start = s.Tell();
        uint8_t kind = 0;
        uint32_t length = 0;
        if (!s.ReadByte(&kind) || !s.ReadLong(&length))
            return 0;
        if (length < 5 || length > static_cast<uint32_t>(nSize - start))
            return 0;
        const int32_t end = start + static_cast<int32_t>(length);
        if (kind == DOC_SECTION_FORMS) {
            // One form record section, and the database it fills.
            if (c.pDatabase)
                return 0;
            c.pDatabase = c.CreateDatabase();
            if (!c.pDatabase || !ReadFormRecords(c, end))
                return 0;
        } else if (kind == DOC_SECTION_LINKS) {
            // The link table needs the database of the form records before it.
            if (!c.pDatabase || bLinksRead || !ReadLinkTable(c, end))
                return 0;
            bLinksRead = true;
        } else {
            s.Seek(end, 0);
        }
        if (!s.good() || s.Tell() != end)
            return 0;
    }
    return 1;
}

}  // namespace

KDocReadContext::KDocReadContext() {
    CreateDatabase = [this]() -> std::unique_ptr<KDatabase> {
        std::unique_ptr<KDatabase> p(new (std::nothrow) KDatabase());
        if (p && !p->Load(frmsDbPath.c_str()))
            p.reset();
        return p;
    };
}

KDocReadContext::~KDocReadContext() = default;

void KDocReadContext::Free() {
    pDatabase.reset();
    links.clear();
}

int ReadDocHeader(KDocReadContext& context) {
    return context.pStream != nullptr && ReadDocHeader(*context.pStream, &context.header);
}

int ReadFormRecords(KDocReadContext& c, int32_t nEnd) {
    KVios& s = *c.pStream;
    KDatabase& db = *c.pDatabase;
    Budget budget;
    for (;;) {
        char name[7];
        uint32_t length = 0;
        if (!ReadName(s, name))
            return 0;
        if (name[0] == '\0')
            return 1;
        if (!s.ReadLong(&length))
            return 0;
        const int32_t start = s.Tell();
        if (length > static_cast<uint32_t>(nEnd - start))
            return 0;
        const int32_t end = start + static_cast<int32_t>(length);
        const int32_t wForm = FormOfName(name);
        if (wForm < 0 || wForm > DOC_HIGHEST_READ_FORM || Skipped(db, wForm)) {
            s.Seek(end, 0);
            if (!s.good())
                return 0;
            continue;
        }
        if (!ReadRecordCopies(c, FormOf(db, wForm), end, budget) || s.Tell() != end)
            return 0;
    }
}

int ReadLinkTable(KDocReadContext& c, int32_t nEnd) {
    KVios& s = *c.pStream;
    KDatabase& db = *c.pDatabase;
    uint16_t wCount = 0;
    if (!s.ReadWord(&wCount))
        return 0;
    if (int32_t{wCount} * kLinkEntrySize > nEnd - s.Tell())
        return 0;
    c.links.reserve(wCount);
    for (uint32_t i = 0; i < wCount; ++i) {
        char parent[7], child[7];
        KDocLink l;
        if (!ReadName(s, parent) || !s.ReadWord(&l.wParentCopy) || !s.ReadWord(&l.wParentOffset) ||
            !s.ReadByte(&l.bPerson) || !ReadName(s, child) || !s.ReadWord(&l.wChildCopy) ||
            !s.ReadWord(&l.wChildOffset)) {
            return 0;
        }
        // An entry naming a form the table does not hold, or a form that is
        // skipped on load, is dropped.
        const int32_t p = FormOfName(parent), k = FormOfName(child);
        if (p < 0 || k < 0 || Skipped(db, p) || Skipped(db, k))
            continue;
        l.wParentForm = static_cast<uint16_t>(p);
        l.wChildForm = static_cast<uint16_t>(k);
        c.links.push_back(l);
    }
    return s.good();
}

int ReadDocument(KDocReadContext& context, const char* pszPath) {
    context.Free();
    KFile file;
    if (pszPath == nullptr || !file.Open(pszPath, KVios::in))
        return 0;
    file.Seek(0, 2);
    // Documents address their sections with 32-bit offsets: a larger file is not one of them.
    const int64_t length = file.Tell();
    const int32_t size = length <= INT32_MAX ? static_cast<int32_t>(length) : -1;
    file.Seek(0, 0);
    context.pStream = &file;
    int ok = file.good() && size >= 0 && ReadDocMagic(file) && ReadDocHeader(context);
    // A return put into a batch or sent is not read.
    const KDocHeader& h = context.header;
    if (ok && (h.bFederalStatus == 2 || h.bFederalStatus == 3 || h.bQuebecStatus == 2 ||
               h.bQuebecStatus == 3)) {
        ok = 0;
    }
    ok = ok && ReadSections(context, size);
    context.pStream = nullptr;
    file.Close();
    if (!ok)
        context.Free();
    return ok;
}
