#include "kernel/relation.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_set>

#include "kernel/kassert.h"
#include "kernel/kformcodes.h"

namespace {

std::string& DumpPath() {
    static std::string path = "relatshp.out";
    return path;
}

bool FieldMatches(uint16_t pattern, uint16_t value) {
    return pattern == 0 || pattern == value;
}

// True when pTarget can be reached from pFrom by following child links
// (pFrom itself included).  Iterative: the graph may be deep.
bool Reaches(const XRelationNode* pFrom, const XRelationNode* pTarget) {
    std::vector<const XRelationNode*> stack{pFrom};
    std::unordered_set<const XRelationNode*> seen;
    while (!stack.empty()) {
        const XRelationNode* p = stack.back();
        stack.pop_back();
        if (p == pTarget)
            return true;
        if (!seen.insert(p).second)
            continue;
        for (XRelationNode* c = p->GetFirstChild(); c != nullptr; c = p->GetNextChild(c))
            stack.push_back(c);
    }
    return false;
}

// The place of pAfter in list; list.size() when it is not there.
size_t IndexOf(const std::vector<XRelationNode*>& list, const XRelationNode* pAfter) {
    return static_cast<size_t>(std::find(list.begin(), list.end(), pAfter) - list.begin());
}

XRelationNode* FirstMatching(const std::vector<XRelationNode*>& list, size_t from,
                             const KJumpInfoEx& pattern) {
    for (size_t i = from; i < list.size(); ++i) {
        if (pattern.Matches(list[i]->GetKey()))
            return list[i];
    }
    return nullptr;
}

XRelationNode* FindEqual(const std::vector<XRelationNode*>& list, const KJumpInfoEx& key) {
    for (XRelationNode* p : list) {
        if (p->GetKey() == key)
            return p;
    }
    return nullptr;
}

}  // namespace

bool KJumpInfoEx::Matches(const KJumpInfoEx& key) const {
    return FieldMatches(wForm, key.wForm) && FieldMatches(wCopy, key.wCopy) &&
           FieldMatches(wOffset, key.wOffset) && (wPerson == -1 || wPerson == key.wPerson);
}

XRelationNode::XRelationNode(int16_t person, bool bAutoDelete) : mKey(0, 0, 0, person) {
    Init(bAutoDelete);
}

XRelationNode::XRelationNode(int16_t person, const KJumpInfo& jump, bool bAutoDelete)
    : mKey(jump, person) {
    Init(bAutoDelete);
}

XRelationNode::XRelationNode(const KJumpInfoEx& key, bool bAutoDelete) : mKey(key) {
    Init(bAutoDelete);
}

XRelationNode::XRelationNode(int16_t person, uint16_t form, uint16_t copy, uint16_t offset,
                             bool bAutoDelete)
    : mKey(form, copy, offset, person) {
    Init(bAutoDelete);
}

void XRelationNode::Init(bool bAutoDelete) {
    mbAutoDelete = bAutoDelete;
    if (!mParents.empty() || !mChildren.empty())
        return;
    mParents.clear();
    mChildren.clear();
}

XRelationNode::~XRelationNode() {
    // Leave every parent's child list.
    for (XRelationNode* pParent : mParents)
        RemoveNodePointer(pParent->mChildren, this);
    mParents.clear();
    // Unlink the children from the last one, so that the walk never sees a
    // list that an unlink changed under it.
    while (!mChildren.empty())
        UnlinkRelationNodes(this, mChildren.back());
}

XRelationNode* XRelationNode::GetFirstChild() const {
    return mChildren.empty() ? nullptr : mChildren.front();
}

XRelationNode* XRelationNode::GetNextChild(const XRelationNode* pAfter) const {
    const size_t wNodeCounter = IndexOf(mChildren, pAfter), wNumberOfChildren = mChildren.size();
    if (!KCHECK(wNodeCounter < wNumberOfChildren))
        return nullptr;
    return wNodeCounter + 1 < wNumberOfChildren ? mChildren[wNodeCounter + 1] : nullptr;
}

XRelationNode* XRelationNode::GetFirstParent() const {
    return mParents.empty() ? nullptr : mParents.front();
}

XRelationNode* XRelationNode::GetNextParent(const XRelationNode* pAfter) const {
    const size_t wNodeCounter = IndexOf(mParents, pAfter), wNumberOfParents = mParents.size();
    if (!KCHECK(wNodeCounter < wNumberOfParents))
        return nullptr;
    return wNodeCounter + 1 < wNumberOfParents ? mParents[wNodeCounter + 1] : nullptr;
}

XRelationNode* XRelationNode::GetFirstChildMatching(const KJumpInfoEx& pattern) const {
    return FirstMatching(mChildren, 0, pattern);
}

XRelationNode* XRelationNode::GetNextChildMatching(const XRelationNode* pAfter,
                                                   const KJumpInfoEx& pattern) const {
    const size_t wNodeCounter = IndexOf(mChildren, pAfter), wNumberOfChildren = mChildren.size();
    if (!KCHECK(wNodeCounter < wNumberOfChildren))
        return nullptr;
    return FirstMatching(mChildren, wNodeCounter + 1, pattern);
}

XRelationNode* XRelationNode::GetFirstParentMatching(const KJumpInfoEx& pattern) const {
    return FirstMatching(mParents, 0, pattern);
}

XRelationNode* XRelationNode::GetNextParentMatching(const XRelationNode* pAfter,
                                                    const KJumpInfoEx& pattern) const {
    const size_t wNodeCounter = IndexOf(mParents, pAfter), wNumberOfParents = mParents.size();
    if (!KCHECK(wNodeCounter < wNumberOfParents))
        return nullptr;
    return FirstMatching(mParents, wNodeCounter + 1, pattern);
}

XRelationNode* XRelationNode::FindChild(const KJumpInfoEx& key) const {
    return FindEqual(mChildren, key);
}

XRelationNode* XRelationNode::FindChild(uint16_t form, uint16_t copy, uint16_t offset,
                                        int16_t person) const {
    return FindChild(KJumpInfoEx(form, copy, offset, person));
}

XRelationNode* XRelationNode::FindParentNode(const KJumpInfoEx& key) const {
    return FindEqual(mParents, key);
}

XRelationNode* XRelationNode::FindParentNode(uint16_t form, uint16_t copy, uint16_t offset,
                                             int16_t person) const {
    return FindParentNode(KJumpInfoEx(form, copy, offset, person));
}

XRelationNode* XRelationNode::FindOrAddChild(const KJumpInfoEx& key) {
    if (XRelationNode* pFound = FindChild(key))
        return pFound;
    XRelationNode* pNew = new (std::nothrow) XRelationNode(key, true);
    if (pNew == nullptr)
        return nullptr;
    LinkRelationNodes(pNew, this);  // a node without children cannot close a cycle
    return pNew;
}

XRelationNode* XRelationNode::FindOrAddChild(int16_t person) {
    return FindOrAddChild(KJumpInfoEx(mKey.wForm, mKey.wCopy, mKey.wOffset, person));
}

XRelationNode* XRelationNode::AddChild(XRelationNode* pChild) {
    if (pChild == nullptr)
        return nullptr;
    if (XRelationNode* pFound = FindChild(pChild->GetKey())) {
        if (pFound != pChild && pChild->IsAutoDelete() && pChild->GetNumberOfParents() == 0)
            delete pChild;
        return pFound;
    }
    if (!LinkRelationNodes(pChild, this)) {
        if (pChild->IsAutoDelete() && pChild->GetNumberOfParents() == 0)
            delete pChild;
        return nullptr;
    }
    return pChild;
}

int XRelationNode::RemoveChild(const KJumpInfoEx& key) {
    XRelationNode* pJumpInfoNode = FindChild(key);
    if (!KCHECK(pJumpInfoNode != NULL))
        return 0;
    UnlinkRelationNodes(this, pJumpInfoNode);
    return 1;
}

int XRelationNode::RemoveChild(uint16_t form, uint16_t copy, uint16_t offset, int16_t person) {
    return RemoveChild(KJumpInfoEx(form, copy, offset, person));
}

int XRelationNode::RemoveParent(const KJumpInfoEx& key) {
    XRelationNode* pJumpInfoNode = FindParentNode(key);
    if (!KCHECK(pJumpInfoNode != NULL))
        return 0;
    UnlinkRelationNodes(pJumpInfoNode, this);
    return 1;
}

int XRelationNode::RemoveParent(uint16_t form, uint16_t copy, uint16_t offset, int16_t person) {
    return RemoveParent(KJumpInfoEx(form, copy, offset, person));
}

int XRelationNode::Dump(int nDepth, FILE* pFile) const {
    FILE* pOwn = nullptr;
    if (pFile == nullptr) {
        pFile = pOwn = std::fopen(DumpPath().c_str(), "ab");
        if (!KCHECK(pFile != NULL))
            return 0;
    }
    int ok = 1;
    for (int i = 0; i < nDepth; ++i) {
        if (std::fputc('\t', pFile) == EOF)
            ok = 0;
    }
    // A form the table does not name is shown by its number.
    const char* pszName = FormIdToName(mKey.wForm);
    std::string name = pszName ? pszName : std::to_string(mKey.wForm);
    // The dump is a DOS text file: lines end in CR LF.
    if (std::fprintf(pFile, "%s %s,%d,%d\r\n", mKey.wPerson == 0 ? "TaxPayer" : "Spouse",
                     name.c_str(), static_cast<int>(mKey.wCopy),
                     static_cast<int>(mKey.wOffset)) < 0) {
        ok = 0;
    }
    for (XRelationNode* c = GetFirstChild(); c != nullptr && ok; c = GetNextChild(c))
        ok = c->Dump(nDepth + 1, pFile);
    if (pOwn != nullptr && std::fclose(pOwn) != 0)
        ok = 0;
    return ok;
}

int LinkRelationNodes(XRelationNode* pChild, XRelationNode* pParent) {
    if (pChild == nullptr || pParent == nullptr || Reaches(pChild, pParent))
        return 0;
    AppendNodePointer(pChild->mParents, pParent);
    AppendNodePointer(pParent->mChildren, pChild);
    return 1;
}

void UnlinkRelationNodes(XRelationNode* pParent, XRelationNode* pChild) {
    if (pParent == nullptr || pChild == nullptr)
        return;
    RemoveNodePointer(pParent->mChildren, pChild);
    RemoveNodePointer(pChild->mParents, pParent);
    if (!pChild->mParents.empty())
        return;
    // The child is an orphan: it lets go of its own children, and those that
    // become orphans in turn do the same.  A work list instead of recursion:
    // chains can be long.
    std::vector<XRelationNode*> orphans{pChild};
    while (!orphans.empty()) {
        XRelationNode* pOrphan = orphans.back();
        orphans.pop_back();
        while (!pOrphan->mChildren.empty()) {
            XRelationNode* c = pOrphan->mChildren.back();
            pOrphan->mChildren.pop_back();
            RemoveNodePointer(c->mParents, pOrphan);
            if (c->mParents.empty())
                orphans.push_back(c);
        }
        if (pOrphan->mbAutoDelete)
            delete pOrphan;
    }
}

void AppendNodePointer(std::vector<XRelationNode*>& list, XRelationNode* pNode) {
    list.push_back(pNode);
}

int RemoveNodePointer(std::vector<XRelationNode*>& list, const XRelationNode* pNodeToRemove) {
    const size_t wNodeCounter = IndexOf(list, pNodeToRemove), wSizeOfArray = list.size();
    if (!KCHECK(wNodeCounter < wSizeOfArray))
        return 0;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(wNodeCounter));
    return 1;
}

void SetRelationDumpPath(const char* pszPath) {
    DumpPath() = pszPath ? pszPath : "relatshp.out";
}

KDatabase* GetPersonDatabase(int16_t wPerson, KPersonDatabases* pDoc) {
    if (pDoc == nullptr || (wPerson != 0 && wPerson != 1))
        return nullptr;
    return pDoc->GetPersonDatabase(wPerson);
}
