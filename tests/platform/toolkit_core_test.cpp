// The toolkit core over the headless backend: dispatch and deferred free, input routing
// (disabled chains, modal blocking, dialog keys), nested modal loops with hooks, timers,
// painting and the application loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/core.h"
#include "platform/toolkit/draw.h"
#include "platform/toolkit/headless.h"
#include "platform/toolkit/metrics.h"
#include "platform/toolkit/toolkit.h"

namespace {

using namespace tk;

// A recorder handler: every event it gets, as "type:id" strings, with optional actions.
struct Recorder {
    std::vector<std::string> events;
    // Runs after the event is recorded, inside the handler, so it may destroy the window it is
    // called for.
    std::function<void(Window, Event*)> onEvent;
};

// The window's data pointer must be null or a Recorder that outlives the window, because E_DESTROY
// is recorded too. Control events get the control's id, with a "d" for a double click; focus
// events get 1 or 0 and character events the key code. A click on button 10 reads "15:10".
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
    // Recorded before the action runs, so events caused by the action follow their cause: a close
    // that destroys the window gives "5" and then "1".
    r->events.push_back(e);
    if (r->onEvent)
        r->onEvent(w, ev);
    return 0;
}

// The first item is the dialog itself, the controls follow in tab order, and an empty item closes
// the list. Tests that add controls insert them before that last item: at begin() + 1 to come
// first, at begin() + 3 to follow Cancel.
WinDef TwoButtonDialog(int32_t resId) {
    WinDef def(4);
    def[0] = {WinType::kDialog, resId, {100, 100, 300, 200}, "Test dialog", 0, 0, 0};
    def[1] = {WinType::kPushButton, 1, {10, 70, 60, 90}, "OK", kFlagDefault, 0, 0};
    def[2] = {WinType::kPushButton, 2, {70, 70, 120, 90}, "Cancel", 0, 0, 0};
    def[3] = {};
    return def;
}

// The headless backend's state is global, so it is reset on both sides of a test. The aliases
// below give this one fixture several names, as TEST_F takes the suite's name from the name it is
// given.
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
    // Set only if E_DESTROY arrives and the title can still be read at that point, so the handler
    // may use its window to the last.
    bool queriedDuringDestroy = false;
    rec.onEvent = [&](Window win, Event* ev) {
        if (ev->type == E_CLOSE) {
            // Destroy runs E_DESTROY before it returns, nested in the E_CLOSE that is still being
            // handled.
            Destroy(win);
            // The window is gone for everyone once its E_DESTROY has run.
            EXPECT_EQ(GetType(win), WinType::kNone);
        }
        if (ev->type == E_DESTROY)
            queriedDuringDestroy = GetTitle(win) == "doc";
    };
    EXPECT_TRUE(headless::Close(w));
    EXPECT_TRUE(queriedDuringDestroy);
    // Created, given the focus when shown, closed, destroyed.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"0", "2:1", "5", "1"}));
    // A stale handle names nothing and takes no input.
    EXPECT_FALSE(headless::Close(w));
    // Setting the title through a dead handle does nothing, and reading it gives an empty string.
    SetTitle(w, "x");
    EXPECT_EQ(GetTitle(w), "");
}

TEST_F(platform_ToolkitDispatch, ChildrenAndOwnedWindowsAreDestroyedBeforeTheirParent) {
    std::vector<std::string> order;
    // A handler is a plain function pointer, so the lambda cannot capture; it reaches the local
    // vector through a static pointer. The plus sign turns the lambda into that pointer.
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
    // Both windows name the parent in the same argument; the popup is owned by it and not inside
    // it, yet goes down with it.
    Destroy(parent);
    EXPECT_EQ(order, (std::vector<std::string>{"child", "owned", "parent"}));
}

TEST_F(platform_ToolkitDispatch, NoEventReachesAWindowAfterItsDestroy) {
    Recorder rec;
    Window w = CreateWin(WinType::kDocument, {0, 0, 100, 100}, "doc", 0, kNullWindow, 0,
                         RecordingHandler, &rec);
    // The timer and the invalid area are both still pending when the window is destroyed. The
    // clock then moves ten periods on, and the last event must still be the destroy.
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
    // Three levels with only the top one disabled: the child and the button are enabled
    // themselves, so a refusal can only come from the chain above them.
    Recorder rec;
    Window top = CreateWin(WinType::kDocument, {0, 0, 300, 300}, "top", 0, kNullWindow, 0,
                           RecordingHandler, &rec);
    Window child =
        CreateWin(WinType::kChild, {10, 10, 100, 100}, "child", 0, top, 0, RecordingHandler, &rec);
    Window button = CreateControl(child, WinType::kPushButton, 10, {0, 0, 40, 20}, "B", 0);
    SetEnabled(top, false);
    // Only the difference is compared, so refusals from before do not matter; each of the three
    // inputs must add one.
    int64_t refusedBefore = headless::GetCounters().refusedInputs;
    EXPECT_FALSE(headless::Click(button));
    EXPECT_FALSE(headless::Key(child, 'a'));
    EXPECT_FALSE(headless::Mouse(child, E_MOUSE_DOWN, {5, 5}));
    EXPECT_EQ(headless::GetCounters().refusedInputs, refusedBefore + 3);
    SetEnabled(top, true);
    EXPECT_TRUE(headless::Click(button));
    // The button has no handler of its own; its press arrives at the window that holds it as a
    // control event with the button's id.
    EXPECT_EQ(rec.events.back(), "15:10");
}

TEST_F(platform_ToolkitInput, ModalDialogBlocksOlderWindowsButNotNewerTopLevels) {
    Recorder older;
    Window doc = CreateWin(WinType::kDocument, {0, 0, 300, 300}, "doc", 0, kNullWindow, 0,
                           RecordingHandler, &older);
    bool olderRefused = false, newerAccepted = false;
    // An empty match fits any dialog. The hook runs inside the modal loop started by
    // CreateModalDialog below, which is the one time when blocking can be seen.
    headless::OnModal({}, [&](Window dlg) {
        olderRefused = !headless::Key(doc, 'x');
        // A window made after the dialog was opened is not blocked, so a progress window can be
        // used while the dialog is up.
        Window progress = CreateWin(WinType::kTopLevel, {0, 0, 100, 50}, "progress", 0,
                                    ScreenWindow(), 0, RecordingHandler, &older);
        newerAccepted = headless::Key(progress, 'y');
        Destroy(progress);
        // The hook has to answer the dialog itself: the press reaches the dialog's handler, which
        // destroys it and so ends the loop.
        headless::ClickControl(dlg, 1);
    });
    Recorder dlgRec;
    dlgRec.onEvent = [](Window w, Event* ev) {
        if (ev->type == E_CONTROL)
            Destroy(w);
    };
    // The handle returned is not null even though the dialog is already gone when the call comes
    // back.
    EXPECT_NE(CreateModalDialog(TwoButtonDialog(500), RecordingHandler, &dlgRec), kNullWindow);
    EXPECT_TRUE(olderRefused);
    EXPECT_TRUE(newerAccepted);
    // With the dialog gone, the older window takes input again.
    EXPECT_TRUE(headless::Key(doc, 'z'));
}

TEST_F(platform_ToolkitInput, DialogKeysFollowTheDialogManager) {
    struct Case {
        int32_t key;
        std::string expected;  // the dialog's last event
    };
    // Enter presses the default button, here OK with id 1, and Esc the one with id 2, though
    // neither has the focus.
    const Case cases[] = {{K_ENTER, "15:1"}, {K_ESC, "15:2"}};
    for (const Case& c : cases) {
        Recorder rec;
        WinDef def = TwoButtonDialog(501);
        // Index 3 lies between Cancel and the closing item.
        def.insert(def.begin() + 3, WinDefItem{WinType::kListBox, 7, {0, 0, 80, 60}, "", 0, 0, 0});
        Window dlg = CreateDialog(def, RecordingHandler, &rec);
        Window list = GetControl(dlg, 7);
        ListAdd(list, -1, "a");
        SetFocus(list);
        // Enter goes to the default button even while a list has the focus.
        EXPECT_TRUE(headless::Key(kNullWindow, c.key));
        EXPECT_EQ(rec.events.back(), c.expected);
        // The recorder ends with this round, so the dialog that points to it has to go first.
        Destroy(dlg);
    }
}

TEST_F(platform_ToolkitInput, TabCyclesFocusAndEditTakesCharacters) {
    WinDef def = TwoButtonDialog(502);
    // Put before OK, the edit field becomes the first control; the tab order is then 3, 1, 2.
    def.insert(def.begin() + 1,
               WinDefItem{WinType::kEdit, 3, {0, 0, 80, 20}, "", kFlagPassword, 0, 0});
    Recorder rec;
    Window dlg = CreateDialog(def, RecordingHandler, &rec);
    Window edit = GetControl(dlg, 3);
    EXPECT_EQ(GetFocus(), edit);  // the first control takes the focus
    // A key sent to the null window goes to whatever has the focus.
    headless::Key(kNullWindow, 'a');
    headless::Key(kNullWindow, 'b');
    // 8 is the backspace character: "a", "b" and backspace leave "a". The password flag does not
    // change the text that GetTitle returns.
    headless::Key(kNullWindow, 8);
    EXPECT_EQ(GetTitle(edit), "a");
    headless::Key(kNullWindow, K_TAB);
    EXPECT_EQ(GetFocus(), GetControl(dlg, 1));
    headless::Key(kNullWindow, K_BTAB);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(platform_ToolkitInput, RadioGroupsAreOneTabStopAndArrowsPressTheirButtons) {
    // Items: radios 10-12 (11 checked), check box 20, radios 30-31 (none checked, 30 hidden),
    // a group box, radio 40 alone, OK, Cancel.
    WinDef def = TwoButtonDialog(503);
    const WinDefItem items[] = {
        {WinType::kRadioButton, 10, {0, 0, 50, 10}, "a", 0, 0, 0},
        {WinType::kRadioButton, 11, {0, 10, 50, 20}, "b", 0, 0, 0},
        {WinType::kRadioButton, 12, {0, 20, 50, 30}, "c", 0, 0, 0},
        {WinType::kCheckBox, 20, {60, 0, 110, 10}, "d", 0, 0, 0},
        {WinType::kRadioButton, 30, {0, 40, 50, 50}, "e", kFlagHidden, 0, 0},
        {WinType::kRadioButton, 31, {0, 50, 50, 60}, "f", 0, 0, 0},
        {WinType::kGroupBox, 39, {120, 0, 190, 60}, "g", 0, 0, 0},
        {WinType::kRadioButton, 40, {130, 10, 180, 20}, "h", 0, 0, 0},
    };
    // The items go in right after the dialog's own, so OK and Cancel stay last in the tab order.
    def.insert(def.begin() + 1, std::begin(items), std::end(items));
    Recorder rec;
    // The program checks what is pressed, as the set-up dialog does.
    rec.onEvent = [](Window w, Event* ev) {
        // Only the first group is handled; a press on another control changes nothing here, and
        // CheckRadioButton gets all three radios, not just the pressed one.
        if (ev->type != E_CONTROL || ev->ctl.id < 10 || ev->ctl.id > 12)
            return;
        Window group[] = {GetControl(w, 10), GetControl(w, 11), GetControl(w, 12)};
        CheckRadioButton(GetControl(w, ev->ctl.id), group, 3);
    };
    Window dlg = CreateDialog(def, RecordingHandler, &rec);
    SetChecked(GetControl(dlg, 11), true);
    // Cancel is the last stop, so the first Tab below must wrap to the start and land on 11.
    SetFocus(GetControl(dlg, 2));
    auto ids = [&] {
        std::vector<int32_t> out;
        for (Window w : core::TabStops(dlg))
            out.push_back(GetControlId(w));
        return out;
    };
    // A group is stood for by its checked radio (11), or by its first visible one if none is
    // checked (31, as 30 is hidden). The group box is no stop, but it parts radio 40 from 31;
    // without it they would be one group.
    EXPECT_EQ(ids(), (std::vector<int32_t>{11, 20, 31, 40, 1, 2}));
    std::vector<int32_t> tabs;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(headless::Key(kNullWindow, K_TAB));
        tabs.push_back(GetControlId(GetFocus()));
    }
    EXPECT_EQ(tabs, (std::vector<int32_t>{11, 20, 31, 40, 1, 2}));
    // From Cancel, two steps back go over OK to radio 40.
    ASSERT_TRUE(headless::Key(kNullWindow, K_BTAB));
    ASSERT_TRUE(headless::Key(kNullWindow, K_BTAB));
    EXPECT_EQ(GetControlId(GetFocus()), 40);
    // Within a group the arrows move and press; the last wraps to the first.
    SetFocus(GetControl(dlg, 11));
    rec.events.clear();
    struct Step {
        int32_t key;
        int32_t focus;
    };
    // Starting at 11: down gives 12, right wraps to 10, up wraps back to 12 and left gives 11.
    // Right acts like down, and left like up.
    const Step steps[] = {{K_DOWN, 12}, {K_RIGHT, 10}, {K_UP, 12}, {K_LEFT, 11}};
    for (const Step& st : steps) {
        ASSERT_TRUE(headless::Key(kNullWindow, st.key));
        EXPECT_EQ(GetControlId(GetFocus()), st.focus);
        // The arrow sends the same control event as a click. The check mark is then set by the
        // handler above, so this also shows that the handler has run.
        EXPECT_EQ(rec.events.back(), "15:" + std::to_string(st.focus));
        EXPECT_TRUE(IsChecked(GetControl(dlg, st.focus)));
    }
    // The checked radio is the group's stop when the focus comes back by Tab.
    ASSERT_TRUE(headless::Key(kNullWindow, K_TAB));
    // Tab leaves for the check box and Shift+Tab comes back; a group entered by position would
    // give 12, its last radio.
    ASSERT_TRUE(headless::Key(kNullWindow, K_BTAB));
    EXPECT_EQ(GetControlId(GetFocus()), 11);
    // A radio alone has nowhere to go.
    SetFocus(GetControl(dlg, 40));
    rec.events.clear();
    // The key counts as handled although nothing moves, and no press is sent, so the program sees
    // no false choice.
    ASSERT_TRUE(headless::Key(kNullWindow, K_DOWN));
    EXPECT_EQ(GetControlId(GetFocus()), 40);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(platform_ToolkitInput, MnemonicsPressButtonsAndLabelsFocusTheNextStop) {
    WinDef def = TwoButtonDialog(504);
    const WinDefItem items[] = {
        {WinType::kStatic, 5, {0, 0, 80, 10}, "&Directory:", 0, 0, 0},
        {WinType::kListBox, 6, {0, 10, 80, 60}, "", 0, 0, 0},
        {WinType::kPushButton, 7, {90, 0, 140, 20}, "&Print", 0, 0, 0},
        {WinType::kStatic, 8, {90, 30, 140, 40}, "Fish && chips", 0, 0, 0},
    };
    def.insert(def.begin() + 1, std::begin(items), std::end(items));
    Recorder rec;
    Window dlg = CreateDialog(def, RecordingHandler, &rec);
    // A label cannot take the focus, so its letter passes it on to the next stop, the list box.
    EXPECT_TRUE(core::InputMnemonic(dlg, 'D'));
    EXPECT_EQ(GetFocus(), GetControl(dlg, 6));
    // A button's letter both focuses and presses it, and the small p finds the capital in
    // "&Print".
    EXPECT_TRUE(core::InputMnemonic(dlg, 'p'));
    EXPECT_EQ(rec.events.back(), "15:7");
    EXPECT_EQ(GetFocus(), GetControl(dlg, 7));
    EXPECT_FALSE(core::InputMnemonic(dlg, 'c'));  // "&&" is a plain '&'
    EXPECT_FALSE(core::InputMnemonic(dlg, 'x'));
}

TEST_F(platform_ToolkitInput, WindowsShownTakeTheFocusAndGiveItBackWhenDestroyed) {
    static const MenuItemSpec items[] = {{1100, "&File", 0, false}, {0, nullptr, -1, false}};
    static const MenuSpec menu{9001, items};
    static const MenuSpec* menus[] = {&menu};
    RegisterMenus(menus, 1);
    // The script runs inside RunApplication at the end of the test, once the task window exists;
    // the checks in it are not reached before that.
    headless::OnIdle([] {
        Window task = TaskWindow();
        EXPECT_EQ(GetFocus(), task);
        // A window with a list: the list, not the window's first button, takes the focus.
        WinDef def(3);
        // Hidden at creation, so that creating the window and showing it can be checked apart:
        // only showing it may move the focus.
        def[0] = {WinType::kDocument, 30010, {10, 30, 210, 230}, "List", kFlagHidden, 0, 0};
        def[1] = {WinType::kPushButton, 10, {0, 180, 40, 200}, "Print", 0, 0, 0};
        def[2] = {};
        Window first = CreateWindowDef(def, task, nullptr, nullptr);
        Window list =
            CreateWin(WinType::kChild, {0, 0, 200, 170}, "", 0, first, 0, nullptr, nullptr);
        EXPECT_EQ(GetFocus(), task);  // not shown yet
        SetVisible(first, true);
        EXPECT_EQ(GetFocus(), list);
        // A second window without a list, shown where the first one is: it moves down and
        // right by a caption and its first control takes the focus.
        Window second = CreateWindowDef(def, task, nullptr, nullptr);
        SetVisible(second, true);
        FrameMetrics fm = GetFrameMetrics();
        // The offset leaves the first window's caption in view, so both windows can be reached
        // with the mouse.
        int32_t step = fm.innerCaptionHeight + fm.innerBorderWidth;
        EXPECT_EQ(GetOuterRect(second).left, GetOuterRect(first).left + step);
        EXPECT_EQ(GetOuterRect(second).top, GetOuterRect(first).top + step);
        EXPECT_EQ(GetFocus(), GetControl(second, 10));
        // Destroyed: the focus goes back into the window shown before, then to the task.
        Destroy(second);
        // The focus returns to the list, the control that had it before, and not to the window's
        // first button.
        EXPECT_EQ(GetFocus(), list);
        Destroy(first);
        EXPECT_EQ(GetFocus(), task);
        // Without this the application loop would have no reason to end and RunApplication would
        // not return.
        DestroyApplication();
    });
    AppConfig config;
    config.menuBarId = 9001;
    config.title = "Task";
    EXPECT_EQ(RunApplication(config), 0);
}

TEST_F(platform_ToolkitInput, InnerWindowsStayInReachWhenTheTaskWindowShrinks) {
    headless::OnIdle([] {
        Window task = TaskWindow();
        Rect client = GetClientRect(task);
        FrameMetrics fm = GetFrameMetrics();
        struct Case {
            Rect rect;
            Rect expected;  // after the task window is 300 x 200
        };
        const int32_t b = fm.innerBorderWidth, c = fm.innerCaptionHeight;
        // The task window becomes 300 by 200. The first window is 100 by 80, so its right edge
        // goes to 300 - b and its left edge to 300 - b - 100. The third is 400 wide and cannot
        // fit: its right edge, with the close box, stays in view and the left edge goes below
        // zero, while its top stops under the task window's caption at b + c.
        const Case cases[] = {
            // Near the right and bottom edges: moved back in whole.
            {{client.right - 110, client.bottom - 90, client.right - 10, client.bottom - 10},
             {300 - b - 100, 200 - b - 80, 300 - b, 200 - b}},
            // Inside: left alone.
            {{20, 40, 120, 140}, {20, 40, 120, 140}},
            // Wider and taller than the task window: the caption and close box in view.
            {{10, 30, 410, 330}, {300 - b - 400, b + c, 300 - b, b + c + 300}},
        };
        for (const Case& k : cases) {
            Window doc = CreateWin(WinType::kDocument, k.rect, "doc", 0, task, 0, nullptr, nullptr);
            EXPECT_TRUE(headless::Resize(task, 300, 200));
            EXPECT_EQ(GetOuterRect(doc), k.expected);
            Destroy(doc);
            // Back to the size the rectangles were computed from, so that the next case starts
            // from the same state.
            EXPECT_TRUE(headless::Resize(task, client.Width(), client.Height()));
        }
        DestroyApplication();
    });
    AppConfig config;
    config.title = "Task";
    EXPECT_EQ(RunApplication(config), 0);
}

TEST_F(platform_ToolkitInput, ComboBoxesAreAsHighAsTheirFontWithTheirListClosed) {
    WinDef def = TwoButtonDialog(505);
    def.insert(def.begin() + 1,
               WinDefItem{WinType::kComboList, 5, {10, 10, 110, 110}, "", 0, 0, 0});
    Window dlg = CreateDialog(def, nullptr, nullptr);
    Window combo = GetControl(dlg, 5);
    // The height given to a combo includes its open list; closed it shows one line of the font
    // plus 8. The rectangle of 100 rows therefore reads back with just that height.
    const int32_t closed = GetFontMetrics(FontDesc{}).Height() + 8;
    EXPECT_EQ(GetOuterRect(combo), (Rect{10, 10, 110, 10 + closed}));
    // Moving applies the same rule to the new rectangle, and does not keep the height from before.
    Move(combo, {20, 20, 120, 60});
    EXPECT_EQ(GetOuterRect(combo), (Rect{20, 20, 120, 20 + closed}));
    // A combo whose whole height is less than its font needs keeps that height.
    Move(combo, {20, 20, 120, 25});
    EXPECT_EQ(GetOuterRect(combo).Height(), 5);
}

using platform_ToolkitModal = ToolkitTest;

// The window's data is null or an int32_t that gets the answer: the id of the control pressed, or
// -1 when the window was closed without one. Destroying the window then ends its modal loop.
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
    // The inner dialog runs to its end inside the outer one's hook, so inner is set before the
    // outer dialog is answered.
    headless::OnModal({600, "", "", nullptr}, [&](Window dlg) {
        // The outer dialog opens a second one before it answers.
        CreateModalDialog(TwoButtonDialog(601), CloseOnControl, &inner);
        headless::ClickControl(dlg, 2);
    });
    // The order in which hooks are set does not matter here, as each names its dialog by resource
    // id.
    headless::OnModal({601, "", "", nullptr}, headless::PressButton(1));
    CreateModalDialog(TwoButtonDialog(600), CloseOnControl, &outer);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 2);
    ASSERT_EQ(headless::ModalLog().size(), 2u);
    // The log is in the order of opening, not of answering: 600 comes first though it was answered
    // last.
    EXPECT_EQ(headless::ModalLog()[0].resId, 600);
    EXPECT_EQ(headless::ModalLog()[1].texts, (std::vector<std::string>{"OK", "Cancel"}));
}

TEST_F(platform_ToolkitModal, MatchByCaptionAndTextAndUnansweredDialogsAreClosed) {
    int32_t result = 0;
    // Zero and empty fields fit anything; this hook asks only for a dialog with the text "Cancel"
    // in it.
    headless::OnModal({0, "", "Cancel", nullptr}, headless::PressButton(2));
    CreateModalDialog(TwoButtonDialog(700), CloseOnControl, &result);
    EXPECT_EQ(result, 2);
    // The caption is "Test dialog", so this hook does not fit and the dialog has no answer. The
    // loop then closes it, and the E_CLOSE makes the handler store -1; otherwise the test would
    // hang.
    headless::OnModal({0, "Other caption", "", nullptr}, headless::PressButton(1));
    int64_t before = headless::GetCounters().unansweredModals;
    CreateModalDialog(TwoButtonDialog(701), CloseOnControl, &result);
    EXPECT_EQ(result, -1);  // closed by the loop, the hook for another caption untouched
    EXPECT_EQ(headless::GetCounters().unansweredModals, before + 1);
    EXPECT_FALSE(headless::ModalLog().back().answered);
}

TEST_F(platform_ToolkitModal, DialogIsShownAfterCreateAndNotBefore) {
    // Both start with the wrong answer, so the test cannot pass if the handler or the hook is not
    // called.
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
    // The hook sees the dialog once the loop is running, which is after E_CREATE and after it was
    // shown.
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
    // An application timer belongs to no window, so it has to be killed by its id; the window's
    // timer goes with the window.
    int32_t app = CreateAppTimer(250, [&](int32_t) { ++appTicks; });
    headless::AdvanceClock(99);
    EXPECT_EQ(ticks.count, 0);
    // The clock now stands at 99 + 501 = 600: six periods of 100 and two of 250, the second at
    // 500. Ticks passed over in one large step are all delivered.
    headless::AdvanceClock(501);
    EXPECT_EQ(ticks.count, 6);
    EXPECT_EQ(appTicks, 2);
    KillTimer(app);
    Destroy(w);
    // If the timers were still alive, this step would add ten ticks and four.
    headless::AdvanceClock(1000);
    EXPECT_EQ(ticks.count, 6);
    EXPECT_EQ(appTicks, 2);
    // Timer ids are above zero, so 0 says that no timer was made for a dead window.
    EXPECT_EQ(CreateTimer(w, 100), 0);
}

using platform_ToolkitPaint = ToolkitTest;

TEST_F(platform_ToolkitPaint, InvalidAreasMergeIntoOneUpdateClippedToItAndUpdateNowPaintsAtOnce) {
    std::vector<Rect> painted;
    static std::vector<Rect>* sPainted;
    sPainted = &painted;
    auto handler = +[](Window w, Event* ev) -> int32_t {
        if (ev->type == E_UPDATE) {
            // The rectangle given to the handler is recorded before drawing; the drawing then
            // covers the whole window, to show that the toolkit does the clipping.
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
    // Takes the first full paint out of the way, so that the counts below start from zero.
    ProcessPendingEvents();
    // Shown at creation: painted whole once.
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (Rect{0, 0, 100, 50}));
    painted.clear();
    // White makes visible what the next update really touches: blue inside the merged area, white
    // outside.
    ClearWindow(w, kWhite);
    Rect a{0, 0, 10, 10}, b{20, 5, 30, 40};
    InvalidateRect(w, &a);
    InvalidateRect(w, &b);
    ProcessPendingEvents();
    ASSERT_EQ(painted.size(), 1u);
    // The two areas become the smallest rectangle around both: from 0,0 to 30,40. It takes in
    // pixel 25,35, while 35,35 lies to the right of it.
    EXPECT_EQ(painted[0], (Rect{0, 0, 30, 40}));
    EXPECT_EQ(GetSurface(w)->Pixel(25, 35), kBlue);
    EXPECT_EQ(GetSurface(w)->Pixel(35, 35), kWhite);
    // Outside E_UPDATE nothing is clipped.
    DrawRect(w, GetClientRect(w));
    EXPECT_EQ(GetSurface(w)->Pixel(35, 35), kBlue);
    Rect c{50, 0, 60, 10};
    InvalidateRect(w, &c);
    // Paints without waiting for the event loop: the second update is there although
    // ProcessPendingEvents has not been called.
    UpdateWindow(w);
    EXPECT_EQ(painted.size(), 2u);
    // Scrolling up by 10 leaves a strip at the bottom to repaint.
    ScrollRect(w, {0, 0, 100, 50}, 0, -10);
    ProcessPendingEvents();
    // The rows moved up from 10-49 to 0-39, so only rows 40 to 49 have nothing valid in them and
    // are invalidated.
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
    // Changes made after this point, color and font alike, are undone by the restore; the blue set
    // before it stays.
    SaveDrawTools(w);
    SetForeColor(w, kWhite);
    SetFontFamily(w, FontFamily::kFixed);
    RestoreDrawTools(w);
    EXPECT_EQ(GetDrawTools(w).fore, kBlue);
    EXPECT_EQ(GetDrawTools(w).font.family, FontFamily::kSystem);
    // The second window still has the default color, so tools belong to a window and not to the
    // toolkit as a whole.
    EXPECT_EQ(GetDrawTools(other).fore, kBlack);
    // The last argument limits the count of characters: three of the five letters are measured,
    // each of the same width.
    EXPECT_EQ(GetTextWidth(w, "hello", 3), 3 * metrics::kCharWidth);
    EXPECT_EQ(GetWindowFontMetrics(w).Height(), metrics::kLineHeight);
    DrawText(w, 5, 20, "Hi");
    // The text stands on the given y and not below it: drawn at 20, it colors row 19.
    EXPECT_EQ(GetSurface(w)->Pixel(5 + 3, 19), kBlue);
}

using platform_ToolkitApplication = ToolkitTest;

TEST_F(platform_ToolkitApplication, RunsTheIdleScriptAndEndsWithTheTaskWindow) {
    Recorder rec;
    // The idle scripts run in the order given: this one works with the menu, the next one ends the
    // application.
    headless::OnIdle([&] {
        EXPECT_TRUE(headless::Command(TaskWindow(), 1110));
        // A disabled item must refuse the command that it took a moment ago.
        MenuSetItemEnabled(TaskWindow(), 1110, false);
        MenuUpdate(TaskWindow());
        EXPECT_FALSE(headless::Command(TaskWindow(), 1110));
    });
    headless::OnIdle([] { DestroyApplication(); });
    // The last field is the level: 0 for a menu's title and 1 for its items. An entry without text
    // at level 1 is a separator, and level -1 ends the table.
    static const MenuItemSpec items[] = {{1100, "&File", 0, false},
                                         {1110, "&Receive...", 1, false},
                                         {0, nullptr, 1, false},
                                         {1140, "E&xit", 1, false},
                                         {0, nullptr, -1, false}};
    static const MenuSpec menu{9000, items};
    static const MenuSpec* menus[] = {&menu};
    // Has to come before RunApplication, which finds the menu bar by the id in the config.
    RegisterMenus(menus, 1);
    AppConfig config;
    config.menuBarId = 9000;
    config.title = "Task";
    config.taskHandler = RecordingHandler;
    config.taskData = &rec;
    EXPECT_EQ(RunApplication(config), 0);
    EXPECT_FALSE(ApplicationRunning());
    // The task window's own life frames the record: its creation is the first event and its
    // destruction the last, with nothing after it.
    EXPECT_EQ(rec.events.front(), "0");
    EXPECT_EQ(rec.events.back(), "1");
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "13"), rec.events.end());
    // Only the explicit MenuUpdate counts; disabling the item does not redraw the menu by itself.
    EXPECT_EQ(headless::GetCounters().menuUpdates, 1);
}

}  // namespace
