// XScroller: the scrolling state of a list window.
//
// It keeps the document extent (all lines), the view (the part of the window's client area
// that shows the document: the client rectangle less the scroll bars shown), the origin (the
// document point shown at the view's top left corner) and the window's two scroll-bar
// controls. Scroll-bar events and key moves become offsets; offsets are always kept within
// 0 .. extent - view (an out-of-range request is clamped, never refused), lowered to a multiple
// of the step in a direction whose snap flag is on. A small move scrolls the window's pixels
// (pending paints are flushed first) and only the uncovered strip is repainted; a move of a
// whole view or more repaints the view.
//
// A bar "exists" when its control is not null; the x offset changes only when the horizontal
// bar exists, the y offset only when the vertical one does, and the conversions between view
// and document coordinates leave a coordinate without a bar unchanged. The scroller places,
// sizes, shows and hides only bars of kind kBarControl. A bar of that kind is hidden while the
// view is at least as large as the document in its direction, and its room goes to the view.
// The bars' range is 0 .. extent, so the thumb reaches the end when the view shows the end.
//
// Coordinates are 32-bit: ScrollEnd and ScrollBottom go to the real end of any document.
// A window too small to hold its bars keeps its old bar placement until it grows.
#pragma once

#include <cstdint>

#include "platform/toolkit/toolkit.h"

class XWindowBase;

class XScroller {
public:
    // The toolkit's scroll type of a scroll-bar control (the lists' bars).
    static constexpr int16_t kBarControl = 2;

    // Shows both bars, places them (the view loses their strips), scrolls to 0, 0 (which hides
    // a bar the document does not need), and sets the steps to 16 and the pages to the size of
    // the view that is left. Snapping is off. A page is always the view's size: showing or
    // hiding a bar and Resize set it again.
    XScroller(XWindowBase* owner, tk::Window hBar, int16_t hKind, tk::Window vBar, int16_t vKind,
              const tk::Rect& extent, const tk::Rect& view);
    virtual ~XScroller() = default;
    XScroller(const XScroller&) = delete;
    XScroller& operator=(const XScroller&) = delete;

    // ---- slots ----
    // Actions 1 line, 2 line forward, 3 page, 4 page forward, 5 and 6 the thumb (set and
    // tracking, at `thumb` in range units); other actions do nothing.
    virtual void OnHScrollEvent(int16_t action, int32_t thumb);
    virtual void OnVScrollEvent(int16_t action, int32_t thumb);
    virtual void LineRight();
    virtual void LineLeft();
    virtual void PageRight();
    virtual void PageLeft();
    virtual void ScrollHome();
    virtual void ScrollEnd();
    virtual void LineDown();
    virtual void LineUp();
    virtual void PageDown();
    virtual void PageUp();
    virtual void ScrollTop();
    virtual void ScrollBottom();

    void SetLineStep(int32_t step) { mYStep = step; }
    void SnapToLines() { mSnapY = true; }

    const tk::Rect& GetExtent() const { return mExtent; }
    const tk::Rect& GetView() const { return mView; }
    tk::Point GetOrigin() const { return mOrigin; }
    int32_t GetXStep() const { return mXStep; }
    int32_t GetYStep() const { return mYStep; }
    int32_t GetXPage() const { return mXPage; }
    int32_t GetYPage() const { return mYPage; }
    bool IsHBarShown() const { return mHShown; }
    bool IsVBarShown() const { return mVShown; }

    // A new document size (arguments in this order); the offsets are clamped again and, when
    // the window is big enough for its bars, the view is repainted and the bars updated.
    void SetExtent(int32_t bottom, int32_t right, int32_t top, int32_t left);
    // The window's new client rectangle (every E_SIZE).
    void Resize(const tk::Rect& view);
    void ScrollTo(int32_t x, int32_t y);

    tk::Point DocToView(tk::Point p) const;
    tk::Point ViewToDoc(tk::Point p) const;
    tk::Rect DocRectToView(const tk::Rect& r) const;
    tk::Rect ViewRectToDoc(const tk::Rect& r) const;

    // The pure arithmetic (exposed for tests). Offsets in 0 .. extent - view.
    static int32_t ClampOffset(int32_t extent, int32_t offset, int32_t view);
    static int32_t ThumbToOffset(int32_t extent, int32_t thumb, int32_t view);
    static int32_t OffsetToThumb(int32_t extent, int32_t offset, int32_t view);

protected:
    void ShowHBar(bool show);
    void ShowVBar(bool show);
    void PlaceBars();
    void LayoutBars();
    void UpdateBars();
    void PaintCorner();

private:
    int32_t ClampX(int32_t x) const;
    int32_t ClampY(int32_t y) const;
    bool HasHControl() const { return mHBar != tk::kNullWindow && mHKind == kBarControl; }
    bool HasVControl() const { return mVBar != tk::kNullWindow && mVKind == kBarControl; }
    tk::Window Win() const;

    XWindowBase* mpOwner;
    tk::Rect mExtent;
    tk::Rect mView;
    tk::Point mOrigin;
    int32_t mXStep = 16;
    int32_t mYStep = 16;
    int32_t mXPage = 0;
    int32_t mYPage = 0;
    bool mHShown = true;
    tk::Window mHBar;
    int16_t mHKind;
    bool mSnapX = false;
    bool mVShown = true;
    tk::Window mVBar;
    int16_t mVKind;
    bool mSnapY = false;
};
