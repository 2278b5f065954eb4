// The progress window: the redraw rule, Cancel and event processing, the task window
// blocked while it is up, the bar, closing, the titles and the caller checks.
#include <gtest/gtest.h>

#include <string>

#include "gui_test_util.h"
#include "gui_util/xprogress.h"
#include "kernel/kreport.h"
#include "platform/toolkit/draw.h"
#include "resources/gui/progressids.h"

namespace {

using guitest::GuiTest;
using gui_util_Progress = GuiTest;

// Runs progress windows on the headless toolkit and judges them by what ends up there: control
// titles, surface pixels, the draw log and event counters. A test allocates the object, creates
// its window with a range and a Cancel choice, feeds it positions, and hands it to Close, which
// also deletes it, so nothing may be read through the pointer afterwards. The draw log and the
// counters run on across calls, so a test clears the log or takes a snapshot before the step it
// measures. gDeleted is shared in the same way and is set to 0 before a test counts with it.
int gDeleted = 0;

// Counts its deletion, which the window's destruction does.
class CountedProgress : public XProgress {
public:
    ~CountedProgress() override { ++gDeleted; }
};

// Reads the control's title instead of computing a value, so it gives what is on screen: with
// range 100 and position 19 it still returns 10%.
std::string Percent(const XProgress& p) {
    return tk::GetTitle(tk::GetControl(p.mWin, PROGRESS_PERCENT));
}

// Fills drawn into the progress window since the log was cleared: one pair per bar drawing.
int BarFills(const XProgress& p) {
    int fills = 0;
    for (const tk::DrawRecord& r : tk::headless::DrawLog()) {
        // The log can hold other windows and other operations, so both the window and the kind of
        // record are checked.
        if (r.win == p.mWin && r.op == "fill")
            ++fills;
    }
    return fills;
}

// A Cancel press waiting in the queue: it reaches the window only when events are processed.
void QueueCancel(const XProgress& p) {
    tk::Event ev;
    ev.type = tk::E_CONTROL;
    ev.ctl.id = PROGRESS_CANCEL;
    ev.ctl.ci.type = tk::WinType::kPushButton;
    ev.ctl.ci.win = tk::GetControl(p.mWin, PROGRESS_CANCEL);
    // Posting leaves the press unhandled for now, unlike ClickControl, whose effect the task
    // window test sees at once.
    tk::core::Post(p.mWin, ev);
}

TEST_F(gui_util_Progress, RedrawsOnlyWhenThePositionCrossesATenUnitStep) {
    struct Step {
        int32_t position;
        bool redraws;
        const char* percent;  // control 4 afterwards
    };
    // The steps of a case run in order on one window, so whether a step redraws depends on the
    // last position drawn before it.
    struct Case {
        int32_t range;
        std::vector<Step> steps;
    };
    // The step is ten units of position, not ten percent, and the percentage is cut, not rounded:
    // 999 of 1000 shows 99% and 20 of 30 shows 66%. Going from 50 to 40 crosses a step, while 45
    // stays within the one that starts at 40.
    const Case cases[] = {
        // The window was drawn at 0 when it appeared: 1 to 9 change nothing.
        {100,
         {{1, false, "0%"},
          {9, false, "0%"},
          {10, true, "10%"},
          {19, false, "10%"},
          {20, true, "20%"},
          {100, true, "100%"}}},
        // Every 1 % with range 1000.
        {1000,
         {{5, false, "0%"},
          {10, true, "1%"},
          {15, false, "1%"},
          {20, true, "2%"},
          {999, true, "99%"}}},
        // Range 10 x files, position 10 x files done: every step redraws.
        {30, {{10, true, "33%"}, {20, true, "66%"}, {30, true, "100%"}}},
        // Going back below the last step redraws too.
        {100, {{50, true, "50%"}, {40, true, "40%"}, {45, false, "40%"}}},
    };
    for (const Case& c : cases) {
        auto* p = new XProgress;
        p->SetText("Building");
        ASSERT_EQ(p->Create(c.range, true, nullptr), 1);
        for (const Step& s : c.steps) {
            // Cleared per step, so that fills from creation or from an earlier step are not
            // counted as this one's.
            tk::headless::ClearDrawLog();
            // Taken before the call, since a step without a redraw must leave the shown position
            // alone: at 19 of 100 GetPosition gives 19 and GetShownPosition stays at 10.
            const int32_t before = p->GetShownPosition();
            p->SetPosition(s.position);
            SCOPED_TRACE("range " + std::to_string(c.range) + " position " +
                         std::to_string(s.position));
            EXPECT_EQ(p->GetPosition(), s.position);
            EXPECT_EQ(p->GetShownPosition(), s.redraws ? s.position : before);
            EXPECT_EQ(Percent(*p), s.percent);
            EXPECT_EQ(BarFills(*p) > 0, s.redraws);
        }
        p->Close();
    }
}

// A caller that polls IsCancelled learns of a queued press after a position that redraws, because
// SetPosition processes events on that path. Position 5 stays in the step drawn at 0, position 10
// leaves it.
TEST_F(gui_util_Progress, CancelIsSeenThroughTheEventsProcessedAfterARedraw) {
    auto* p = new XProgress;
    ASSERT_EQ(p->Create(100, true, "Federal"), 1);
    EXPECT_TRUE(tk::IsVisible(tk::GetControl(p->mWin, PROGRESS_CANCEL)));
    QueueCancel(*p);
    p->SetPosition(5);  // no redraw: the press still waits
    EXPECT_FALSE(p->IsCancelled());
    p->SetPosition(10);
    EXPECT_TRUE(p->IsCancelled());
    p->Close();
}

TEST_F(gui_util_Progress, WithoutCancelTheButtonIsHiddenAndNoEventIsProcessed) {
    auto* p = new XProgress;
    ASSERT_EQ(p->Create(100, false, "Federal"), 1);
    EXPECT_FALSE(tk::IsVisible(tk::GetControl(p->mWin, PROGRESS_CANCEL)));
    QueueCancel(*p);
    // Snapshot after Create, so that any events processed while the window came up do not count.
    const int64_t pumps = tk::headless::GetCounters().pendingPumps;
    // Positions 10 to 100 each cross a step and redraw, so the unchanged counter shows that
    // redrawing alone does not process events when Cancel is off.
    for (int32_t pos = 0; pos <= 100; pos += 10)
        p->SetPosition(pos);
    EXPECT_EQ(tk::headless::GetCounters().pendingPumps, pumps);
    EXPECT_EQ(Percent(*p), "100%");
    // The press reaches the window later, and a window that may not be cancelled ignores it.
    tk::ProcessPendingEvents();
    EXPECT_FALSE(p->IsCancelled());
    // SetText shows the message at once and processes events even so.
    p->SetText("Writing");
    EXPECT_EQ(tk::GetTitle(tk::GetControl(p->mWin, PROGRESS_TEXT)), "Writing");
    // The snapshot is older than the explicit ProcessPendingEvents above, which accounts for one
    // of the two; SetText adds the other.
    EXPECT_EQ(tk::headless::GetCounters().pendingPumps, pumps + 2);
    p->Close();
}

TEST_F(gui_util_Progress, TheTaskWindowTakesNoInputWhileTheWindowIsUp) {
    gDeleted = 0;
    bool ran = false;
    // The checks run from the idle callback because they need the task window of a running
    // application.
    tk::headless::OnIdle([&] {
        ran = true;
        const tk::Window task = tk::TaskWindow();
        // A list window of the program inside the task window.
        const tk::Window doc = tk::CreateWin(tk::WinType::kDocument, {10, 10, 300, 200}, "Batches",
                                             0, task, 0, nullptr, nullptr);
        // Two levels below the task window, so the refusals further down show that disabling the
        // task window also shuts out its descendants.
        const tk::Window list = tk::CreateWin(tk::WinType::kChild, {0, 0, 200, 100}, "list", 0, doc,
                                              0, nullptr, nullptr);

        auto* p = new CountedProgress;
        p->SetText("Building the batch");
        ASSERT_EQ(p->Create(100, true, nullptr), 1);
        EXPECT_EQ(gpCurrentProgress, p);
        EXPECT_FALSE(tk::IsEnabled(task));
        EXPECT_EQ(tk::GetTitle(p->mWin), "Progress");
        EXPECT_EQ(tk::GetTitle(tk::GetControl(p->mWin, PROGRESS_TEXT)), "Building the batch");
        EXPECT_EQ(tk::GetFocus(), tk::GetControl(p->mWin, PROGRESS_CANCEL));
        EXPECT_TRUE(tk::IsVisible(p->mWin));

        // The key, the mouse press and the command are refused once each, hence the plus 3.
        const int64_t refused = tk::headless::GetCounters().refusedInputs;
        EXPECT_FALSE(tk::headless::Key(list, 'x'));
        EXPECT_FALSE(tk::headless::Mouse(list, tk::E_MOUSE_DOWN, {5, 5}));
        EXPECT_FALSE(tk::headless::Command(task, 1131));
        EXPECT_EQ(tk::headless::GetCounters().refusedInputs, refused + 3);
        // Its own Cancel button still works.
        EXPECT_TRUE(tk::headless::ClickControl(p->mWin, PROGRESS_CANCEL));
        EXPECT_TRUE(p->IsCancelled());

        // Close deletes p, so the handle is copied first; asking for the type of a destroyed
        // window gives kNone.
        const tk::Window win = p->mWin;
        p->Close();
        EXPECT_EQ(gDeleted, 1);
        EXPECT_EQ(gpCurrentProgress, nullptr);
        EXPECT_EQ(tk::GetType(win), tk::WinType::kNone);
        EXPECT_TRUE(tk::IsEnabled(task));
        EXPECT_TRUE(tk::headless::Key(list, 'x'));
        // Ends the run, so that RunApplication returns to the test.
        tk::DestroyApplication();
    });
    tk::AppConfig config;
    tk::RunApplication(config);
    // Without this the test would pass with no check made if the callback were not called.
    EXPECT_TRUE(ran);
}

TEST_F(gui_util_Progress, TheUserCannotCloseIt) {
    auto* p = new XProgress;
    ASSERT_EQ(p->Create(100, true, "Send"), 1);
    const tk::Window win = p->mWin;
    // Neither a close request nor a mouse press ends the window; its type stays kTopLevel until
    // the program itself calls Close.
    tk::headless::Close(win);
    tk::headless::Mouse(win, tk::E_MOUSE_DOWN, {2, 2});
    EXPECT_EQ(tk::GetType(win), tk::WinType::kTopLevel);
    EXPECT_EQ(tk::GetTitle(win), "Send");
    p->Close();
    EXPECT_EQ(tk::GetType(win), tk::WinType::kNone);
}

TEST_F(gui_util_Progress, TheBarFillsBlueFromTheLeftInsideASunkenFrame) {
    auto* p = new XProgress;
    ASSERT_EQ(p->Create(200, false, nullptr), 1);
    const tk::Rect bar = p->GetBarRect();
    EXPECT_EQ(bar, tk::GetOuterRect(tk::GetControl(p->mWin, PROGRESS_BAR)));
    // An empty bar would make the pixel positions below meaningless.
    ASSERT_FALSE(bar.IsEmpty());
    p->SetPosition(50);  // a quarter
    const tk::Surface* s = tk::GetSurface(p->mWin);
    ASSERT_NE(s, nullptr);
    // Rectangles leave out their right and bottom edges, so at 50 of 200 the blue runs up to split
    // - 1 and split itself is already white. For a bar 200 pixels wide that is 50 blue columns.
    const int32_t split = bar.left + bar.Width() / 4;
    const int32_t y = (bar.top + bar.bottom) / 2;
    EXPECT_EQ(s->Pixel(bar.left, y), tk::kBlue);
    EXPECT_EQ(s->Pixel(split - 1, y), tk::kBlue);
    EXPECT_EQ(s->Pixel(split, y), tk::kWhite);
    EXPECT_EQ(s->Pixel(bar.right - 1, y), tk::kWhite);
    // The frame lies one pixel outside the bar: at left - 1 and top - 1, but at right and bottom
    // themselves, as those are already past the last bar pixel. Dark edges at the upper left and
    // white ones at the lower right give the sunken look.
    EXPECT_EQ(s->Pixel(bar.left - 1, y), tk::kDarkGray);     // left edge
    EXPECT_EQ(s->Pixel(split, bar.top - 1), tk::kDarkGray);  // top edge
    EXPECT_EQ(s->Pixel(bar.right, y), tk::kWhite);           // right edge
    EXPECT_EQ(s->Pixel(split, bar.bottom), tk::kWhite);      // bottom edge
    // A repaint clears the window to light grey and draws the bar again.
    p->Redraw();
    EXPECT_EQ(s->Pixel(bar.left - 4, y), tk::kLightGray);
    EXPECT_EQ(s->Pixel(bar.left, y), tk::kBlue);
    p->Close();
}

TEST_F(gui_util_Progress, EnableCancelAndTheAnimation) {
    auto* p = new XProgress;
    ASSERT_EQ(p->Create(100, true, nullptr), 1);
    // EnableCancel returns the setting it replaces: true from Create here, then false from this
    // call.
    EXPECT_TRUE(p->EnableCancel(false));
    EXPECT_FALSE(tk::IsVisible(tk::GetControl(p->mWin, PROGRESS_CANCEL)));
    EXPECT_FALSE(p->EnableCancel(true));
    EXPECT_TRUE(tk::IsVisible(tk::GetControl(p->mWin, PROGRESS_CANCEL)));

    // The arguments are the first icon and the number of icons. The first step draws 500 itself
    // and the fourth wraps back to it.
    p->StartAnimation(500, 3);
    tk::headless::ClearDrawLog();
    for (int i = 0; i < 4; ++i)
        p->StepAnimation();
    std::vector<int32_t> icons;
    const tk::Rect place = tk::GetOuterRect(tk::GetControl(p->mWin, PROGRESS_ICON));
    for (const tk::DrawRecord& r : tk::headless::DrawLog()) {
        if (r.op != "icon")
            continue;
        icons.push_back(r.value);
        EXPECT_EQ(r.rect.left, place.left);
        EXPECT_EQ(r.rect.top, place.top);
    }
    EXPECT_EQ(icons, (std::vector<int32_t>{500, 501, 502, 500}));
    p->Close();
}

// SetText and SetPosition must work with no window behind them. Close then has no window whose
// destruction would delete the object, so the deletion has to happen without one.
TEST_F(gui_util_Progress, ClosingAWindowThatWasNeverMadeDeletesTheObjectOnly) {
    gDeleted = 0;
    auto* p = new CountedProgress;
    p->SetText("never shown");
    p->SetPosition(50);
    p->Close();
    EXPECT_EQ(gDeleted, 1);
}

// EXPECT_EXIT runs its block in a child process, so the failed assertion ends the child, and
// neither the reporter nor the undeleted objects affect this one. The expected text may be any
// part of the child's error output.
TEST_F(gui_util_Progress, PositionsOutsideTheRangeAndAnEmptyRangeAreCallerErrors) {
    EXPECT_EXIT(
        {
            KRecordingReporter reporter;
            auto* p = new XProgress;
            p->Create(100, true, nullptr);
            p->SetPosition(101);
        },
        testing::ExitedWithCode(1), "Assertion Failed : Position >= 0 && Position <= m_Range");
    // No window is made here: the bounds are checked on the bare object too, at the nearest value
    // below the range.
    EXPECT_EXIT(
        {
            KRecordingReporter reporter;
            auto* p = new XProgress;
            p->SetPosition(-1);
        },
        testing::ExitedWithCode(1), "Position >= 0");
    // Zero is the largest range that is refused; SetRange stops it before a position is set.
    EXPECT_EXIT(
        {
            KRecordingReporter reporter;
            XProgress* p = new XProgress;
            p->SetRange(0);
        },
        testing::ExitedWithCode(1), "range > 0");
}

}  // namespace
