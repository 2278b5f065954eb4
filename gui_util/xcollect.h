// The list node that window objects derive from. (The kernel's XCollectNode takes its place
// once the kernel has it; until then this minimal node with the same members serves.)
#pragma once

class XCollectNode {
 public:
  XCollectNode() = default;
  virtual ~XCollectNode() = default;
  XCollectNode* GetNext() const { return mpNext; }
  XCollectNode* GetPrev() const { return mpPrev; }
  void SetNext(XCollectNode* node) { mpNext = node; }
  void SetPrev(XCollectNode* node) { mpPrev = node; }

 private:
  XCollectNode* mpNext = nullptr;
  XCollectNode* mpPrev = nullptr;
};
