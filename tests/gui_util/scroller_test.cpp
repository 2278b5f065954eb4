// XScroller over a headless window with two scroll-bar controls.
#include <gtest/gtest.h>

#include <memory>

#include "gui_util/xscroller.h"
#include "gui_util/xwindow.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/metrics.h"

namespace {

// Checks the scrolling arithmetic on its own and then a scroller wired to a headless window. A
// scroller turns line, page, thumb and absolute moves into a document origin, clamps it to the
// document's extent less the view, and then brings the bar thumb and the window's pixels into line
// with it. Bars and view depend on each other, because a shown bar takes room from the view. The
// scrollers work on the host's window and bars, so the tests declare the host first, which makes
// it the last to be destroyed.
constexpr int32_t kBar = tk::metrics::kScrollBarThickness;

// A window on the stack hosting the bars (an XWindow would delete itself).
class Host : public XWindowBase {
public:
    Host(int32_t width, int32_t height) {
        CreateWin(tk::WinType::kDocument, {0, 0, width, height}, "host", 0, tk::kNullWindow, 0);
        // The bars start in makeshift places; the scroller positions a bar when it shows it, as
        // the placement checks below confirm.
        hBar = tk::CreateControl(mWin, tk::WinType::kHScrollBar, 1, {0, 0, 10, kBar}, "", 0);
        vBar = tk::CreateControl(mWin, tk::WinType::kVScrollBar, 2, {0, 0, kBar, 10}, "", 0);
    }
    ~Host() override { tk::Destroy(mWin); }
    // Takes the height before the width, while the rectangle it builds wants the width first:
    // MakeScroller(1000, 0) is a tall document without width. The view starts as the host's whole
    // client area, from which the scroller takes the room for its bars.
    std::unique_ptr<XScroller> MakeScroller(int32_t docHeight, int32_t docWidth) {
        return std::make_unique<XScroller>(
            this, hBar, XScroller::kBarControl, vBar, XScroller::kBarControl,
            tk::Rect{0, 0, docWidth, docHeight}, tk::GetClientRect(mWin));
    }
    tk::Window hBar = tk::kNullWindow;
    tk::Window vBar = tk::kNullWindow;
};

class gui_util_Scroller : public ::testing::Test {
protected:
    // The toolkit's state is global, so it is reset before and after a test. By the second reset
    // the host, a local of the test body, is already gone.
    gui_util_Scroller() { tk::headless::Reset(); }
    ~gui_util_Scroller() override { tk::headless::Reset(); }
};

TEST_F(gui_util_Scroller, ClampAndThumbArithmetic) {
    struct Case {
        int32_t extent, offset, view, clamped;
    };
    // The largest offset is extent - view, but not less than 0: 500 - 200 = 300 holds 301 back to
    // 300, and a document of 100 in a view of 200 stays at 0. The last case, 100000 - 200 = 99800,
    // needs more than 16 bits.
    const Case clamps[] = {
        {500, 300, 200, 300}, {500, 301, 200, 300}, {500, -5, 200, 0},
        {100, 50, 200, 0},    {0, 7, 0, 0},         {100000, 99999, 200, 99800},
    };
    for (const Case& c : clamps) {
        EXPECT_EQ(XScroller::ClampOffset(c.extent, c.offset, c.view), c.clamped)
            << c.extent << " " << c.offset;
    }
    // A thumb runs from 0 to the extent, while an offset ends at extent - view, so the two are
    // scaled: thumb 250 gives 250 * 300 / 500 = 150, and offset 150 gives 150 * 500 / 300 = 250.
    struct Thumb {
        int32_t extent, value, view, offset, thumb;
    };
    // ThumbToOffset(extent, value, view) = offset; OffsetToThumb(extent, offset, view) = thumb.
    const Thumb thumbs[] = {
        {500, 0, 200, 0, 0},        // thumb 0 is offset 0
        {500, 500, 200, 300, 500},  // the bar's end is the last offset, and back
        {500, 250, 200, 150, 250}, {100, 50, 200, 0, 0},  // view larger than the document
        {0, 10, 0, 0, 0},                                 // an empty document never divides by zero
    };
    for (const Thumb& t : thumbs) {
        EXPECT_EQ(XScroller::ThumbToOffset(t.extent, t.value, t.view), t.offset)
            << t.extent << " " << t.value;
        EXPECT_EQ(XScroller::OffsetToThumb(t.extent, t.offset, t.view), t.thumb)
            << t.extent << " " << t.offset;
    }
    // Extent equal to view: offsets clamp to 0, and a stray offset still does not divide by 0.
    EXPECT_EQ(XScroller::OffsetToThumb(200, 0, 200), 0);
    // Here extent - view, the divisor, is 0; the stray offset is put at the bar's end, 200.
    EXPECT_EQ(XScroller::OffsetToThumb(200, 5, 200), 200);
}

TEST_F(gui_util_Scroller, BarsTakeTheirRoomOnlyWhileTheDocumentIsLarger) {
    Host host(300, 200);
    auto s = host.MakeScroller(100, 0);  // shorter and narrower than the view
    EXPECT_FALSE(s->IsHBarShown());
    EXPECT_FALSE(s->IsVBarShown());
    EXPECT_EQ(s->GetView(), (tk::Rect{0, 0, 300, 200}));
    EXPECT_FALSE(tk::IsVisible(host.vBar));

    // SetExtent also takes the height first, so 500 brings up the vertical bar and the width of 0
    // leaves the horizontal one hidden.
    s->SetExtent(500, 0, 0, 0);  // grows past the view: the vertical bar comes back
    EXPECT_TRUE(s->IsVBarShown());
    EXPECT_TRUE(tk::IsVisible(host.vBar));
    EXPECT_EQ(s->GetView(), (tk::Rect{0, 0, 300 - kBar, 200}));
    EXPECT_EQ(tk::GetOuterRect(host.vBar), (tk::Rect{300 - kBar, 0, 300, 200}));
    // Starting at -1 makes a call that sets nothing fail the checks.
    int32_t lo = -1, hi = -1;
    tk::ScrollGetRange(host.vBar, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // The bar's range is the whole extent, not extent - view, which is why the thumb conversions
    // have to scale.
    EXPECT_EQ(hi, 500);

    s->SetExtent(500, 1000, 0, 0);  // and wider: both bars, a square corner left free
    EXPECT_TRUE(s->IsHBarShown());
    EXPECT_EQ(s->GetView(), (tk::Rect{0, 0, 300 - kBar, 200 - kBar}));
    EXPECT_EQ(tk::GetOuterRect(host.hBar), (tk::Rect{0, 200 - kBar, 300 - kBar, 200}));
    EXPECT_EQ(tk::GetOuterRect(host.vBar), (tk::Rect{300 - kBar, 0, 300, 200 - kBar}));

    s->SetExtent(100, 0, 0, 0);  // shrinks again: both hidden, the view whole
    EXPECT_FALSE(s->IsHBarShown());
    EXPECT_FALSE(s->IsVBarShown());
    EXPECT_EQ(s->GetView(), (tk::Rect{0, 0, 300, 200}));
}

TEST_F(gui_util_Scroller, MovesAreClampedSnappedAndReachTheEndOfAnyDocument) {
    struct Case {
        const char* name;
        int32_t docHeight;
        int32_t step;  // 0: no snapping
        int32_t wantY;
        // A lambda that captures nothing converts to this pointer, so a case can carry its own
        // move.
        void (*move)(XScroller&);
    };
    // Snapping cuts an offset down to a multiple of the step: 40 becomes 3 * 13 = 39, and the
    // bottom 300 becomes 23 * 13 = 299, just short of the true end. Without a step set, a line is
    // 16 and a page is the view height, 200; a second page down would reach 400 and is held at
    // 300. An action code the scroller does not know leaves the origin alone.
    const Case cases[] = {
        {"snap 13 at 40", 2000, 13, 39, [](XScroller& s) { s.ScrollTo(0, 40); }},
        {"bottom 500/200", 500, 0, 300, [](XScroller& s) { s.ScrollBottom(); }},
        {"bottom snapped", 500, 13, 299, [](XScroller& s) { s.ScrollBottom(); }},
        {"bottom past 0x7000", 100000, 0, 100000 - 200, [](XScroller& s) { s.ScrollBottom(); }},
        {"top", 500, 0, 0,
         [](XScroller& s) {
             s.ScrollBottom();
             s.ScrollTop();
         }},
        {"line up at top", 500, 0, 0, [](XScroller& s) { s.LineUp(); }},
        {"line down", 500, 0, 16, [](XScroller& s) { s.LineDown(); }},
        {"page down", 500, 0, 200, [](XScroller& s) { s.PageDown(); }},
        {"page down twice", 500, 0, 300,
         [](XScroller& s) {
             s.PageDown();
             s.PageDown();
         }},
        {"thumb at the end", 500, 0, 300,
         [](XScroller& s) { s.OnVScrollEvent(tk::SC_THUMB, 500); }},
        {"thumb tracking", 500, 0, 150,
         [](XScroller& s) { s.OnVScrollEvent(tk::SC_THUMBTRACK, 250); }},
        {"bar page down", 500, 0, 200, [](XScroller& s) { s.OnVScrollEvent(tk::SC_PAGE_DOWN, 0); }},
        {"unknown action", 500, 0, 0, [](XScroller& s) { s.OnVScrollEvent(9, 400); }},
    };
    for (const Case& c : cases) {
        tk::headless::Reset();
        Host host(300, 200);
        auto s = host.MakeScroller(c.docHeight, 0);
        if (c.step != 0) {
            s->SetLineStep(c.step);
            s->SnapToLines();
        }
        c.move(*s);
        EXPECT_EQ(s->GetOrigin().y, c.wantY) << c.name;
        EXPECT_EQ(s->GetOrigin().x, 0) << c.name;
        // The thumb must also follow moves that did not come from the bar, or it would show a
        // stale place.
        EXPECT_EQ(tk::ScrollGetPos(host.vBar), XScroller::OffsetToThumb(c.docHeight, c.wantY, 200))
            << c.name;
    }
}

TEST_F(gui_util_Scroller, HorizontalMovesAndAMissingBar) {
    Host host(300, 200);
    // A height of 0 needs no vertical bar, so the view keeps the full width of 300. The end is
    // then 1000 - 300 = 700, and one line back is 700 - 16 = 684.
    auto s = host.MakeScroller(0, 1000);
    int32_t viewW = s->GetView().Width();
    EXPECT_EQ(viewW, 300);
    s->ScrollEnd();
    EXPECT_EQ(s->GetOrigin().x, 1000 - viewW);
    s->OnHScrollEvent(tk::SC_LINE_UP, 0);
    EXPECT_EQ(s->GetOrigin().x, 1000 - viewW - 16);
    s->ScrollHome();
    EXPECT_EQ(s->GetOrigin().x, 0);
    s->OnHScrollEvent(tk::SC_PAGE_DOWN, 0);
    EXPECT_EQ(s->GetOrigin().x, viewW);

    // Without a vertical bar y never moves and stays as it is in the conversions.
    XScroller noV(&host, host.hBar, XScroller::kBarControl, tk::kNullWindow, 0, {0, 0, 1000, 5000},
                  tk::GetClientRect(host.mWin));
    noV.ScrollTo(50, 400);
    EXPECT_EQ(noV.GetOrigin(), (tk::Point{50, 0}));
    // x loses the origin's 50, so 60 becomes 10, while y passes through as 7.
    EXPECT_EQ(noV.DocToView({60, 7}), (tk::Point{10, 7}));
}

TEST_F(gui_util_Scroller, SmallMovesScrollThePixelsAndLargeOnesRepaint) {
    Host host(300, 200);
    auto s = host.MakeScroller(1000, 200);
    // The area that moves is the view cut at the document's width.
    tk::Rect view = s->GetView();
    view.right = 200;
    // Paints left over from creation are done now, so the log starts with what LineDown itself
    // causes.
    tk::UpdateWindow(host.mWin);
    tk::headless::ClearDrawLog();
    s->LineDown();
    const auto& log = tk::headless::DrawLog();
    ASSERT_GE(log.size(), 2u);
    // Pending paints are flushed, then the view moves up by one step.
    EXPECT_EQ(log[0].op, "update");
    EXPECT_EQ(log[1].op, "scroll");
    EXPECT_EQ(log[1].rect, view);
    // Negative, because the content goes up when the origin moves down.
    EXPECT_EQ(log[1].value, -16);

    tk::headless::ClearDrawLog();
    // The move equals the view's height, so no row on screen could be reused after it.
    s->PageDown();  // a whole view: repainted, not scrolled
    bool scrolled = false, invalidated = false;
    for (const auto& r : tk::headless::DrawLog()) {
        if (r.op == "scroll")
            scrolled = true;
        if (r.op == "invalidate" && r.rect == view)
            invalidated = true;
    }
    EXPECT_FALSE(scrolled);
    EXPECT_TRUE(invalidated);

    tk::headless::ClearDrawLog();
    s->ScrollTo(0, s->GetOrigin().y);  // no change: nothing moves
    for (const auto& r : tk::headless::DrawLog())
        EXPECT_NE(r.op, "scroll");
}

TEST_F(gui_util_Scroller, ConversionsAreInverse) {
    Host host(300, 200);
    auto s = host.MakeScroller(5000, 4000);
    // The origin is away from 0 on both axes, since at 0 the conversions would be inverse even if
    // they did nothing.
    s->ScrollTo(123, 456);
    // Points outside the view and one with a negative coordinate are included, as the conversions
    // shift without clamping.
    const tk::Point points[] = {{0, 0}, {5, 7}, {-30, 90}, {4000, 5000}, {123, 456}};
    for (tk::Point p : points) {
        EXPECT_EQ(s->ViewToDoc(s->DocToView(p)), p);
        EXPECT_EQ(s->DocToView(s->ViewToDoc(p)), p);
    }
    EXPECT_EQ(s->DocToView({123, 456}), (tk::Point{0, 0}));
    EXPECT_EQ(s->ViewRectToDoc({0, 0, 10, 13}), (tk::Rect{123, 456, 133, 469}));
}

TEST_F(gui_util_Scroller, ResizeReplacesTheBarsAndKeepsThemWhenTooSmall) {
    Host host(300, 200);
    auto s = host.MakeScroller(1000, 0);
    // Puts the origin at 1000 - 200 = 800. The view of 500 set next allows 1000 - 500 = 500 at
    // most, so the resize has to pull it back.
    s->ScrollBottom();
    s->Resize({0, 0, 400, 500});
    EXPECT_EQ(s->GetView(), (tk::Rect{0, 0, 400 - kBar, 500}));
    EXPECT_EQ(tk::GetOuterRect(host.vBar), (tk::Rect{400 - kBar, 0, 400, 500}));
    EXPECT_EQ(s->GetYPage(), 500);
    EXPECT_EQ(s->GetOrigin().y, 500);  // clamped to the new end

    tk::Rect before = tk::GetOuterRect(host.vBar);
    // A width smaller than the bar leaves no room for a view beside it.
    s->Resize({0, 0, 10, 500});  // narrower than a bar: the placement stays
    EXPECT_EQ(tk::GetOuterRect(host.vBar), before);
}

}  // namespace
