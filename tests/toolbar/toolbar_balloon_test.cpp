// Balloon help on the virtual clock: the delay of 6 ticks at rest, 1 tick when moving
// straight to a neighbour, balloons switched off, the string id offset, the screen's edges,
// missing strings and failed allocations, and balloons taken down with their buttons.
#include <cstring>

#include "platform/toolkit/metrics.h"
#include "tests/toolbar/toolbar_test_util.h"

namespace {

using namespace tbtest;
using tk::metrics::kCharWidth;
using tk::metrics::kLineHeight;

const tk::Color kBalloonYellow = tk::MakeColor(255, 255, 224);

using toolbar_Balloons = ToolbarTest;

TEST_F(toolbar_Balloons, ABalloonShowsAfterSixTicksAtRestBelowAndRightOfTheCursor) {
    Make();
    GuitButton* b = Slot(0);
    POINT p = On(b);
    Move(p);
    user::test::Advance(599);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(b->ticks, 5);
    user::test::Advance(1);
    ASSERT_EQ(Balloons().size(), 1u);
    HWND w = Balloons()[0];
    ASSERT_NE(b->balloon, nullptr);
    EXPECT_EQ(b->balloon->window, w);
    EXPECT_STREQ(b->balloon->text, "Open");
    EXPECT_EQ(b->balloon->length, 4);
    // Text rectangle {2, 0, W + 4, H + 2}; the window two pixels more each way.
    const int16_t tw = 4 * kCharWidth, th = kLineHeight;
    EXPECT_EQ(b->balloon->textRect,
              (RECT{2, 0, static_cast<int16_t>(tw + 4), static_cast<int16_t>(th + 2)}));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r, (RECT{static_cast<int16_t>(p.x + 16), static_cast<int16_t>(p.y + 16),
                       static_cast<int16_t>(p.x + 16 + tw + 6),
                       static_cast<int16_t>(p.y + 16 + th + 4)}));
    EXPECT_NE(user::test::Focus(), w);  // shown without activation
    // Light yellow behind black text, in a black border.
    EXPECT_EQ(user::test::WindowPixel(w, 0, 0), tk::kBlack);
    EXPECT_EQ(user::test::Pixel(w, 0, 5), kBalloonYellow);
    EXPECT_EQ(user::test::Pixel(w, 5, 5), tk::kBlack);  // inside the first glyph
    EXPECT_EQ(user::test::Pixel(w, tw + 3, th + 1), kBalloonYellow);
    // The timer keeps running while the cursor stays; the balloon stays too.
    user::test::Advance(1000);
    EXPECT_EQ(Balloons(), (std::vector<HWND>{w}));
    // Leaving the toolbar takes it down and stops the timer.
    Move(Below());
    user::test::Advance(100);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(b->timerId, 0);
    EXPECT_EQ(b->balloonShown, 0);
    EXPECT_EQ(toolbar::Lib().balloonDelayTicks, 6);
}

TEST_F(toolbar_Balloons, EveryMoveRestartsTheCountAndAPressTakesTheBalloonDown) {
    Make();
    GuitButton* b = Slot(0);
    Move(On(b));
    user::test::Advance(450);
    Move(On(b, 3, 3));
    user::test::Advance(550);
    EXPECT_TRUE(Balloons().empty());
    user::test::Advance(50);
    ASSERT_EQ(Balloons().size(), 1u);
    int64_t kills = user::test::KillTimerCalls();
    user::test::LeftDown();
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(b->timerId, 0);
    EXPECT_EQ(user::test::KillTimerCalls(), kills + 1);
    user::test::LeftUp();
    EXPECT_EQ(toolbar::Lib().balloonDelayTicks, 6);  // a click leaves the delay alone
}

TEST_F(toolbar_Balloons, StraightToTheNeighbourTakesOneTickOutAndBackSixAgain) {
    Make();
    GuitButton *a = Slot(2), *c = Slot(3);  // 1002 and 1003 side by side
    Move(On(a));
    user::test::Advance(650);
    ASSERT_EQ(Balloons().size(), 1u);
    Move(On(c));
    // a's next tick (at 700) sees the cursor gone and sets the delay to 0.
    user::test::Advance(60);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(toolbar::Lib().balloonDelayTicks, 0);
    user::test::Advance(39);
    EXPECT_TRUE(Balloons().empty());
    user::test::Advance(1);  // c's first tick, 100 ms after the move
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_STREQ(c->balloon->text, "Print");
    // Out of the toolbar and back: the full delay again.
    Move(Below());
    user::test::Advance(100);
    EXPECT_EQ(toolbar::Lib().balloonDelayTicks, 6);
    Move(On(a));
    user::test::Advance(599);
    EXPECT_TRUE(Balloons().empty());
    user::test::Advance(1);
    EXPECT_EQ(Balloons().size(), 1u);
}

TEST_F(toolbar_Balloons, SwitchedOffTheTimerRunsButNoBalloonShows) {
    UseResources(AppResources(ToolbarRecord({{1001, 0x11, 5}, {1002, 0x11, 0}})));
    Make();
    GUITTURNTOOLBARBALLOONOFF(tb_, 1);
    EXPECT_EQ(Slot(0)->balloonEnabled, 0);
    EXPECT_EQ(Slot(1)->balloonEnabled, 0);
    Move(On(Slot(0)));
    user::test::Advance(2000);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_NE(Slot(0)->timerId, 0);
    EXPECT_EQ(Slot(0)->ticks, 20);
    GUITTURNTOOLBARBALLOONOFF(tb_, 0);
    EXPECT_EQ(Slot(1)->balloonEnabled, 1);  // on, yet it has no string
    Move(On(Slot(0), 4, 4));
    user::test::Advance(600);
    EXPECT_EQ(Balloons().size(), 1u);
    // A button with string id 0 never starts a timer.
    int64_t timers = user::test::SetTimerCalls();
    Move(On(Slot(1)));
    user::test::Advance(2000);
    EXPECT_EQ(Slot(1)->timerId, 0);
    EXPECT_EQ(user::test::SetTimerCalls(), timers);
    EXPECT_TRUE(Balloons().empty());
}

TEST_F(toolbar_Balloons, TheStringIdOffsetAppliesToEveryLaterBalloon) {
    EXPECT_EQ(GUITSETSTRINGTABLEIDOFFSET(1000), 1000);
    Make();
    Move(On(Slot(0)));
    user::test::Advance(600);
    ASSERT_NE(Slot(0)->balloon, nullptr);
    EXPECT_STREQ(Slot(0)->balloon->text, "Ouvrir");
    GuitBalloon* single = GUITCREATEBALLOON(app_, 5);
    EXPECT_STREQ(single->text, "Ouvrir");
    GUITDESTROYBALLOON(single);
    GUITDESTROYBALLOON(nullptr);
}

TEST_F(toolbar_Balloons, BalloonsEndFlushWithTheScreensEdges) {
    const int sw = tk::metrics::kScreenWidth, sh = tk::metrics::kScreenHeight;
    const int w = 4 * kCharWidth + 6, h = kLineHeight + 4;  // "Open"
    struct Case {
        int cx, cy;
        int x, y;
    } cases[] = {
        {100, 100, 116, 116},       {sw - 10, 100, sw - w, 116},
        {100, sh - 5, 116, sh - h}, {sw + 50, sh + 50, sw - w, sh - h},
        {-40, -30, 0, 0},           {-16, -16, 0, 0},
    };
    for (const Case& c : cases) {
        user::test::MoveCursor(c.cx, c.cy);
        GuitBalloon* b = GUITCREATEBALLOON(app_, 5);
        ASSERT_NE(b, nullptr);
        RECT r;
        GetWindowRect(b->window, &r);
        EXPECT_EQ(r.left, c.x) << c.cx << "," << c.cy;
        EXPECT_EQ(r.top, c.y) << c.cx << "," << c.cy;
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
        GUITDESTROYBALLOON(b);
    }
    // Two lines: as wide as the longer, two lines high.
    user::test::MoveCursor(10, 10);
    GuitBalloon* two = GUITCREATEBALLOON(app_, 8);
    RECT r;
    GetWindowRect(two->window, &r);
    EXPECT_EQ(r.right - r.left, 5 * kCharWidth + 6);
    EXPECT_EQ(r.bottom - r.top, 2 * kLineHeight + 4);
    GUITDESTROYBALLOON(two);
    EXPECT_TRUE(Balloons().empty());
}

TEST_F(toolbar_Balloons, AMissingStringOrAFailedAllocationShowsNothingAndTriesNoMore) {
    UseResources(AppResources(ToolbarRecord({{1001, 0x11, 9}, {1002, 0x11, 5}})));  // no string 9
    Make();
    GuitButton* b = Slot(0);
    Move(On(b));
    user::test::Advance(1000);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_EQ(b->balloonShown, 1);
    ASSERT_NE(b->balloon, nullptr);
    EXPECT_EQ(b->balloon->window, kNoWindow);
    EXPECT_EQ(b->balloon->text, nullptr);
    GuitBalloon* single = GUITCREATEBALLOON(app_, 9);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->window, kNoWindow);
    GUITDESTROYBALLOON(single);
    Move(Below());
    user::test::Advance(100);
    EXPECT_EQ(b->balloonShown, 0);
    EXPECT_EQ(b->balloon, nullptr);

    // The balloon's record fails: counted as shown until the cursor leaves, no second try.
    int balloonAllocs = 0;
    toolbar::test::SetAllocHook([&](toolbar::AllocKind k) {
        if (k == toolbar::AllocKind::kBalloon)
            ++balloonAllocs;
        return k != toolbar::AllocKind::kBalloon;
    });
    GuitButton* c = Slot(1);
    Move(On(c));
    user::test::Advance(1000);
    EXPECT_EQ(balloonAllocs, 1);
    EXPECT_EQ(c->balloonShown, 1);
    EXPECT_EQ(c->balloon, nullptr);
    Move(On(c, 3, 3));       // a move inside: nothing
    user::test::LeftDown();  // a press with the null balloon
    user::test::LeftUp();
    EXPECT_EQ(c->balloonShown, 0);
    // The text's copy fails: no window either.
    toolbar::test::SetAllocHook(
        [](toolbar::AllocKind k) { return k != toolbar::AllocKind::kText; });
    Move(On(c, 5, 5));
    user::test::Advance(1000);
    EXPECT_TRUE(Balloons().empty());
    ASSERT_NE(c->balloon, nullptr);
    EXPECT_EQ(c->balloon->text, nullptr);
    toolbar::test::SetAllocHook(nullptr);
}

TEST_F(toolbar_Balloons, DestroyingAButtonOrItsToolbarTakesItsBalloonDown) {
    GuitButton* single = GUITCREATEBUTTON(host_, kNoObject, 5, GuitRect{10, 100, 24, 22},
                                          GuitRect{0, 0, 16, 15}, app_, 6, 0x11);
    Move(On(single));
    user::test::Advance(600);
    ASSERT_EQ(Balloons().size(), 1u);
    GUITDESTROYBUTTON(single);
    EXPECT_TRUE(Balloons().empty());
    EXPECT_TRUE(user::test::WindowsOfClass(toolbar::kBalloonClass).empty());

    Make();
    Move(On(Slot(3)));
    user::test::Advance(600);
    ASSERT_EQ(Balloons().size(), 1u);
    GUITDESTROYTOOLBAR(tb_);
    tb_ = nullptr;
    EXPECT_TRUE(user::test::WindowsOfClass(toolbar::kBalloonClass).empty());
    user::test::Advance(1000);

    // And with the program's window: the records stay until GUITDESTROYTOOLBAR.
    Make();
    Move(On(Slot(0)));
    user::test::Advance(600);
    ASSERT_EQ(Balloons().size(), 1u);
    GuitButton* b = Slot(0);
    DestroyWindow(host_);
    EXPECT_TRUE(user::test::WindowsOfClass(toolbar::kBalloonClass).empty());
    EXPECT_EQ(b->balloon, nullptr);
    EXPECT_EQ(b->timerId, 0);
}

}  // namespace
