// KDatabase: the in-memory forms database of one person's return, an array of
// forms (kform.h) indexed by form number.
//
// The shape of every form comes from the forms database file frms.db:
//   0   6 bytes  "QZMDBD"
//   6  26 bytes  not interpreted
//  32  u16       number of form records
//  34  u16       highest form number (the array holds highest + 1 entries)
//  36  records, in any order: u16 form number, 9 bytes not interpreted,
//      4 attribute bytes (kind, multipage, application form, skip on load),
//      u16 n (at most 1024), n element type bytes (0 to 3)
// The file is outside input: Load checks every count, number and length
// against what is there, and a malformed file leaves an empty database.
//
// Application forms (attribute byte 3 set) exist once per program run: the
// first Load that meets them builds the application-form table, and every
// database shares the table's one KForm object for each of them (its copies,
// elements and current copy).  Destroying a database leaves them alone.
//
// Index and type checks of the element access end the e-filing program with
// fatal message 15 (a bad index: the check's text, the form's name, its
// number, the source file and line) or 14 (a wrong type: the form's name, the
// element, the copy, the expected and the actual type name); the roll-forward
// program carries no checks and gets null.

#ifndef KERNEL_KDATABASE_H
#define KERNEL_KDATABASE_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "kernel/kform.h"
#include "kernel/relation.h"

// Limits of the file format.
constexpr uint16_t MAX_ELEMENTS_PER_FORM = 1024;

class KDatabase {
public:
    KDatabase() = default;
    ~KDatabase();
    KDatabase(const KDatabase&) = delete;
    KDatabase& operator=(const KDatabase&) = delete;

    // Reads frms.db at pszPath.  1 on success; 0 for a file that cannot be
    // opened, a wrong magic, a malformed or inconsistent file or no memory,
    // and the database is then empty.  A database loaded before is emptied
    // first.
    int Load(const char* pszPath);

    uint16_t GetMaxForms() const { return static_cast<uint16_t>(pForms.size()); }

    // The form, or null for a number not below GetMaxForms (a failed check).
    KForm* GetForm(uint16_t wForm) const;
    // The KForm operations on the form wForm; each first checks wForm.
    uint16_t AddCopy(uint16_t wForm);
    uint16_t AddCopyFor(uint16_t wForm, uint16_t wLogicalForm);
    uint16_t RemoveCopy(uint16_t wForm, uint16_t wCopy);
    uint16_t CountCopies(uint16_t wForm) const;
    // The same without a report: a number out of range gives 0 or null.
    uint16_t GetFirstCopyNumber(uint16_t wForm) const;
    uint16_t GetNextCopyNumber(uint16_t wForm, uint16_t wCopy) const;
    uint16_t GetPrevCopyNumber(uint16_t wForm, uint16_t wCopy) const;
    KFormCopy* FindCopy(uint16_t wForm, uint16_t wCopy) const;
    uint16_t GetCurrentCopy(uint16_t wForm) const;
    uint16_t SelectCopy(uint16_t wForm, uint16_t wCopy);

    // Element wElem of copy wCopy of form wForm; copy 0 (or the current
    // copy's number) is the current copy.  Null after a failed check.
    KFlagType* GetElement(uint16_t wForm, uint16_t wElem, uint16_t wCopy) const;
    // The copy in the low 16 bits and the element in the high 16 bits.
    KFlagType* GetElementAt(uint16_t wForm, uint32_t packed) const;
    KString* GetStringElement(uint16_t wForm, uint32_t packed) const;
    KLong* GetLongElement(uint16_t wForm, uint32_t packed) const;
    KReal* GetRealElement(uint16_t wForm, uint32_t packed) const;
    // The same with form, copy and element (the offset) of a KJumpInfo.
    KFlagType* GetElement(const KJumpInfo& jump) const;
    KFlagType* GetElementAt(const KJumpInfo& jump) const { return GetElement(jump); }
    KString* GetStringElement(const KJumpInfo& jump) const;
    KLong* GetLongElement(const KJumpInfo& jump) const;
    KReal* GetRealElement(const KJumpInfo& jump) const;

    // 1 when the element has the expected type; otherwise fatal message 14 in
    // the e-filing program, 0 in the roll-forward program.
    int CheckType(uint8_t expected, uint16_t wForm, uint16_t wElem, uint16_t wCopy) const;
    // Fatal message 15 for the failed check pszText (nothing in the
    // roll-forward program).
    void ReportBadIndex(const char* pszText, uint16_t wForm, const char* pszFile, int nLine) const;

    // The first child of the jump node (wForm, wCopy, wOffset) that matches the
    // pattern, null when none (or when the copy does not exist: a failed
    // check).  FindNextLinked: the next one after pAfter.
    XRelationNode* FindLinked(const KJumpInfoEx& pattern, uint16_t wForm, uint16_t wCopy,
                              uint16_t wOffset) const;
    XRelationNode* FindNextLinked(const XRelationNode* pAfter, const KJumpInfoEx& pattern,
                                  uint16_t wForm, uint16_t wCopy, uint16_t wOffset) const;
    XRelationNode* FindLinkedFrom(const KJumpInfoEx& pattern, uint16_t wForm, uint16_t wCopy,
                                  uint16_t wOffset) const {
        return FindLinked(pattern, wForm, wCopy, wOffset);
    }
    // The first (next) parent of the copy's node that matches the pattern.
    XRelationNode* FindParent(const KJumpInfoEx& pattern, uint16_t wForm, uint16_t wCopy) const;
    XRelationNode* FindNextParent(const XRelationNode* pAfter, const KJumpInfoEx& pattern,
                                  uint16_t wForm, uint16_t wCopy) const;
    XRelationNode* FindParentOf(const KJumpInfoEx& pattern, uint16_t wForm, uint16_t wCopy) const {
        return FindParent(pattern, wForm, wCopy);
    }
    static XRelationNode* FirstMatchingParent(const XRelationNode* pNode,
                                              const KJumpInfoEx& pattern);
    static XRelationNode* NextMatchingParent(const XRelationNode* pNode,
                                             const XRelationNode* pAfter,
                                             const KJumpInfoEx& pattern);

    // Appends the tree of every copy node that has children to the dump file
    // (XRelationNode::Dump at depth 0).  1 when every dump was written.
    int DumpRelations(FILE* pFile = nullptr) const;

private:
    void Clear();

    // The forms by number; an application form's entry shares the table's
    // object, which lives as long as a database or the table holds it.
    std::vector<std::shared_ptr<KForm>> pForms;
};

// The application-form table's entry for that form number, or null.
KForm* FindAppForm(uint16_t wForm);
// True once the application-form table holds a form.
bool AppFormTableExists();
// Empties the application-form table (for tests): the next Load builds it
// again; databases loaded before keep the forms they share.
void ResetAppForms();

#endif
