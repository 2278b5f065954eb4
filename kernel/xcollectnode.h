// XCollectNode: the doubly linked list node that window objects and list lines derive from.
//
// Both links are null in a node that is in no list. InsertAfter wants an unlinked node (the run
// time's assertion report otherwise) and puts it between this node and its successor. Unlink
// joins the neighbours and clears both links. DeleteFollowing deletes every node after this
// one, in order, through the virtual destructor, and leaves this node's next link null (the
// nodes it pointed at are gone).
#pragma once

class XCollectNode {
public:
    XCollectNode() = default;
    XCollectNode(const XCollectNode&) = delete;
    XCollectNode& operator=(const XCollectNode&) = delete;
    virtual ~XCollectNode() = default;

    XCollectNode* GetNext() const { return next_; }
    XCollectNode* GetPrev() const { return prev_; }
    void SetNext(XCollectNode* node) { next_ = node; }
    void SetPrev(XCollectNode* node) { prev_ = node; }
    void SetLinks(XCollectNode* prev, XCollectNode* next) {
        prev_ = prev;
        next_ = next;
    }
    void InsertAfter(XCollectNode* pNewNextNode);
    void Unlink();
    void DeleteFollowing();

private:
    XCollectNode* next_ = nullptr;
    XCollectNode* prev_ = nullptr;
};
