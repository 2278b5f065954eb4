/*
 * Turns scroll-bar events, key moves and size changes into one document origin, then brings the
 * pixels and the bars into line with it. Every scrolling slot ends in ScrollTo, which clamps the
 * request, shifts or invalidates the view and calls UpdateBars. UpdateBars may show or hide a bar,
 * and that changes mView, the page sizes and the largest allowed offset, so the origin is clamped
 * again there. mView and the two shown flags must therefore change together: mView already
 * excludes the strips of the bars that are shown.
 */
#include "gui_util/xscroller.h"

#include <cstdlib>

#include "gui_util/xwindow.h"
#include "platform/toolkit/draw.h"

namespace {

// Rounds down to a multiple of step: offset 37 with step 16 gives 32. A step of 0 or less switches
// rounding off, which also keeps the remainder from dividing by zero.
int32_t Snap(int32_t offset, int32_t step, bool snap) {
    if (!snap || step <= 0)
        return offset;
    return offset - offset % step;
}

}  // namespace

XScroller::XScroller(XWindowBase* owner, tk::Window hBar, int16_t hKind, tk::Window vBar,
                     int16_t vKind, const tk::Rect& extent, const tk::Rect& view)
    : mpOwner(owner),
      mExtent(extent),
      mView(view),
      mHBar(hBar),
      mHKind(hKind),
      mVBar(vBar),
      mVKind(vKind) {
    // The shown flags start as true, so the controls are made visible to match. UpdateBars acts
    // only when a flag has to change.
    if (mHBar != tk::kNullWindow)
        tk::SetVisible(mHBar, true);
    if (mVBar != tk::kNullWindow)
        tk::SetVisible(mVBar, true);
    // The strips must be cut from the view before the first ScrollTo, because clamping and the
    // show-or-hide test both compare the document with mView.
    PlaceBars();
    ScrollTo(0, 0);
    // The pages are the view that the bars leave once shown or hidden, so that a page move
    // never overshoots by a bar's thickness.
    mXPage = mView.Width();
    mYPage = mView.Height();
    mSnapX = false;
    mSnapY = false;
}

tk::Window XScroller::Win() const {
    return mpOwner != nullptr ? mpOwner->mWin : tk::kNullWindow;
}

// ---- arithmetic ----

int32_t XScroller::ClampOffset(int32_t extent, int32_t offset, int32_t view) {
    // The upper limit comes first and the zero test last, so a document smaller than the view ends
    // at 0: extent 100, view 300, offset 50 gives -200, then 0.
    if (offset > extent - view)
        offset = extent - view;
    if (offset < 0)
        offset = 0;
    return offset;
}

// Maps a thumb position in 0 .. extent onto an offset in 0 .. extent - view. With extent 1000 and
// view 200, thumb 500 gives 500 * 800 / 1000 = 400.
int32_t XScroller::ThumbToOffset(int32_t extent, int32_t thumb, int32_t view) {
    if (view > extent || thumb == 0 || extent <= 0)
        return 0;
    // The product is taken in 64 bits, since two large 32-bit values would overflow before the
    // division.
    return static_cast<int32_t>(static_cast<int64_t>(thumb) * (extent - view) / extent);
}

// The inverse of ThumbToOffset: with extent 1000 and view 200, offset 400 gives thumb 500 and the
// last offset, 800, gives 1000. Both divisions drop the fraction, so a round trip can lose a unit:
// with view 700, offset 100 gives thumb 333, which maps back to 99.
int32_t XScroller::OffsetToThumb(int32_t extent, int32_t offset, int32_t view) {
    if (view > extent || offset == 0)
        return 0;
    // A clamped offset is 0 when the view equals the extent; this only guards the division.
    if (extent - view <= 0)
        return extent;
    return static_cast<int32_t>(static_cast<int64_t>(offset) * extent / (extent - view));
}

// Clamping comes before snapping, so the result is both in range and a multiple of the step. With
// extent 100, view 30 and step 16, a request for 90 becomes 70, then 64; the other order would end
// at 70.
int32_t XScroller::ClampX(int32_t x) const {
    return Snap(ClampOffset(mExtent.Width(), x, mView.Width()), mXStep, mSnapX);
}

int32_t XScroller::ClampY(int32_t y) const {
    return Snap(ClampOffset(mExtent.Height(), y, mView.Height()), mYStep, mSnapY);
}

// ---- slots ----

void XScroller::OnHScrollEvent(int16_t action, int32_t thumb) {
    switch (action) {
        case tk::SC_LINE_UP:
            LineLeft();
            break;
        case tk::SC_LINE_DOWN:
            LineRight();
            break;
        case tk::SC_PAGE_UP:
            PageLeft();
            break;
        case tk::SC_PAGE_DOWN:
            PageRight();
            break;
        case tk::SC_THUMB:
        case tk::SC_THUMBTRACK:
            // The thumb arrives in the range UpdateBars gave the bar, 0 .. extent width, so it is
            // converted before use. Tracking is handled like the final position, so the document
            // follows the drag.
            ScrollTo(ThumbToOffset(mExtent.Width(), thumb, mView.Width()), mOrigin.y);
            break;
        default:
            break;
    }
}

void XScroller::OnVScrollEvent(int16_t action, int32_t thumb) {
    switch (action) {
        case tk::SC_LINE_UP:
            LineUp();
            break;
        case tk::SC_LINE_DOWN:
            LineDown();
            break;
        case tk::SC_PAGE_UP:
            PageUp();
            break;
        case tk::SC_PAGE_DOWN:
            PageDown();
            break;
        case tk::SC_THUMB:
        case tk::SC_THUMBTRACK:
            ScrollTo(mOrigin.x, ThumbToOffset(mExtent.Height(), thumb, mView.Height()));
            break;
        default:
            break;
    }
}

void XScroller::LineRight() {
    // The sum may lie outside the document; ScrollTo clamps it, so none of the line and page moves
    // tests for the ends.
    ScrollTo(mOrigin.x + mXStep, mOrigin.y);
}
void XScroller::LineLeft() {
    ScrollTo(mOrigin.x - mXStep, mOrigin.y);
}
void XScroller::PageRight() {
    ScrollTo(mOrigin.x + mXPage, mOrigin.y);
}
void XScroller::PageLeft() {
    ScrollTo(mOrigin.x - mXPage, mOrigin.y);
}
void XScroller::ScrollHome() {
    ScrollTo(0, mOrigin.y);
}
// The end of the document, whatever its size; the clamp gives the last offset.
void XScroller::ScrollEnd() {
    ScrollTo(mExtent.Width(), mOrigin.y);
}
void XScroller::LineDown() {
    ScrollTo(mOrigin.x, mOrigin.y + mYStep);
}
void XScroller::LineUp() {
    ScrollTo(mOrigin.x, mOrigin.y - mYStep);
}
void XScroller::PageDown() {
    ScrollTo(mOrigin.x, mOrigin.y + mYPage);
}
void XScroller::PageUp() {
    ScrollTo(mOrigin.x, mOrigin.y - mYPage);
}
void XScroller::ScrollTop() {
    ScrollTo(mOrigin.x, 0);
}
void XScroller::ScrollBottom() {
    // The full height is past the last offset, and the clamp brings it back to extent - view.
    ScrollTo(mOrigin.x, mExtent.Height());
}

// ---- geometry ----

void XScroller::SetExtent(int32_t bottom, int32_t right, int32_t top, int32_t left) {
    // The arguments come as bottom, right, top, left, while the rectangle is built as left, top,
    // right, bottom.
    mExtent = tk::Rect{left, top, right, bottom};
    // The origin is set directly and not through ScrollTo: the document itself has changed, so
    // shifting old pixels would be of no use and the whole view is invalidated instead.
    if (mHBar != tk::kNullWindow)
        mOrigin.x = ClampX(mOrigin.x);
    if (mVBar != tk::kNullWindow)
        mOrigin.y = ClampY(mOrigin.y);
    int32_t thick = tk::ScrollBarThickness();
    bool fits =
        (!HasHControl() || thick < mView.Height()) && (!HasVControl() || thick < mView.Width());
    if (fits) {
        tk::InvalidateRect(Win(), &mView);
        UpdateBars();
    }
}

void XScroller::Resize(const tk::Rect& view) {
    // The new rectangle still includes the strips of the bars. If the window is too small the
    // method stops here, with mView left as the full rectangle and the origin and the bars
    // untouched.
    mView = view;
    int32_t thick = tk::ScrollBarThickness();
    if ((HasHControl() && thick >= mView.Height()) || (HasVControl() && thick >= mView.Width()))
        return;
    // Takes a strip for each bar control, even a hidden one. The room of the hidden bars is given
    // back further down, after LayoutBars has used the reduced view.
    PlaceBars();
    mOrigin.x = ClampX(mOrigin.x);
    mOrigin.y = ClampY(mOrigin.y);
    LayoutBars();
    // With a 300 by 200 client and bars 16 thick, the view is 284 by 184 at this point; a hidden
    // horizontal bar makes it 200 high again. A higher view lowers the largest y offset, hence the
    // second clamp.
    if (HasHControl() && !mHShown) {
        mView.bottom += tk::GetOuterRect(mHBar).Height();
        mOrigin.y = ClampY(mOrigin.y);
    }
    if (HasVControl() && !mVShown) {
        mView.right += tk::GetOuterRect(mVBar).Width();
        mOrigin.x = ClampX(mOrigin.x);
    }
    if (mHBar != tk::kNullWindow)
        mXPage = mView.Width();
    if (mVBar != tk::kNullWindow)
        mYPage = mView.Height();
    tk::InvalidateRect(Win(), &mView);
    UpdateBars();
}

void XScroller::ScrollTo(int32_t x, int32_t y) {
    tk::Point old = mOrigin;
    tk::Window win = Win();
    if (mHBar != tk::kNullWindow) {
        mOrigin.x = ClampX(x);
        tk::Rect area = mView;
        // A document shorter than the view leaves blank space below it, which need not move.
        if (mExtent.Height() < mView.Height())
            area.bottom = mView.top + mExtent.Height();
        // The pixels move against the offset: going from 0 to 16 gives dx = -16, a shift to the
        // left.
        int32_t dx = old.x - mOrigin.x;
        // After a move of a whole view no pixel on screen can be reused, so the area is repainted.
        if (std::abs(dx) >= mView.Width()) {
            tk::InvalidateRect(win, &area);
        } else if (dx != 0) {
            tk::UpdateWindow(win);
            tk::ScrollRect(win, area, dx, 0);
        }
    }
    if (mVBar != tk::kNullWindow) {
        mOrigin.y = ClampY(y);
        tk::Rect area = mView;
        if (mExtent.Width() < mView.Width())
            area.right = mView.left + mExtent.Width();
        int32_t dy = old.y - mOrigin.y;
        if (std::abs(dy) >= mView.Height()) {
            tk::InvalidateRect(win, &area);
        } else if (dy != 0) {
            tk::UpdateWindow(win);
            tk::ScrollRect(win, area, 0, dy);
        }
    }
    // Runs even when nothing moved; the constructor's ScrollTo(0, 0) relies on this to hide bars
    // that are not needed.
    UpdateBars();
}

// Takes off the origin and adds the view's corner: a document y of 160 with origin 128 and view
// top 10 is shown at 42.
tk::Point XScroller::DocToView(tk::Point p) const {
    if (mHBar != tk::kNullWindow)
        p.x = p.x + mView.left - mOrigin.x;
    if (mVBar != tk::kNullWindow)
        p.y = p.y + mView.top - mOrigin.y;
    return p;
}

tk::Point XScroller::ViewToDoc(tk::Point p) const {
    if (mHBar != tk::kNullWindow)
        p.x = p.x - mView.left + mOrigin.x;
    if (mVBar != tk::kNullWindow)
        p.y = p.y - mView.top + mOrigin.y;
    return p;
}

tk::Rect XScroller::DocRectToView(const tk::Rect& r) const {
    // Both corners shift by the same amount, so the rectangle keeps its size.
    tk::Point a = DocToView({r.left, r.top});
    tk::Point b = DocToView({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

tk::Rect XScroller::ViewRectToDoc(const tk::Rect& r) const {
    tk::Point a = ViewToDoc({r.left, r.top});
    tk::Point b = ViewToDoc({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

// ---- bars ----

void XScroller::UpdateBars() {
    if (mHBar != tk::kNullWindow) {
        if (mHKind == kBarControl) {
            bool show = mView.Width() < mExtent.Width();
            // ShowHBar must run only on a change, because each call moves mView.bottom by the
            // bar's height; a repeated call would take or give the strip twice.
            if (show != mHShown)
                ShowHBar(show);
        }
        tk::ScrollSetRange(mHBar, 0, mExtent.Width());
        tk::ScrollSetProportion(mHBar, 0);
        tk::ScrollSetPos(mHBar, OffsetToThumb(mExtent.Width(), mOrigin.x, mView.Width()));
    }
    if (mVBar != tk::kNullWindow) {
        if (mVKind == kBarControl) {
            // The height is read after the horizontal bar has been settled, since showing that bar
            // may have made the view too low for the document.
            bool show = mView.Height() < mExtent.Height();
            if (show != mVShown)
                ShowVBar(show);
        }
        tk::ScrollSetRange(mVBar, 0, mExtent.Height());
        tk::ScrollSetProportion(mVBar, 0);
        tk::ScrollSetPos(mVBar, OffsetToThumb(mExtent.Height(), mOrigin.y, mView.Height()));
    }
    PaintCorner();
}

// Cuts the strips off the current mView, so it must start from a rectangle that still includes
// them. For 300 by 200 and thickness 16 the view becomes 284 by 184, the horizontal bar covers x 0
// .. 284 at y 184 .. 200, and the vertical bar covers y 0 .. 184 at x 284 .. 300.
void XScroller::PlaceBars() {
    int32_t thick = tk::ScrollBarThickness();
    tk::Rect former = mView;
    tk::Rect h{}, v{};
    if (HasHControl()) {
        mView.bottom -= thick;
        h = {former.left, former.bottom - thick, former.right, former.bottom};
    }
    if (HasVControl()) {
        mView.right -= thick;
        v = {former.right - thick, former.top, former.right, former.bottom};
    }
    if (HasHControl() && HasVControl()) {
        // The bars give up the corner they share, unless that would leave a bar with no length.
        if (h.Width() - v.Width() > 0)
            h.right -= v.Width();
        if (v.Height() - h.Height() > 0)
            v.bottom -= h.Height();
    }
    if (HasHControl())
        tk::Move(mHBar, h);
    if (HasVControl())
        tk::Move(mVBar, v);
}

// Lays the bars along the edges of a view from which both strips have been taken. A bar whose
// partner is hidden also runs over the partner's end of the corner.
void XScroller::LayoutBars() {
    int32_t hHeight = HasHControl() ? tk::GetOuterRect(mHBar).Height() : 0;
    int32_t vWidth = HasVControl() ? tk::GetOuterRect(mVBar).Width() : 0;
    if (HasHControl()) {
        int32_t right = mView.right + (HasVControl() && !mVShown ? vWidth : 0);
        tk::Move(mHBar, {mView.left, mView.bottom, right, mView.bottom + hHeight});
    }
    if (HasVControl()) {
        int32_t bottom = mView.bottom + (HasHControl() && !mHShown ? hHeight : 0);
        tk::Move(mVBar, {mView.right, mView.top, mView.right + vWidth, bottom});
    }
}

void XScroller::ShowHBar(bool show) {
    mHShown = show;
    tk::SetVisible(mHBar, show);
    int32_t height = tk::GetOuterRect(mHBar).Height();
    mView.bottom += show ? -height : height;
    if (mVBar != tk::kNullWindow)
        mYPage = mView.Height();
    if (HasVControl()) {
        // The vertical bar follows the view's bottom edge, into the freed strip or out of it.
        tk::Rect v = tk::GetOuterRect(mVBar);
        v.bottom += show ? -height : height;
        tk::Move(mVBar, v);
    }
    mOrigin.y = ClampY(mOrigin.y);
    if (!show) {
        // mView.bottom has already moved down, so the strip the bar has just left is the last
        // `height` pixels of the view. When the bar is shown it covers the strip itself.
        tk::Rect strip{mView.left, mView.bottom - height, mView.right, mView.bottom};
        tk::InvalidateRect(Win(), &strip);
    }
}

void XScroller::ShowVBar(bool show) {
    mVShown = show;
    tk::SetVisible(mVBar, show);
    int32_t width = tk::GetOuterRect(mVBar).Width();
    mView.right += show ? -width : width;
    if (mHBar != tk::kNullWindow)
        mXPage = mView.Width();
    if (HasHControl()) {
        tk::Rect h = tk::GetOuterRect(mHBar);
        h.right += show ? -width : width;
        tk::Move(mHBar, h);
    }
    // A wider view lowers the largest x offset, so the old one may now be out of range.
    mOrigin.x = ClampX(mOrigin.x);
    if (!show) {
        tk::Rect strip{mView.right - width, mView.top, mView.right, mView.bottom};
        tk::InvalidateRect(Win(), &strip);
    }
}

void XScroller::PaintCorner() {
    if (!HasHControl() || !HasVControl())
        return;
    tk::Rect h = tk::GetOuterRect(mHBar);
    tk::Rect v = tk::GetOuterRect(mVBar);
    tk::Rect corner{v.left, h.top, v.right, h.bottom};
    tk::Window win = Win();
    // With both bars hidden the corner belongs to the document and is repainted with it; with both
    // shown it is filled grey. With one shown nothing is done, since that bar reaches into the
    // corner.
    if (!mHShown && !mVShown) {
        tk::InvalidateRect(win, &corner);
    } else if (mHShown && mVShown && mExtent.Width() > mView.Width() &&
               mExtent.Height() > mView.Height()) {
        tk::SaveDrawTools(win);
        tk::SetBrush(win, tk::Brush{tk::kLightGray, tk::BrushKind::kSolid});
        tk::SetPen(win, tk::Pen{tk::kLightGray, 1, false});
        tk::DrawRect(win, corner);
        tk::RestoreDrawTools(win);
    }
}
