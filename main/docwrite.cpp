// The client document writer (document.h).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/kdatabase.h"
#include "kernel/kfile.h"
#include "kernel/kformcodes.h"
#include "kernel/kreplacefile.h"
#include "kernel/kstored.h"
#include "main/document.h"

namespace {

constexpr uint16_t kEndWord = 0xFFFF;

void PutWord(KVios& s, uint16_t w) {
    s.WriteWord(&w);
}
void PutByte(KVios& s, uint8_t b) {
    s.WriteByte(&b);
}

// A form name in its 7-byte field.
void PutName(KVios& s, const char* pszName) {
    char field[7] = {};
    std::strncpy(field, pszName, 6);
    s.Write(field, sizeof field);
}

// Writes a u32 length at nAt: the bytes from nFrom to the current end.
void PatchLength(KVios& s, int32_t nAt, int32_t nFrom) {
    const int32_t end = s.Tell();
    const uint32_t length = static_cast<uint32_t>(end - nFrom);
    s.Seek(nAt, 0);
    s.WriteLong(&length);
    s.Seek(end, 0);
}

int WriteCopy(KVios& s, const KFormCopy& copy, bool bLogicalNames) {
    PutWord(s, copy.GetCopyNumber());
    if (bLogicalNames) {
        const char* pszLogical =
            copy.GetLogicalForm() ? FormIdToName(copy.GetLogicalForm()) : nullptr;
        const size_t n = pszLogical ? std::strlen(pszLogical) : 0;
        PutByte(s, static_cast<uint8_t>(n));
        if (n > 0)
            s.Write(pszLogical, static_cast<int>(n));
    }
    for (uint16_t i = 0; i < copy.GetMaxElems(); ++i) {
        const KFlagType* e = copy.e(i);
        if (e == nullptr || e->IsEmpty(true))
            continue;
        PutWord(s, i);
        s << *e;
        if (s.bad())
            return 0;
    }
    PutWord(s, kEndWord);
    return !s.bad();
}

// Writes the sections of the document (count, kind 0, kind 1) after the header.
int WriteSections(KDocWriteContext& c) {
    KVios& s = *c.pStream;
    PutWord(s, 2);
    const uint8_t kinds[2] = {DOC_SECTION_FORMS, DOC_SECTION_LINKS};
    for (uint8_t kind : kinds) {
        const int32_t start = s.Tell();
        const uint32_t zero = 0;
        PutByte(s, kind);
        s.WriteLong(&zero);
        if (s.bad())
            return 0;
        if (!(kind == DOC_SECTION_FORMS ? WriteFormRecords(c) : WriteLinkTable(c)))
            return 0;
        PatchLength(s, start + 1, start);
        if (s.bad())
            return 0;
    }
    return 1;
}

}  // namespace

int WriteDocHeader(KDocWriteContext& context) {
    return context.pStream && context.pHeader &&
           WriteDocHeader(*context.pStream, *context.pHeader, false);
}

int WriteFormRecords(KDocWriteContext& context) {
    KVios& s = *context.pStream;
    const KDatabase& db = *context.pDatabase;
    const bool bLogicalNames = context.pHeader->wVersion >= 104;
    for (uint32_t wForm = 0; wForm < db.GetMaxForms(); ++wForm) {
        const char* pszName = FormIdToName(wForm);
        const KForm* pForm = db.GetForm(static_cast<uint16_t>(wForm));
        if (pszName == nullptr || pForm == nullptr || pForm->IsAppForm())
            continue;
        PutName(s, pszName);
        const int32_t at = s.Tell();
        const uint32_t zero = 0;
        s.WriteLong(&zero);
        for (const KFormCopy* p = pForm->GetFirstCopy(); p != nullptr; p = p->GetNext()) {
            if (!WriteCopy(s, *p, bLogicalNames))
                return 0;
        }
        PutWord(s, kEndWord);
        PatchLength(s, at, at + 4);
        if (s.bad())
            return 0;
    }
    const char endMark[7] = {};
    s.Write(endMark, sizeof endMark);
    return !s.bad();
}

int WriteLinkTable(KDocWriteContext& context) {
    KVios& s = *context.pStream;
    const KDatabase& db = *context.pDatabase;
    const int32_t at = s.Tell();
    uint32_t count = 0;
    PutWord(s, 0);
    for (uint32_t wForm = 0; wForm < db.GetMaxForms(); ++wForm) {
        const KForm* pForm = db.GetForm(static_cast<uint16_t>(wForm));
        for (const KFormCopy* p = pForm->GetFirstCopy(); p != nullptr; p = p->GetNext()) {
            const XRelationNode* pNode = p->GetRelationNode();
            if (pNode == nullptr)
                continue;
            for (XRelationNode* pJump = pNode->GetFirstChild(); pJump;
                 pJump = pNode->GetNextChild(pJump)) {
                const KJumpInfoEx& j = pJump->GetKey();
                const char* pszParent = FormIdToName(j.wForm);
                if (pszParent == nullptr)
                    continue;
                for (XRelationNode* pChild = pJump->GetFirstChild(); pChild;
                     pChild = pJump->GetNextChild(pChild)) {
                    const KJumpInfoEx& k = pChild->GetKey();
                    const char* pszChild = FormIdToName(k.wForm);
                    if (pszChild == nullptr)
                        continue;
                    // The count is a 16-bit word: a larger table cannot be stored.
                    if (++count > 0xFFFF)
                        return 0;
                    PutName(s, pszParent);
                    PutWord(s, j.wCopy);
                    PutWord(s, j.wOffset);
                    PutByte(s, static_cast<uint8_t>(k.wPerson));
                    PutName(s, pszChild);
                    PutWord(s, k.wCopy);
                    PutWord(s, k.wOffset);
                }
            }
        }
    }
    const int32_t end = s.Tell();
    s.Seek(at, 0);
    PutWord(s, static_cast<uint16_t>(count));
    s.Seek(end, 0);
    return !s.bad();
}

int WriteDocument(const KDatabase& database, const char* pszPath, const KDocHeader& header) {
    if (pszPath == nullptr)
        return 0;
    // The document is written beside its target under a new name and renamed over it only
    // when whole.
    return KReplaceFile(pszPath, [&](FILE* f) {
        // Made in memory, then written at once: the writer goes back to fill in every length,
        // and on the file each of those seeks would flush (a write and two seeks a form).
        char* bytes = nullptr;
        size_t size = 0;
        FILE* memory = open_memstream(&bytes, &size);
        if (memory == nullptr)
            return false;
        bool ok;
        {
            KFile file(memory, 0);
            KDocWriteContext c{&file, &header, &database};
            ok = WriteDocMagic(file) && WriteDocHeader(c) && WriteSections(c);
            file.Flush();
            ok = ok && file.good();
        }
        // The size is the position at the close: the writer ends at the document's end.
        std::fclose(memory);
        ok = ok && std::fwrite(bytes, 1, size, f) == size;
        std::free(bytes);
        return ok;
    });
}
