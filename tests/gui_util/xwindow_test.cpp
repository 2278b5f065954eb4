// The window base: the dispatch table, self-deleting windows, the window list, radio
// groups, menu items and centring.
#include "gui_util/xwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_test_util.h"
#include "gui_util/xdialog.h"

namespace {

using guitest::GuiTest;

// Records every slot call as "Slot:args".
class Recorder : public XWindow {
public:
    std::vector<std::string> calls;
    void OnDestroy() override { calls.push_back("OnDestroy"); }  // stays alive for the test
    void OnChar(int32_t ch, bool shift, bool control) override {
        calls.push_back("OnChar:" + std::to_string(ch) + "," + S(shift) + S(control));
    }
    void OnClose() override { calls.push_back("OnClose"); }
    void OnCommand(int32_t tag, bool shift, bool control) override {
        calls.push_back("OnCommand:" + std::to_string(tag) + "," + S(shift) + S(control));
    }
    void OnControl(int32_t id, tk::ControlInfo ci) override {
        calls.push_back("OnControl:" + std::to_string(id) + "," + S(ci.dblClick));
    }
    void OnCreate() override {
        calls.push_back("OnCreate:" + std::string(mWin != tk::kNullWindow ? "win" : "null"));
    }
    void OnFocus(bool active) override { calls.push_back("OnFocus:" + S(active)); }
    void OnFont(const tk::FontDesc& f) override {
        calls.push_back("OnFont:" + std::to_string(f.size));
    }
    void OnHelp(tk::Window, int16_t tag, int32_t topic) override {
        calls.push_back("OnHelp:" + std::to_string(tag) + "," + std::to_string(topic));
    }
    void OnHScroll(tk::ScrollAction a, int32_t pos) override {
        calls.push_back("OnHScroll:" + P(a, pos));
    }
    void OnVScroll(tk::ScrollAction a, int32_t pos) override {
        calls.push_back("OnVScroll:" + P(a, pos));
    }
    void OnMouseDbl(tk::Point p, bool, bool, int32_t b) override {
        calls.push_back("OnMouseDbl:" + M(p, b));
    }
    void OnMouseDown(tk::Point p, bool, bool, int32_t b) override {
        calls.push_back("OnMouseDown:" + M(p, b));
    }
    void OnMouseMove(tk::Point p, bool, bool, int32_t b) override {
        calls.push_back("OnMouseMove:" + M(p, b));
    }
    void OnMouseUp(tk::Point p, bool, bool, int32_t b) override {
        calls.push_back("OnMouseUp:" + M(p, b));
    }
    void OnQuit(bool query) override { calls.push_back("OnQuit:" + S(query)); }
    void OnSize(int16_t h, int16_t w) override { calls.push_back("OnSize:" + P(h, w)); }
    void OnTimer(int32_t id) override { calls.push_back("OnTimer:" + std::to_string(id)); }
    void OnUpdate(tk::Rect r) override { calls.push_back("OnUpdate:" + P(r.left, r.bottom)); }
    void OnUser(int32_t id, void*) override { calls.push_back("OnUser:" + std::to_string(id)); }

private:
    static std::string S(bool b) { return b ? "1" : "0"; }
    static std::string P(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    static std::string M(tk::Point p, int b) { return P(p.x, p.y) + "," + std::to_string(b); }
};

using gui_util_Dispatch = GuiTest;

TEST_F(gui_util_Dispatch, EveryEventTypeReachesItsSlotAndTypesAbove19ReachNone) {
    Recorder rec;
    ASSERT_EQ(rec.CreateWin(tk::WinType::kChild, {0, 0, 50, 40}, "w", 0, tk::kNullWindow, 0), 1);
    tk::Window w = rec.mWin;
    EXPECT_EQ(rec.calls.back(), "OnCreate:win");
    EXPECT_EQ(rec.mParentWin, tk::ScreenWindow());
    struct Case {
        tk::EventType type;
        std::string expected;
    };
    const Case cases[] = {
        {tk::E_DESTROY, "OnDestroy"},
        {tk::E_FOCUS, "OnFocus:1"},
        {tk::E_SIZE, "OnSize:40,50"},
        {tk::E_UPDATE, "OnUpdate:1,9"},
        {tk::E_CLOSE, "OnClose"},
        {tk::E_MOUSE_DOWN, "OnMouseDown:3,4,1"},
        {tk::E_MOUSE_UP, "OnMouseUp:3,4,1"},
        {tk::E_MOUSE_MOVE, "OnMouseMove:3,4,1"},
        {tk::E_MOUSE_DBL, "OnMouseDbl:3,4,1"},
        {tk::E_CHAR, "OnChar:301,10"},
        {tk::E_VSCROLL, "OnVScroll:2,7"},
        {tk::E_HSCROLL, "OnHScroll:2,7"},
        {tk::E_COMMAND, "OnCommand:1110,01"},
        {tk::E_FONT, "OnFont:12"},
        {tk::E_CONTROL, "OnControl:6,1"},
        {tk::E_TIMER, "OnTimer:666"},
        {tk::E_QUIT, "OnQuit:1"},
        {tk::E_HELP, "OnHelp:5,77"},
        {tk::E_USER, "OnUser:42"},
    };
    for (const Case& c : cases) {
        tk::Event ev;
        ev.type = c.type;
        ev.focus.active = true;
        ev.size = {40, 50};
        ev.update.rect = {1, 2, 8, 9};
        ev.mouse = {{3, 4}, false, false, 1};
        ev.chr = {301, true, false};
        ev.scroll = {tk::SC_LINE_DOWN, 7};
        ev.cmd = {1110, false, true};
        ev.font.font.size = 12;
        ev.ctl.id = 6;
        ev.ctl.ci.dblClick = true;
        ev.timer.id = 666;
        ev.quit.query = true;
        ev.help = {w, 5, 77};
        ev.user.id = 42;
        rec.calls.clear();
        EXPECT_EQ(XWindowEventHandler(w, &ev), 0);
        ASSERT_EQ(rec.calls.size(), 1u) << c.expected;
        EXPECT_EQ(rec.calls[0], c.expected);
        EXPECT_EQ(rec.mpEvent, &ev);
    }
    for (int type : {20, 21, 1000}) {
        tk::Event ev;
        ev.type = static_cast<tk::EventType>(type);
        rec.calls.clear();
        EXPECT_EQ(XWindowEventHandler(w, &ev), 0);
        EXPECT_TRUE(rec.calls.empty()) << type;
    }
    tk::Destroy(w);
}

// Counts destructions.
int gDestroyed = 0;
class Counted : public XWindow {
public:
    ~Counted() override { ++gDestroyed; }
};

class CountedDialog : public XDialog {
public:
    CountedDialog() : XDialog(9500) {}
    ~CountedDialog() override { ++gDestroyed; }
};

using gui_util_WindowObject = GuiTest;

TEST_F(gui_util_WindowObject, WindowDeletesItselfOnDestroyButADialogOnTheStackDoesNot) {
    gDestroyed = 0;
    auto* win = new Counted;
    ASSERT_EQ(
        win->CreateWin(tk::WinType::kDocument, {0, 0, 100, 100}, "list", 0, tk::kNullWindow, 0), 1);
    tk::Window handle = win->mWin;
    tk::headless::Close(handle);  // OnClose destroys the window, OnDestroy deletes the object
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(tk::GetType(handle), tk::WinType::kNone);
    {
        CountedDialog dlg;
        tk::headless::OnModal({}, tk::headless::PressButton(1));
        EXPECT_EQ(dlg.DoModal(), 1);
        EXPECT_EQ(gDestroyed, 1);  // the window is gone, the object lives on
    }
    EXPECT_EQ(gDestroyed, 2);
}

TEST_F(gui_util_WindowObject, FocusNotifiesTheHeadOfTheListOnlyWhenActive) {
    struct Head : XWindowBase {
        int activations = 0;
        void OnChildActivate() override { ++activations; }
    } head;
    XWindow* w = new XWindow;
    w->CreateWin(tk::WinType::kChild, {0, 0, 10, 10}, "w", 0, tk::kNullWindow, 0);
    tk::Event ev;
    ev.type = tk::E_FOCUS;
    ev.focus.active = false;
    XWindowEventHandler(w->mWin, &ev);
    EXPECT_EQ(head.activations, 0);
    ev.focus.active = true;
    XWindowEventHandler(w->mWin, &ev);
    EXPECT_EQ(head.activations, 1);
    tk::SetFocus(w->mWin);
    EXPECT_TRUE(w->HasFocus());
    tk::Destroy(w->mWin);
}

using gui_util_WindowList = GuiTest;

std::vector<XWindowBase*> ListOrder() {
    std::vector<XWindowBase*> out;
    for (XCollectNode* n = gpWindowList; n != nullptr; n = n->GetNext())
        out.push_back(static_cast<XWindowBase*>(n));
    return out;
}

TEST_F(gui_util_WindowList, ObjectsJoinInOrderAndLeaveFromAnyPlaceIncludingTheHead) {
    ASSERT_EQ(gpWindowList, nullptr);
    auto* a = new XWindowBase;
    auto* b = new XWindowBase;
    auto* c = new XWindowBase;
    auto* d = new XWindowBase;
    EXPECT_EQ(ListOrder(), (std::vector<XWindowBase*>{a, b, c, d}));
    delete c;
    EXPECT_EQ(ListOrder(), (std::vector<XWindowBase*>{a, b, d}));
    EXPECT_EQ(d->GetPrev(), b);
    delete a;  // the head leaves: the list goes on from b
    EXPECT_EQ(ListOrder(), (std::vector<XWindowBase*>{b, d}));
    EXPECT_EQ(b->GetPrev(), nullptr);
    delete d;
    auto* e = new XWindowBase;
    EXPECT_EQ(ListOrder(), (std::vector<XWindowBase*>{b, e}));
    delete b;
    delete e;
    EXPECT_EQ(gpWindowList, nullptr);
}

// A dialog with radio buttons 100 to 110.
class RadioWindow : public XWindowBase {
public:
    RadioWindow() {
        CreateWin(tk::WinType::kDocument, {0, 0, 200, 200}, "radios", 0, tk::kNullWindow, 0);
        for (int id = 100; id <= 110; ++id)
            tk::CreateControl(mWin, tk::WinType::kRadioButton, id, {}, "", 0);
    }
    ~RadioWindow() override { tk::Destroy(mWin); }
};

using gui_util_Radio = GuiTest;

TEST_F(gui_util_Radio, CheckRadioChecksOneAndGetCheckedRadioGivesTheLowestChecked) {
    RadioWindow w;
    EXPECT_EQ(w.GetCheckedRadio(100, 109), -1);
    w.CheckRadio(100, 109, 105);  // ten buttons are accepted
    EXPECT_EQ(w.GetCheckedRadio(100, 109), 105);
    w.CheckRadio(100, 102, 101);
    EXPECT_EQ(w.GetCheckedRadio(100, 102), 101);
    EXPECT_EQ(w.GetCheckedRadio(103, 109), 105);  // outside its range nothing changed
    w.SetCheck(108, true);
    EXPECT_EQ(w.GetCheckedRadio(106, 109), 108);
    EXPECT_EQ(w.GetCheckedRadio(100, 109), 101);  // two checked: the lower id
    w.ToggleCheck(108);
    EXPECT_FALSE(w.IsChecked(108));
}

using gui_util_RadioDeathTest = GuiTest;

TEST_F(gui_util_RadioDeathTest, MoreThanTenIdsOrAMissingControlStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            RadioWindow w;
            w.CheckRadio(100, 110, 105);
        },
        "ASSERTION FAILED: Expression lastId - firstId < 10, File xwindow");
    EXPECT_DEATH(
        {
            RadioWindow w;
            w.CheckRadio(105, 111, 106);
        },
        "Expression ctls\\[i - firstId\\] != tk::kNullWindow, File xwindow");
}

using gui_util_Window = GuiTest;

TEST_F(gui_util_Window, EnableMenuItemsChangesTheItemsAndUpdatesTheBarOnce) {
    static const tk::MenuItemSpec items[] = {
        {1100, "&File", 0, false},  {1110, "&Receive...", 1, false}, {1200, "&View", 0, false},
        {1300, "&Setup", 0, false}, {1400, "&Help", 0, false},       {0, nullptr, -1, false}};
    static const tk::MenuSpec menu{9600, items};
    static const tk::MenuSpec* menus[] = {&menu};
    tk::RegisterMenus(menus, 1);
    tk::headless::OnIdle([] {
        EnableMenuItems(nullptr, false, {1100, 1200, 1300, 1400, 0});
        tk::Window task = tk::TaskWindow();
        for (int id : {1100, 1200, 1300, 1400})
            EXPECT_FALSE(tk::MenuIsItemEnabled(task, id)) << id;
        EXPECT_TRUE(tk::MenuIsItemEnabled(task, 1110));
        EXPECT_EQ(tk::headless::GetCounters().menuUpdates, 1);
        EnableMenuItems(nullptr, true, {1100, 0, 1200});  // the 0 ends the list
        EXPECT_TRUE(tk::MenuIsItemEnabled(task, 1100));
        EXPECT_FALSE(tk::MenuIsItemEnabled(task, 1200));
    });
    tk::AppConfig config;
    config.menuBarId = 9600;
    tk::RunApplication(config);
}

TEST_F(gui_util_Window, CenterOnParentUsesTruncatingSignedDivisions) {
    struct Case {
        int parentW, parentH, w, h;
        tk::Rect expected;
    };
    const Case cases[] = {
        {200, 100, 100, 50, {50, 25, 150, 75}},
        {201, 101, 100, 50, {50, 25, 150, 75}},
        {100, 100, 111, 121, {-5, -10, 106, 111}},  // larger than the parent: -11 / 2 is -5
    };
    for (const Case& c : cases) {
        XWindowBase parent;
        parent.CreateWin(tk::WinType::kDocument, {0, 0, c.parentW, c.parentH}, "p", 0,
                         tk::kNullWindow, 0);
        XWindowBase child;
        child.CreateWin(tk::WinType::kChild, {0, 0, c.w, c.h}, "c", 0, parent.mWin, 0);
        child.CenterOnParent();
        EXPECT_EQ(tk::GetOuterRect(child.mWin), c.expected) << c.parentW << "x" << c.parentH;
        tk::Destroy(parent.mWin);
    }
}

TEST_F(gui_util_Window, ControlTextsAndFontsOfTheDialogFont) {
    XWindowBase w;
    w.CreateWin(tk::WinType::kDocument, {0, 0, 100, 100}, "w", 0, tk::kNullWindow, 0);
    tk::Window edit = tk::CreateControl(w.mWin, tk::WinType::kEdit, 3, {}, "", 0);
    w.SetCtlInt(3, -123);
    EXPECT_EQ(w.GetCtlInt(3), -123);
    w.SetCtlText(3, "abcdef");
    char buf[4];
    w.GetCtlText(3, buf, sizeof buf);
    EXPECT_STREQ(buf, "abc");
    SetChildrenFont(w.mWin);
    EXPECT_EQ(tk::GetFont(edit), gDialogFont.Font());
    EXPECT_EQ(gDialogFont.Font().style, tk::kBold);
    w.EnableCtl(3, false);
    EXPECT_FALSE(tk::IsEnabled(edit));
    EXPECT_EQ(w.GetCtl(99), tk::kNullWindow);
    tk::Destroy(w.mWin);
}

}  // namespace
