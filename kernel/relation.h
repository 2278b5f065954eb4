// The relationship tree between form copies.
//
// An element of one form copy can lead (a jump) to a copy of another form, and
// one copy can be reached from several elements.  The links are a graph of
// XRelationNode objects:
//   - a copy node, key (form, copy, 0, person), owned by its KFormCopy and
//     never deleted by the graph;
//   - under it one jump node per linking element, key (form, copy, offset,
//     person), auto-delete: it deletes itself when its last parent lets go;
//   - under each jump node the copy nodes of the linked copies (or child jump
//     nodes, keys with an offset).
// A node may have several parents.  The graph never holds a cycle: a link
// that would make a node reachable from itself is refused, so unlinking,
// walking and dumping always end.
//
// Keys and patterns are KJumpInfoEx values; in a pattern 0 in form, copy or
// offset and -1 in person mean "any".

#ifndef KERNEL_RELATION_H
#define KERNEL_RELATION_H

#include <cstdint>
#include <cstdio>
#include <vector>

class KDatabase;

// The address of one element: an element (offset = element number) of a copy
// of a form; offset 0 names the copy itself.
struct KJumpInfo {
    uint16_t wForm = 0;
    uint16_t wCopy = 0;
    uint16_t wOffset = 0;

    KJumpInfo() = default;
    KJumpInfo(uint16_t form, uint16_t copy, uint16_t offset = 0)
        : wForm(form), wCopy(copy), wOffset(offset) {}
    void Clear() { wForm = wCopy = wOffset = 0; }
    void Reset() { Clear(); }
    bool operator==(const KJumpInfo& o) const {
        return wForm == o.wForm && wCopy == o.wCopy && wOffset == o.wOffset;
    }
};

// A KJumpInfo with a person index: 0 taxpayer, 1 spouse, -1 any (patterns).
struct KJumpInfoEx : KJumpInfo {
    int16_t wPerson = -1;

    KJumpInfoEx() = default;
    explicit KJumpInfoEx(int16_t person) : wPerson(person) {}
    KJumpInfoEx(uint16_t form, uint16_t copy, uint16_t offset, int16_t person)
        : KJumpInfo(form, copy, offset), wPerson(person) {}
    KJumpInfoEx(const KJumpInfo& jump, int16_t person) : KJumpInfo(jump), wPerson(person) {}
    bool operator==(const KJumpInfoEx& o) const {
        return KJumpInfo::operator==(o) && wPerson == o.wPerson;
    }
    // True when key satisfies this pattern (0 and -1 fields match anything).
    bool Matches(const KJumpInfoEx& key) const;
};

class XRelationNode {
public:
    XRelationNode(int16_t person, bool bAutoDelete);
    XRelationNode(int16_t person, const KJumpInfo& jump, bool bAutoDelete);
    XRelationNode(const KJumpInfoEx& key, bool bAutoDelete);
    XRelationNode(int16_t person, uint16_t form, uint16_t copy, uint16_t offset, bool bAutoDelete);
    // Leaves the child lists of all parents, then unlinks every child (so that
    // children left without a parent unlink theirs, and go when auto-delete).
    ~XRelationNode();
    XRelationNode(const XRelationNode&) = delete;
    XRelationNode& operator=(const XRelationNode&) = delete;

    // Sets the auto-delete flag; the links are emptied only on a node that has
    // none (a linked node keeps them: emptying would leave its peers dangling).
    void Init(bool bAutoDelete);

    const KJumpInfoEx& GetKey() const { return mKey; }
    bool IsAutoDelete() const { return mbAutoDelete; }
    uint16_t GetNumberOfParents() const { return static_cast<uint16_t>(mParents.size()); }
    uint16_t GetNumberOfChildren() const { return static_cast<uint16_t>(mChildren.size()); }

    // Walks in list order.  GetNext... of a node that is not in the list is a
    // failed check and gives null.
    XRelationNode* GetFirstChild() const;
    XRelationNode* GetNextChild(const XRelationNode* pAfter) const;
    XRelationNode* GetFirstParent() const;
    XRelationNode* GetNextParent(const XRelationNode* pAfter) const;
    XRelationNode* GetFirstChildMatching(const KJumpInfoEx& pattern) const;
    XRelationNode* GetNextChildMatching(const XRelationNode* pAfter,
                                        const KJumpInfoEx& pattern) const;
    XRelationNode* GetFirstParentMatching(const KJumpInfoEx& pattern) const;
    XRelationNode* GetNextParentMatching(const XRelationNode* pAfter,
                                         const KJumpInfoEx& pattern) const;
    XRelationNode* FirstChild() const { return GetFirstChild(); }
    XRelationNode* NextChild(const XRelationNode* pAfter) const { return GetNextChild(pAfter); }
    XRelationNode* FirstParent() const { return GetFirstParent(); }
    XRelationNode* NextParent(const XRelationNode* pAfter) const { return GetNextParent(pAfter); }

    // The child (parent) whose key equals key, or null.
    XRelationNode* FindChild(const KJumpInfoEx& key) const;
    XRelationNode* FindChild(uint16_t form, uint16_t copy, uint16_t offset, int16_t person) const;
    XRelationNode* FindParentNode(const KJumpInfoEx& key) const;
    XRelationNode* FindParentNode(uint16_t form, uint16_t copy, uint16_t offset,
                                  int16_t person) const;

    // The child with that key, or a new auto-delete node with it linked under
    // this one; null when out of memory.
    XRelationNode* FindOrAddChild(const KJumpInfoEx& key);
    // The same with this node's own form, copy and offset and the given person.
    XRelationNode* FindOrAddChild(int16_t person);

    // Links pChild under this node and returns it.  When a child with an equal
    // key is already there, that child is returned instead and pChild is deleted
    // when it is auto-delete and not that same node.  A link that would make a
    // node reachable from itself is refused: null, nothing linked (a parentless
    // auto-delete pChild is deleted, as it could never be reached).
    XRelationNode* AddChild(XRelationNode* pChild);

    // Unlinks the child (parent) with that key; 0 when there is none.
    int RemoveChild(const KJumpInfoEx& key);
    int RemoveChild(uint16_t form, uint16_t copy, uint16_t offset, int16_t person);
    int RemoveParent(const KJumpInfoEx& key);
    int RemoveParent(uint16_t form, uint16_t copy, uint16_t offset, int16_t person);

    // Appends this node and everything under it to the dump: nDepth tabs, then
    // "TaxPayer|Spouse <form name>,<copy>,<offset>" and a line end; children at
    // nDepth + 1.  With pFile null the dump file (relatshp.out unless
    // SetRelationDumpPath says otherwise) is opened for appending and closed
    // again.  1 on success, 0 when the file cannot be opened or written.
    int Dump(int nDepth, FILE* pFile) const;

private:
    friend int LinkRelationNodes(XRelationNode* pChild, XRelationNode* pParent);
    friend void UnlinkRelationNodes(XRelationNode* pParent, XRelationNode* pChild);

    std::vector<XRelationNode*> mParents;
    std::vector<XRelationNode*> mChildren;
    bool mbAutoDelete = false;
    KJumpInfoEx mKey;
};

// Links pChild under pParent.  Refused (0) when pChild is pParent or pParent
// can be reached from pChild.
int LinkRelationNodes(XRelationNode* pChild, XRelationNode* pParent);

// Removes the link both ways.  A child left without a parent unlinks all its
// children the same way, then deletes itself when it is auto-delete.
void UnlinkRelationNodes(XRelationNode* pParent, XRelationNode* pChild);

// The list helpers of the node links: append, and remove one entry keeping
// the order of the others (0 when the node is not in the list).
void AppendNodePointer(std::vector<XRelationNode*>& list, XRelationNode* pNode);
int RemoveNodePointer(std::vector<XRelationNode*>& list, const XRelationNode* pNodeToRemove);

// Where Dump writes when no file is given ("relatshp.out" in the current
// directory unless set); null restores the default.
void SetRelationDumpPath(const char* pszPath);

// What the link functions need of a return document: the forms database of
// each person (0 taxpayer, 1 spouse).
class KPersonDatabases {
public:
    virtual KDatabase* GetPersonDatabase(int16_t wPerson) = 0;

protected:
    ~KPersonDatabases() = default;
};

// The document's database of that person; null for another person index.
KDatabase* GetPersonDatabase(int16_t wPerson, KPersonDatabases* pDoc);

// The copy node of the copy (key.form, key.copy; copy 0 = the current copy),
// created when missing with key (form, copy number, 0, key.person).  Null when
// the copy does not exist.
XRelationNode* GetCopyNode(KDatabase* pDatabase, const KJumpInfoEx& key);

// The copy's node in the key's person's database, null when it has none or
// the copy does not exist.
XRelationNode* FindCopyNode(KPersonDatabases* pDoc, const KJumpInfoEx& key);

// RemoveChild (child key) on the copy node of key; 0 when either is missing.
int UnlinkFromCopy(KPersonDatabases* pDoc, const KJumpInfoEx& key, const KJumpInfoEx& childKey);

// Links the child copy (a new copy of the child form when its copy is 0) under
// the jump node of the parent key's element.  The parent key must name an
// element (offset not 0).  pOut receives the child node's key.  1 on success;
// 0 when a check fails, a copy is missing, memory runs out or the link would
// make a cycle.
int LinkCopyEx(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child,
               uint16_t wLogicalForm);
int LinkCopy(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child);

// Links child 1 and child 2 each under both parents, in this order: child 1
// under parent 1, child 2 under parent 1, child 2 under parent 2, child 1
// under parent 2, reusing a link that exists.
int LinkCopyPair(KPersonDatabases* pDoc, KJumpInfoEx parent1, KJumpInfoEx parent2,
                 KJumpInfoEx child1, KJumpInfoEx child2, uint16_t wLogicalForm1,
                 uint16_t wLogicalForm2);

// The child already linked from the parent's element that matches the child
// key (any person), else LinkCopyEx.
int FindOrLinkCopy(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child,
                   uint16_t wLogicalForm);

// Links the child under a new jump of the parent copy whose offset is one
// more than that of the last jump node in list order (1 when none).
int AddJump(KJumpInfoEx* pOut, KPersonDatabases* pDoc, KJumpInfoEx parent, KJumpInfoEx child);

// Removes the first jump of the parent copy whose first child has the child
// key; when that child copy had no other parent its copy is removed from its
// (multipage) form.  0 when nothing matched.
int RemoveLinkedCopy(KPersonDatabases* pDoc, int16_t wPerson, KJumpInfoEx parentCopy,
                     KJumpInfoEx child);

// The same functions with the keys as separate words.
int LinkCopyWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                  uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                  uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                  int16_t childPerson);
int LinkCopyExWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                    uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                    uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                    int16_t childPerson, uint16_t wLogicalForm);
int FindOrLinkCopyWords(KJumpInfoEx* pOut, KPersonDatabases* pDoc, uint16_t parentForm,
                        uint16_t parentCopy, uint16_t parentOffset, int16_t parentPerson,
                        uint16_t childForm, uint16_t childCopy, uint16_t childOffset,
                        int16_t childPerson, uint16_t wLogicalForm);
int LinkCopyPairWords(KPersonDatabases* pDoc, uint16_t parent1Form, uint16_t parent1Copy,
                      uint16_t parent1Offset, int16_t parent1Person, uint16_t parent2Form,
                      uint16_t parent2Copy, uint16_t parent2Offset, int16_t parent2Person,
                      uint16_t child1Form, uint16_t child1Copy, uint16_t child1Offset,
                      int16_t child1Person, uint16_t child2Form, uint16_t child2Copy,
                      uint16_t child2Offset, int16_t child2Person, uint16_t wLogicalForm1,
                      uint16_t wLogicalForm2);

#endif
