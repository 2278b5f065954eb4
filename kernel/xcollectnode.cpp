#include "kernel/xcollectnode.h"

#include <cstddef>

#include "kernel/kassert.h"

void XCollectNode::InsertAfter(XCollectNode* pNewNextNode) {
    if (!KRTL_CHECK(pNewNextNode->GetNext() == NULL) ||
        !KRTL_CHECK(pNewNextNode->GetPrev() == NULL)) {
        pNewNextNode->Unlink();  // Tessaro: take it out of its old list first
    }
    XCollectNode* oldNext = next_;
    if (oldNext)
        oldNext->prev_ = pNewNextNode;
    pNewNextNode->prev_ = this;
    pNewNextNode->next_ = oldNext;
    next_ = pNewNextNode;
}

void XCollectNode::Unlink() {
    if (prev_)
        prev_->next_ = next_;
    if (next_)
        next_->prev_ = prev_;
    prev_ = next_ = nullptr;
}

void XCollectNode::DeleteFollowing() {
    XCollectNode* node = next_;
    next_ = nullptr;
    while (node) {
        XCollectNode* following = node->next_;
        delete node;
        node = following;
    }
}
