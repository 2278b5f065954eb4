// The toolkit core over the headless backend: dispatch and deferred free, input routing
// (disabled chains, modal blocking, dialog keys), nested modal loops with hooks, timers,
// painting and the application loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/draw.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/metrics.h"
#include "platform/toolkit/toolkit.h"

namespace {

using namespace tk;

// A recorder handler: every event it gets, as "type:id" strings, with optional actions.
struct Recorder {
    std::vector<std::string> events;
    std::function<void(Window, Event*)> onEvent;
};

int32_t RecordingHandler(Window w, Event* ev) {
    auto* r = static_cast<Recorder*>(GetData(w));
    if (r == nullptr)
        return 0;
    std::string e = std::to_string(ev->type);
    if (ev->type == E_CONTROL)
        e += ":" + std::to_string(ev->ctl.id) + (ev->ctl.ci.dblClick ? "d" : "");
    if (ev->type == E_FOCUS)
        e += ev->focus.active ? ":1" : ":0";
    if (ev->type == E_CHAR)
        e += ":" + std::to_string(ev->chr.ch);
    r->events.push_back(e);
    if (r->onEvent)
        r->onEvent(w, ev);
    return 0;
}

WinDef TwoButtonDialog(int32_t resId) {
    WinDef def(4);
    def[0] = {WinType::kDialog, resId, {100, 100, 300, 200}, "Test dialog", 0, 0, 0};
    def[1] = {WinType::kPushButton, 1, {10, 70, 60, 90}, "OK", kFlagDefault, 0, 0};
    def[2] = {WinType::kPushButton, 2, {70, 70, 120, 90}, "Cancel", 0, 0, 0};
    def[3] = {};
    return def;
}

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
};

using platform_ToolkitDispatch = ToolkitTest;

TEST_F(platform_ToolkitDispatch, WindowDestroyedInsideItsOwnHandlerIsFreedAfterward) {
    Recorder rec;
    Window w = CreateWin(WinType::kDocument, {0, 0, 100, 100}, "doc", 0, kNullWindow, 0,
                         RecordingHandler, &rec);
    ASSERT_NE(w, kNullWindow);
    bool queriedDuringDestroy = false;
    rec.onEvent = [&](Window win, Event* ev) {
        if (ev->type == E_CLOSE) {
            Destroy(win);
            // The window is gone for everyone once its E_DESTROY has run.
            EXPECT_EQ(GetType(win), WinType::kNone);
        }
        if (ev->type == E_DESTROY)
            queriedDuringDestroy = GetTitle(win) == "doc";
    };
    EXPECT_TRUE(headless::Close(w));
    EXPECT_TRUE(queriedDuringDestroy);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"0", "5", "1"}));
    // A stale handle names nothing and takes no input.
    EXPECT_FALSE(headless::Close(w));
    SetTitle(w, "x");
    EXPECT_EQ(GetTitle(w), "");
}

TEST_F(platform_ToolkitDispatch, ChildrenAndOwnedWindowsAreDestroyedBeforeTheirParent) {
    std::vector<std::string> order;
    static std::vector<std::string>* sOrder;
    sOrder = &order;
    auto handler = +[](Window w, Event* ev) -> int32_t {
        if (ev->type == E_DESTROY)
            sOrder->push_back(GetTitle(w));
        return 0;
    };
    Window parent = CreateWin(WinType::kDocument, {0, 0, 200, 200}, "parent", 0, kNullWindow, 0,
                              handler, nullptr);
    CreateWin(WinType::kChild, {0, 0, 50, 50}, "child", 0, parent, 0, handler, nullptr);
    CreateWin(WinType::kPopup, {0, 0, 50, 50}, "owned", 0, parent, 0, handler, nullptr);
    Destroy(parent);
    EXPECT_EQ(order, (std::vector<std::string>{"child", "owned", "parent"}));
}

TEST_F(platform_ToolkitDispatch, NoEventReachesAWindowAfterItsDestroy) {
    Recorder rec;
    Window w = CreateWin(WinType::kDocument, {0, 0, 100, 100}, "doc", 0, kNullWindow, 0,
                         RecordingHandler, &rec);
    CreateTimer(w, 10);
    InvalidateRect(w, nullptr);
    rec.onEvent = [](Window win, Event* ev) {
        // Destroying again from inside E_DESTROY must not recurse.
        if (ev->type == E_DESTROY)
            Destroy(win);
    };
    Destroy(w);
    headless::AdvanceClock(100);
    EXPECT_EQ(rec.events.back(), "1");
}

using platform_ToolkitInput = ToolkitTest;

TEST_F(platform_ToolkitInput, DisabledAncestorBlocksInputToDescendants) {
    Recorder rec;
    Window top = CreateWin(WinType::kDocument, {0, 0, 300, 300}, "top", 0, kNullWindow, 0,
                           RecordingHandler, &rec);
    Window child =
        CreateWin(WinType::kChild, {10, 10, 100, 100}, "child", 0, top, 0, RecordingHandler, &rec);
    Window button = CreateControl(child, WinType::kPushButton, 10, {0, 0, 40, 20}, "B", 0);
    SetEnabled(top, false);
    int64_t refusedBefore = headless::GetCounters().refusedInputs;
    EXPECT_FALSE(headless::Click(button));
    EXPECT_FALSE(headless::Key(child, 'a'));
    EXPECT_FALSE(headless::Mouse(child, E_MOUSE_DOWN, {5, 5}));
    EXPECT_EQ(headless::GetCounters().refusedInputs, refusedBefore + 3);
    SetEnabled(top, true);
    EXPECT_TRUE(headless::Click(button));
    EXPECT_EQ(rec.events.back(), "15:10");
}

TEST_F(platform_ToolkitInput, ModalDialogBlocksOlderWindowsButNotNewerTopLevels) {
    Recorder older;
    Window doc = CreateWin(WinType::kDocument, {0, 0, 300, 300}, "doc", 0, kNullWindow, 0,
                           RecordingHandler, &older);
    bool olderRefused = false, newerAccepted = false;
    headless::OnModal({}, [&](Window dlg) {
        olderRefused = !headless::Key(doc, 'x');
        Window progress = CreateWin(WinType::kTopLevel, {0, 0, 100, 50}, "progress", 0,
                                    ScreenWindow(), 0, RecordingHandler, &older);
        newerAccepted = headless::Key(progress, 'y');
        Destroy(progress);
        headless::ClickControl(dlg, 1);
    });
    Recorder dlgRec;
    dlgRec.onEvent = [](Window w, Event* ev) {
        if (ev->type == E_CONTROL)
            Destroy(w);
    };
    EXPECT_NE(CreateModalDialog(TwoButtonDialog(500), RecordingHandler, &dlgRec), kNullWindow);
    EXPECT_TRUE(olderRefused);
    EXPECT_TRUE(newerAccepted);
    EXPECT_TRUE(headless::Key(doc, 'z'));
}

TEST_F(platform_ToolkitInput, DialogKeysFollowTheDialogManager) {
    struct Case {
        int32_t key;
        std::string expected;  // the dialog's last event
    };
    const Case cases[] = {{K_ENTER, "15:1"}, {K_ESC, "15:2"}};
    for (const Case& c : cases) {
        Recorder rec;
        WinDef def = TwoButtonDialog(501);
        def.insert(def.begin() + 3, WinDefItem{WinType::kListBox, 7, {0, 0, 80, 60}, "", 0, 0, 0});
        Window dlg = CreateDialog(def, RecordingHandler, &rec);
        Window list = GetControl(dlg, 7);
        ListAdd(list, -1, "a");
        SetFocus(list);
        // Enter goes to the default button even while a list has the focus.
        EXPECT_TRUE(headless::Key(kNullWindow, c.key));
        EXPECT_EQ(rec.events.back(), c.expected);
        Destroy(dlg);
    }
}

TEST_F(platform_ToolkitInput, TabCyclesFocusAndEditTakesCharacters) {
    WinDef def = TwoButtonDialog(502);
    def.insert(def.begin() + 1,
               WinDefItem{WinType::kEdit, 3, {0, 0, 80, 20}, "", kFlagPassword, 0, 0});
    Recorder rec;
    Window dlg = CreateDialog(def, RecordingHandler, &rec);
    Window edit = GetControl(dlg, 3);
    EXPECT_EQ(GetFocus(), edit);  // the first control takes the focus
    headless::Key(kNullWindow, 'a');
    headless::Key(kNullWindow, 'b');
    headless::Key(kNullWindow, 8);
    EXPECT_EQ(GetTitle(edit), "a");
    headless::Key(kNullWindow, K_TAB);
    EXPECT_EQ(GetFocus(), GetControl(dlg, 1));
    headless::Key(kNullWindow, K_BTAB);
    EXPECT_EQ(GetFocus(), edit);
}

using platform_ToolkitModal = ToolkitTest;

int32_t CloseOnControl(Window w, Event* ev) {
    if (ev->type == E_CONTROL || ev->type == E_CLOSE) {
        auto* result = static_cast<int32_t*>(GetData(w));
        if (result != nullptr)
            *result = ev->type == E_CLOSE ? -1 : ev->ctl.id;
        Destroy(w);
    }
    return 0;
}

TEST_F(platform_ToolkitModal, NestedModalLoopsAreAnsweredInOrder) {
    int32_t inner = 0, outer = 0;
    headless::OnModal({600, "", "", nullptr}, [&](Window dlg) {
        // The outer dialog opens a second one before it answers.
        CreateModalDialog(TwoButtonDialog(601), CloseOnControl, &inner);
        headless::ClickControl(dlg, 2);
    });
    headless::OnModal({601, "", "", nullptr}, headless::PressButton(1));
    CreateModalDialog(TwoButtonDialog(600), CloseOnControl, &outer);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 2);
    ASSERT_EQ(headless::ModalLog().size(), 2u);
    EXPECT_EQ(headless::ModalLog()[0].resId, 600);
    EXPECT_EQ(headless::ModalLog()[1].texts, (std::vector<std::string>{"OK", "Cancel"}));
}

TEST_F(platform_ToolkitModal, MatchByCaptionAndTextAndUnansweredDialogsAreClosed) {
    int32_t result = 0;
    headless::OnModal({0, "", "Cancel", nullptr}, headless::PressButton(2));
    CreateModalDialog(TwoButtonDialog(700), CloseOnControl, &result);
    EXPECT_EQ(result, 2);
    headless::OnModal({0, "Other caption", "", nullptr}, headless::PressButton(1));
    int64_t before = headless::GetCounters().unansweredModals;
    CreateModalDialog(TwoButtonDialog(701), CloseOnControl, &result);
    EXPECT_EQ(result, -1);  // closed by the loop, the hook for another caption untouched
    EXPECT_EQ(headless::GetCounters().unansweredModals, before + 1);
    EXPECT_FALSE(headless::ModalLog().back().answered);
}

TEST_F(platform_ToolkitModal, DialogIsShownAfterCreateAndNotBefore) {
    bool visibleAtCreate = true, visibleInLoop = false;
    static bool* sAtCreate;
    sAtCreate = &visibleAtCreate;
    auto handler = +[](Window w, Event* ev) -> int32_t {
        if (ev->type == E_CREATE)
            *sAtCreate = IsVisible(w);
        if (ev->type == E_CONTROL)
            Destroy(w);
        return 0;
    };
    headless::OnModal({}, [&](Window dlg) {
        visibleInLoop = IsVisible(dlg);
        headless::ClickControl(dlg, 1);
    });
    CreateModalDialog(TwoButtonDialog(702), handler, nullptr);
    EXPECT_FALSE(visibleAtCreate);
    EXPECT_TRUE(visibleInLoop);
}

using platform_ToolkitTimers = ToolkitTest;

TEST_F(platform_ToolkitTimers, TicksOnTheVirtualClockAndDieWithTheWindow) {
    struct Ticks {
        int count = 0;
    } ticks;
    auto handler = +[](Window w, Event* ev) -> int32_t {
        if (ev->type == E_TIMER)
            ++static_cast<Ticks*>(GetData(w))->count;
        return 0;
    };
    Window w = CreateWin(WinType::kChild, {0, 0, 10, 10}, "t", 0, kNullWindow, 0, handler, &ticks);
    EXPECT_GT(CreateTimer(w, 100), 0);
    int appTicks = 0;
    int32_t app = CreateAppTimer(250, [&](int32_t) { ++appTicks; });
    headless::AdvanceClock(99);
    EXPECT_EQ(ticks.count, 0);
    headless::AdvanceClock(501);
    EXPECT_EQ(ticks.count, 6);
    EXPECT_EQ(appTicks, 2);
    KillTimer(app);
    Destroy(w);
    headless::AdvanceClock(1000);
    EXPECT_EQ(ticks.count, 6);
    EXPECT_EQ(appTicks, 2);
    EXPECT_EQ(CreateTimer(w, 100), 0);
}

using platform_ToolkitPaint = ToolkitTest;

TEST_F(platform_ToolkitPaint, InvalidAreasMergeIntoOneUpdateClippedToItAndUpdateNowPaintsAtOnce) {
    std::vector<Rect> painted;
    static std::vector<Rect>* sPainted;
    sPainted = &painted;
    auto handler = +[](Window w, Event* ev) -> int32_t {
        if (ev->type == E_UPDATE) {
            sPainted->push_back(ev->update.rect);
            SetBrush(w, {kBlue, BrushKind::kSolid});
            SetPen(w, {kBlack, 1, true});
            // The whole window, of which only the area being repainted changes.
            DrawRect(w, GetClientRect(w));
        }
        return 0;
    };
    Window w =
        CreateWin(WinType::kChild, {0, 0, 100, 50}, "p", 0, kNullWindow, 0, handler, nullptr);
    ProcessPendingEvents();
    // Shown at creation: painted whole once.
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (Rect{0, 0, 100, 50}));
    painted.clear();
    ClearWindow(w, kWhite);
    Rect a{0, 0, 10, 10}, b{20, 5, 30, 40};
    InvalidateRect(w, &a);
    InvalidateRect(w, &b);
    ProcessPendingEvents();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (Rect{0, 0, 30, 40}));
    EXPECT_EQ(GetSurface(w)->Pixel(25, 35), kBlue);
    EXPECT_EQ(GetSurface(w)->Pixel(35, 35), kWhite);
    // Outside E_UPDATE nothing is clipped.
    DrawRect(w, GetClientRect(w));
    EXPECT_EQ(GetSurface(w)->Pixel(35, 35), kBlue);
    Rect c{50, 0, 60, 10};
    InvalidateRect(w, &c);
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 2u);
    // Scrolling up by 10 leaves a strip at the bottom to repaint.
    ScrollRect(w, {0, 0, 100, 50}, 0, -10);
    ProcessPendingEvents();
    EXPECT_EQ(painted.back(), (Rect{0, 40, 100, 50}));
    EXPECT_EQ(GetSurface(w)->Pixel(25, 25), kBlue);
    EXPECT_NE(headless::FormatDrawLog(w).find("scroll"), std::string::npos);
}

TEST_F(platform_ToolkitPaint, DrawingToolsAreSavedAndRestoredPerWindow) {
    Window w =
        CreateWin(WinType::kChild, {0, 0, 100, 50}, "p", 0, kNullWindow, 0, nullptr, nullptr);
    Window other =
        CreateWin(WinType::kChild, {0, 0, 100, 50}, "q", 0, kNullWindow, 0, nullptr, nullptr);
    SetForeColor(w, kBlue);
    SaveDrawTools(w);
    SetForeColor(w, kWhite);
    SetFontFamily(w, FontFamily::kFixed);
    RestoreDrawTools(w);
    EXPECT_EQ(GetDrawTools(w).fore, kBlue);
    EXPECT_EQ(GetDrawTools(w).font.family, FontFamily::kSystem);
    EXPECT_EQ(GetDrawTools(other).fore, kBlack);
    EXPECT_EQ(GetTextWidth(w, "hello", 3), 3 * metrics::kCharWidth);
    EXPECT_EQ(GetWindowFontMetrics(w).Height(), metrics::kLineHeight);
    DrawText(w, 5, 20, "Hi");
    EXPECT_EQ(GetSurface(w)->Pixel(5 + 3, 19), kBlue);
}

using platform_ToolkitApplication = ToolkitTest;

TEST_F(platform_ToolkitApplication, RunsTheIdleScriptAndEndsWithTheTaskWindow) {
    Recorder rec;
    headless::OnIdle([&] {
        EXPECT_TRUE(headless::Command(TaskWindow(), 1110));
        MenuSetItemEnabled(TaskWindow(), 1110, false);
        MenuUpdate(TaskWindow());
        EXPECT_FALSE(headless::Command(TaskWindow(), 1110));
    });
    headless::OnIdle([] { DestroyApplication(); });
    static const MenuItemSpec items[] = {{1100, "&File", 0, false},
                                         {1110, "&Receive...", 1, false},
                                         {0, nullptr, 1, false},
                                         {1140, "E&xit", 1, false},
                                         {0, nullptr, -1, false}};
    static const MenuSpec menu{9000, items};
    static const MenuSpec* menus[] = {&menu};
    RegisterMenus(menus, 1);
    AppConfig config;
    config.menuBarId = 9000;
    config.title = "Task";
    config.taskHandler = RecordingHandler;
    config.taskData = &rec;
    EXPECT_EQ(RunApplication(config), 0);
    EXPECT_FALSE(ApplicationRunning());
    EXPECT_EQ(rec.events.front(), "0");
    EXPECT_EQ(rec.events.back(), "1");
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "13"), rec.events.end());
    EXPECT_EQ(headless::GetCounters().menuUpdates, 1);
}

}  // namespace
