// One form of a forms database (KForm) and its numbered copies (KFormCopy).
//
// Every copy of a form holds the same elements: an array of typed values
// (KFlagType) addressed by element number, each made from its type byte
// (1 an empty KString, 2 a KReal, 3 a KLong, anything else an undefined
// value).  A single form (multipage byte 0) has exactly one copy, numbered 1;
// a multipage form keeps its element type bytes and can have any number of
// copies, numbered from 1, in the order they were added.  One copy is
// current; element access without a copy number goes to it.
//
// Ownership: a KForm owns its copies; a copy owns its elements and its node
// of the relationship tree (relation.h), which is unlinked when the copy goes.
// A copy's elements live in one block of equal slots, each large enough for
// any of the four forms, so that a copy costs one allocation however many
// elements it has (a freed block is kept for the thread's next copies); each element is made in
// its slot when first asked for.
//
// The index and type checks are programming-error checks (KCHECK, kassert.h):
// in the e-filing program they end the program; in the roll-forward program a
// failed check gives the function's failure result (null or 0).

#ifndef KERNEL_KFORM_H
#define KERNEL_KFORM_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "kernel/kflagtype.h"

class XRelationNode;

// One element's room in a copy's block: large enough for any of the four forms.
inline constexpr size_t kSlotSize =
    std::max({sizeof(KFlagType), sizeof(KString), sizeof(KReal), sizeof(KLong)});

class KFormCopy {
public:
    // n elements made from the n type bytes (types may be null when n is 0).
    KFormCopy(const uint8_t* pTypes, uint16_t n, uint16_t wForm, uint16_t wLogicalForm,
              uint16_t wCopy, KFormCopy* pNext);
    // An empty copy: no elements, copy number and form 0xFFFF, logical form 0.
    explicit KFormCopy(KFormCopy* pNext);
    ~KFormCopy();
    KFormCopy(const KFormCopy&) = delete;
    KFormCopy& operator=(const KFormCopy&) = delete;

    // Element wElem (below GetMaxElems), or null after a failed check. An element already made
    // is answered here; the check and the first making are in kform.cpp.
    KFlagType* e(uint16_t wElem) const {
        if (wElem < wMaxElems && (types_[wMaxElems + (wElem >> 3)] >> (wElem & 7) & 1) != 0)
            return std::launder(reinterpret_cast<KFlagType*>(pElem + wElem * kSlotSize));
        return Make(wElem);
    }
    // The same, checked to be of the named type.
    KString* GetString(uint16_t wElem) const;
    KLong* GetLong(uint16_t wElem) const;
    KReal* GetReal(uint16_t wElem) const;
    // The type element wElem has or would be made with, without making it (isUndefined for an
    // unknown type byte and past the last element): readers that skip undefined values ask this
    // first.
    uint8_t TypeOf(uint16_t wElem) const {
        if (wElem >= wMaxElems)
            return KFlagType::isUndefined;
        // A made element has the type it was made with.
        const uint8_t type = types_[wElem];
        return type <= KFlagType::isLong ? type : static_cast<uint8_t>(KFlagType::isUndefined);
    }

    uint16_t GetCopyNumber() const { return wCopy; }
    KFormCopy* GetNext() const { return pNext; }
    uint16_t GetMaxElems() const { return wMaxElems; }
    uint16_t GetForm() const { return wForm; }
    uint16_t GetLogicalForm() const { return wLogicalForm; }
    void SetLogicalForm(uint16_t w) { wLogicalForm = w; }
    XRelationNode* GetRelationNode() const { return pRelationNode; }
    // Takes ownership of the node (the copy deletes it).
    void SetRelationNode(XRelationNode* p) { pRelationNode = p; }

private:
    friend class KForm;

    // The parts of the elements' block (kform.cpp), and the element wElem (below wMaxElems),
    // made on first use.
    std::byte* SlotRoom(uint16_t wElem) const;
    KFlagType* Slot(uint16_t wElem) const;  // a made element
    uint16_t* Strings() const;
    uint8_t* Types() const;
    uint8_t* MadeBits() const;
    KFlagType* Element(uint16_t wElem) const;
    KFlagType* Make(uint16_t wElem) const;  // e's checked way

    uint16_t wMaxElems = 0;
    XRelationNode* pRelationNode = nullptr;
    std::byte* pElem = nullptr;  // the block (kform.cpp)
    size_t blockSize_ = 0;
    uint8_t* types_ = nullptr;  // the type bytes in the block
    mutable uint16_t stringsMade_ = 0;
    uint16_t wCopy = 0;
    KFormCopy* pNext = nullptr;
    uint16_t wForm = 0;
    uint16_t wLogicalForm = 0;
};

class KForm {
public:
    KForm() = default;
    ~KForm();
    KForm(const KForm&) = delete;
    KForm& operator=(const KForm&) = delete;

    // Sets the form up from its number, attribute bytes and n element type
    // bytes.  A single form gets its copy 1, which becomes current; a multipage
    // form keeps the type bytes and starts without a copy.  A form set up
    // before loses its copies.  1, or 0 when memory runs out.
    int Init(uint16_t wForm, uint8_t kind, uint8_t multipage, uint8_t appForm, uint8_t skipOnLoad,
             const uint8_t* pTypes, uint16_t n);

    // The lowest number from 1 up that no copy uses.
    uint16_t GetFreeCopyNumber() const;
    // A new copy numbered GetFreeCopyNumber, appended to the list; it becomes
    // current when there was none.  Its number, or 0 for a single form (which
    // cannot have another copy) or when memory runs out.
    uint16_t AddCopy(uint16_t wLogicalForm = 0);
    // A new copy numbered wCopy (not checked to be free) appended after pLast, which must be the
    // last copy (null when there is none): readers that add copy after copy keep the end of the
    // list rather than walking it for each. It becomes current when there was none. The copy,
    // or null for a single form, a wrong pLast or when memory runs out.
    KFormCopy* AppendCopy(KFormCopy* pLast, uint16_t wCopy, uint16_t wLogicalForm);
    // Deletes the copy (multipage forms only).  When it was first in the list
    // the next copy becomes current, else the one before it; returns the new
    // current copy's number, 0 when no copy is left or wCopy is unknown (then
    // nothing changes).
    uint16_t RemoveCopy(uint16_t wCopy);
    // The copy, or null; 0 names the current copy.
    KFormCopy* FindCopy(uint16_t wCopy = 0) const;
    // Makes the copy current; its number, or 0 (no change) when it does not
    // exist.  0 re-selects the current copy.
    uint16_t SelectCopy(uint16_t wCopy);
    uint16_t GetCurrentCopy() const { return wCurrentCopy; }
    // Gives copy wOld the number wNew (not checked to be free).  0 when wOld
    // does not exist.
    int RenumberCopy(uint16_t wOld, uint16_t wNew);

    uint16_t CountCopies() const;
    uint16_t GetFirstCopyNumber() const;
    // The copy after (before) wCopy in list order; 0 at either end and for an
    // unknown copy.
    uint16_t GetNextCopyNumber(uint16_t wCopy) const;
    uint16_t GetPrevCopyNumber(uint16_t wCopy) const;
    KFormCopy* GetFirstCopy() const { return pFirstCopy; }
    // The copy before pCopy, null for the first (or one not in the list).
    KFormCopy* GetPrevCopy(const KFormCopy* pCopy) const;

    // Elements of the current copy; null after a failed check.
    KFlagType* e(uint16_t wElem) const;
    KString* GetString(uint16_t wElem) const;
    KLong* GetLong(uint16_t wElem) const;
    KReal* GetReal(uint16_t wElem) const;

    uint16_t GetFormNumber() const { return wForm; }
    uint16_t GetMaxElems() const { return wMaxElems; }
    // True once Init has set the form up (a database's entries for numbers
    // its file does not define stay undefined).
    bool IsDefined() const { return mbDefined; }
    // The element type bytes (kept by multipage forms), or null.
    const uint8_t* GetTypes() const { return pTypes.empty() ? nullptr : pTypes.data(); }

    uint8_t GetKind() const { return kind; }
    bool IsKind1() const { return kind == 1; }
    bool IsKind2() const { return kind == 2; }
    bool IsKind3() const { return kind == 3; }
    bool IsSingle() const { return multipage == 0; }
    bool IsMultipage() const { return multipage != 0; }
    bool IsMultipageForm() const { return IsMultipage(); }
    bool IsAppForm() const { return appForm != 0; }
    bool IsSkippedOnLoad() const { return skipOnLoad != 0; }
    bool IsReadOnLoad() const { return skipOnLoad == 0; }

private:
    void DeleteCopies();

    uint16_t wMaxElems = 0;
    KFormCopy* pCurrent = nullptr;  // the current copy (its elements)
    uint16_t wCurrentCopy = 0;
    KFormCopy* pFirstCopy = nullptr;
    std::vector<uint8_t> pTypes;  // multipage forms only
    uint16_t wForm = 0;
    uint8_t kind = 0;
    uint8_t multipage = 0;
    uint8_t appForm = 0;
    uint8_t skipOnLoad = 0;
    bool mbDefined = false;
};

#endif
