// Applying a document's link table to the relationship tree (document.h).

#include "kernel/kdatabase.h"
#include "main/document.h"

namespace {

// Links one entry: the parent copy's node in pParentDb (copy nodes keyed with
// wParentPerson), its jump node for the parent element, and under it either a
// child jump node or the child copy's own node in pChildDb.  False when a copy
// is missing or the link would make a cycle.
bool ApplyEntry(const KDocLink& l, KDatabase& parentDb, int16_t wParentPerson, KDatabase& childDb,
                int16_t wChildPerson) {
    if (parentDb.FindCopy(l.wParentForm, l.wParentCopy) == nullptr)
        return false;
    XRelationNode* pCopyNode =
        GetCopyNode(&parentDb, KJumpInfoEx(l.wParentForm, l.wParentCopy, 0, wParentPerson));
    if (pCopyNode == nullptr)
        return false;
    XRelationNode* pJump = pCopyNode->FindOrAddChild(
        KJumpInfoEx(l.wParentForm, l.wParentCopy, l.wParentOffset, wParentPerson));
    if (pJump == nullptr)
        return false;
    XRelationNode* pChild = nullptr;
    if (l.wChildOffset != 0) {
        pChild = pJump->FindOrAddChild(
            KJumpInfoEx(l.wChildForm, l.wChildCopy, l.wChildOffset, wChildPerson));
    } else if (childDb.FindCopy(l.wChildForm, l.wChildCopy) != nullptr) {
        pChild = GetCopyNode(&childDb, KJumpInfoEx(l.wChildForm, l.wChildCopy, 0, wChildPerson));
        if (pChild != nullptr)
            pChild = pJump->AddChild(pChild);
    }
    if (pChild == nullptr) {
        // A jump node made for this entry alone goes again.
        if (pJump->GetNumberOfChildren() == 0)
            UnlinkRelationNodes(pCopyNode, pJump);
        return false;
    }
    return true;
}

}  // namespace

int ApplyLinkTable(KDocReadContext& context) {
    if (!context.pDatabase)
        return context.links.empty();
    const int16_t wPage = context.header.bPage;
    int ok = 1;
    for (const KDocLink& l : context.links) {
        if (l.bPerson != wPage)
            continue;
        if (!ApplyEntry(l, *context.pDatabase, wPage, *context.pDatabase, wPage))
            ok = 0;
    }
    return ok;
}

int ApplyPartnerLinks(KDocReadContext& first, KDocReadContext& second) {
    int ok = 1;
    KDocReadContext* contexts[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        KDocReadContext& own = *contexts[i];
        KDocReadContext& other = *contexts[1 - i];
        const int16_t wOwn = own.header.bPage, wOther = other.header.bPage;
        for (const KDocLink& l : own.links) {
            if (l.bPerson == wOwn)
                continue;
            if (!own.pDatabase || !other.pDatabase ||
                !ApplyEntry(l, *own.pDatabase, wOwn, *other.pDatabase, wOther)) {
                ok = 0;
            }
        }
    }
    return ok;
}
