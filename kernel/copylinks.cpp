// The link functions of the relationship tree over a return document's
// per-person forms databases (relation.h).

#include <new>

#include "kernel/kassert.h"
#include "kernel/kdatabase.h"
#include "kernel/relation.h"

namespace {

KFormCopy* FindKeyCopy(KDatabase* pDatabase, const KJumpInfoEx& key) {
    return pDatabase ? pDatabase->FindCopy(key.wForm, key.wCopy) : nullptr;
}

// One step of LinkCopyPair: an existing link from the parent to a copy that
// matches the child key is reused, else a new one is made; either way the
// child key becomes the linked node's key.
int LinkPairStep(KPersonDatabases* pDoc, const KJumpInfoEx& parent, KJumpInfoEx* pChild,
                 uint16_t wLogicalForm) {
    KDatabase* pDatabase = GetPersonDatabase(parent.wPerson, pDoc);
    if (FindKeyCopy(pDatabase, parent) == nullptr)
        return 0;
    if (XRelationNode* pFound =
            pDatabase->FindLinked(*pChild, parent.wForm, parent.wCopy, parent.wOffset)) {
        *pChild = pFound->GetKey();
        return 1;
    }
    return LinkCopyEx(pChild, pDoc, parent, *pChild, wLogicalForm);
}

}  // namespace

XRelationNode* GetCopyNode(KDatabase* pDatabase, const KJumpInfoEx& key) {
    KFormCopy* pCopy = FindKeyCopy(pDatabase, key);
    if (!KCHECK(pCopy != nullptr))
        return nullptr;
    if (pCopy->GetRelationNode() == nullptr) {
        pCopy->SetRelationNode(new (std::nothrow) XRelationNode(key.wPerson, key.wForm,
                                                                pCopy->GetCopyNumber(), 0, false));
    }
    return pCopy->GetRelationNode();
}

XRelationNode* FindCopyNode(KPersonDatabases* pDoc, const KJumpInfoEx& key) {
    KFormCopy* pCopy = FindKeyCopy(GetPersonDatabase(key.wPerson, pDoc), key);
    if (!KCHECK(pCopy != nullptr))
        return nullptr;
    return pCopy->GetRelationNode();
}

int UnlinkFromCopy(KPersonDatabases* pDoc, const KJumpInfoEx& key, const KJumpInfoEx& childKey) {
    XRelationNode* pNode = FindCopyNode(pDoc, key);
    return pNode ? pNode->RemoveChild(childKey) : 0;
}

int LinkCopyEx(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx ParentJumpInfoEx,
               KJumpInfoEx ChildJumpInfoEx, uint16_t wLogicalForm) {
    if (!KCHECK(ParentJumpInfoEx.wOffset != 0))
        return 0;
    KDatabase* pParentDb = GetPersonDatabase(ParentJumpInfoEx.wPerson, pDoc);
    KDatabase* pChildDb = GetPersonDatabase(ChildJumpInfoEx.wPerson, pDoc);
    if (pParentDb == nullptr || pChildDb == nullptr)
        return 0;
    XRelationNode* pCopyNode = GetCopyNode(pParentDb, ParentJumpInfoEx);
    if (pCopyNode == nullptr)
        return 0;
    // A parent key naming the current copy (0) becomes concrete.
    ParentJumpInfoEx.wCopy = pCopyNode->GetKey().wCopy;
    XRelationNode* pJump = pCopyNode->FindOrAddChild(ParentJumpInfoEx);
    if (pJump == nullptr)
        return 0;
    if (ChildJumpInfoEx.wCopy == 0) {
        ChildJumpInfoEx.wCopy = pChildDb->AddCopyFor(ChildJumpInfoEx.wForm, wLogicalForm);
        if (ChildJumpInfoEx.wCopy == 0)
            return 0;
    }
    XRelationNode* pChild = ChildJumpInfoEx.wOffset == 0 ? GetCopyNode(pChildDb, ChildJumpInfoEx)
                                                         : pJump->FindOrAddChild(ChildJumpInfoEx);
    if (pChild == nullptr || pJump->AddChild(pChild) == nullptr) {
        // Refused (the link would close a cycle) or out of memory: a jump node
        // made for this link alone goes again.
        if (pJump->GetNumberOfChildren() == 0)
            UnlinkRelationNodes(pCopyNode, pJump);
        return 0;
    }
    if (pOut != nullptr)
        *pOut = pChild->GetKey();
    return 1;
}

int LinkCopy(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child) {
    return LinkCopyEx(pOut, pDoc, parent, child, 0);
}

int LinkCopyPair(KPersonDatabases* pDoc, KJumpInfoEx Parent1JumpInfoEx,
                 KJumpInfoEx Parent2JumpInfoEx, KJumpInfoEx child1, KJumpInfoEx child2,
                 uint16_t wLogicalForm1, uint16_t wLogicalForm2) {
    if (!KCHECK(Parent1JumpInfoEx.wOffset != 0) || !KCHECK(Parent2JumpInfoEx.wOffset != 0))
        return 0;
    return LinkPairStep(pDoc, Parent1JumpInfoEx, &child1, wLogicalForm1) &&
           LinkPairStep(pDoc, Parent1JumpInfoEx, &child2, wLogicalForm2) &&
           LinkPairStep(pDoc, Parent2JumpInfoEx, &child2, wLogicalForm2) &&
           LinkPairStep(pDoc, Parent2JumpInfoEx, &child1, wLogicalForm1);
}

int FindOrLinkCopy(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child,
                   uint16_t wLogicalForm) {
    KDatabase* pDatabase = GetPersonDatabase(parent.wPerson, pDoc);
    if (FindKeyCopy(pDatabase, parent) == nullptr)
        return 0;
    KJumpInfoEx pattern(child, -1);
    if (XRelationNode* pFound =
            pDatabase->FindLinked(pattern, parent.wForm, parent.wCopy, parent.wOffset)) {
        if (pOut != nullptr)
            *pOut = pFound->GetKey();
        return 1;
    }
    return LinkCopyEx(pOut, pDoc, parent, child, wLogicalForm);
}

int AddJump(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child) {
    XRelationNode* pCopyNode = GetCopyNode(GetPersonDatabase(parent.wPerson, pDoc), parent);
    if (pCopyNode == nullptr)
        return 0;
    // One more than the offset of the last jump in list order.
    uint16_t wOffset = 1;
    for (XRelationNode* p = pCopyNode->GetFirstChild(); p != nullptr;
         p = pCopyNode->GetNextChild(p)) {
        wOffset = static_cast<uint16_t>(p->GetKey().wOffset + 1);
    }
    if (wOffset == 0)
        return 0;
    parent.wCopy = pCopyNode->GetKey().wCopy;
    parent.wOffset = wOffset;
    return LinkCopy(pOut, pDoc, parent, child);
}

int RemoveLinkedCopy(KPersonDatabases* pDoc, int16_t wPerson, KJumpInfoEx parentCopy,
                     KJumpInfoEx child) {
    KDatabase* pParentDb = GetPersonDatabase(wPerson, pDoc);
    KFormCopy* pCopy = FindKeyCopy(pParentDb, parentCopy);
    XRelationNode* pCopyNode = pCopy ? pCopy->GetRelationNode() : nullptr;
    if (pCopyNode == nullptr)
        return 0;
    for (XRelationNode* pJump = pCopyNode->GetFirstChild(); pJump != nullptr;
         pJump = pCopyNode->GetNextChild(pJump)) {
        XRelationNode* pFirst = pJump->GetFirstChild();
        if (pFirst == nullptr || !(pFirst->GetKey() == child))
            continue;
        const KJumpInfoEx jumpKey = pJump->GetKey();
        if (pFirst->GetNumberOfParents() == 1) {
            KDatabase* pChildDb = GetPersonDatabase(child.wPerson, pDoc);
            if (pChildDb != nullptr)
                pChildDb->RemoveCopy(child.wForm, child.wCopy);
        }
        // Removing the jump from its copy node deletes it.
        return pCopyNode->RemoveChild(jumpKey);
    }
    return 0;
}

int LinkCopyWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                  uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                  uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                  int16_t childPerson) {
    return LinkCopy(pOut, pDoc, KJumpInfoEx(parentForm, parentCopy, parentOffset, parentPerson),
                    KJumpInfoEx(childForm, childCopy, childOffset, childPerson));
}

int LinkCopyExWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                    uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                    uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                    int16_t childPerson, uint16_t wLogicalForm) {
    return LinkCopyEx(pOut, pDoc, KJumpInfoEx(parentForm, parentCopy, parentOffset, parentPerson),
                      KJumpInfoEx(childForm, childCopy, childOffset, childPerson), wLogicalForm);
}

int FindOrLinkCopyWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                        uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                        uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                        int16_t childPerson, uint16_t wLogicalForm) {
    return FindOrLinkCopy(
        pOut, pDoc, KJumpInfoEx(parentForm, parentCopy, parentOffset, parentPerson),
        KJumpInfoEx(childForm, childCopy, childOffset, childPerson), wLogicalForm);
}

int LinkCopyPairWords(KPersonDatabases* pDoc, uint16_t parent1Form, uint16_t parent1Copy,
                      uint16_t parent1Offset, int16_t parent1Person, uint16_t parent2Form,
                      uint16_t parent2Copy, uint16_t parent2Offset, int16_t parent2Person,
                      uint16_t child1Form, uint16_t child1Copy, uint16_t child1Offset,
                      int16_t child1Person, uint16_t child2Form, uint16_t child2Copy,
                      uint16_t child2Offset, int16_t child2Person, uint16_t wLogicalForm1,
                      uint16_t wLogicalForm2) {
    return LinkCopyPair(pDoc, KJumpInfoEx(parent1Form, parent1Copy, parent1Offset, parent1Person),
                        KJumpInfoEx(parent2Form, parent2Copy, parent2Offset, parent2Person),
                        KJumpInfoEx(child1Form, child1Copy, child1Offset, child1Person),
                        KJumpInfoEx(child2Form, child2Copy, child2Offset, child2Person),
                        wLogicalForm1, wLogicalForm2);
}
