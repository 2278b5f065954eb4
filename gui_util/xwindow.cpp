#include "gui_util/xwindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

XWindowBase* gpWindowList = nullptr;
XDialogFont gDialogFont;

void XRtlAssertFailed(const char* expression, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "Expression %s, File %s, Line %d\n", expression, file, line);
    tk::ShowFatalMessage("ASSERTION FAILED", text);
    std::abort();
}

// ---- the window list ----

XWindowBase::XWindowBase() {
    if (gpWindowList == nullptr) {
        gpWindowList = this;
        return;
    }
    XCollectNode* last = gpWindowList;
    while (last->GetNext() != nullptr)
        last = last->GetNext();
    last->SetNext(this);
    SetPrev(last);
}

XWindowBase::~XWindowBase() {
    XCollectNode* prev = GetPrev();
    XCollectNode* next = GetNext();
    if (prev != nullptr)
        prev->SetNext(next);
    if (next != nullptr)
        next->SetPrev(prev);
    // The head leaving hands the list to its successor instead of leaving it dangling.
    if (gpWindowList == this)
        gpWindowList = static_cast<XWindowBase*>(next);
    SetLinks(nullptr, nullptr);
}

// ---- default slots ----

void XWindowBase::OnChar(int32_t, bool, bool) {}
void XWindowBase::OnClose() {
    tk::Destroy(mWin);
}
void XWindowBase::OnCommand(int32_t, bool, bool) {}
void XWindowBase::OnControl(int32_t, tk::ControlInfo) {}
void XWindowBase::OnCreate() {}
void XWindowBase::OnDestroy() {}
void XWindowBase::OnFocus(bool) {}
void XWindowBase::OnFont(const tk::FontDesc&) {}
void XWindowBase::OnHelp(tk::Window, int16_t, int32_t) {}
void XWindowBase::OnHScroll(tk::ScrollAction, int32_t) {}
void XWindowBase::OnMouseDbl(tk::Point, bool, bool, int32_t) {}
void XWindowBase::OnMouseDown(tk::Point, bool, bool, int32_t) {}
void XWindowBase::OnMouseMove(tk::Point, bool, bool, int32_t) {}
void XWindowBase::OnMouseUp(tk::Point, bool, bool, int32_t) {}
void XWindowBase::OnQuit(bool) {}
void XWindowBase::OnSize(int16_t, int16_t) {}
void XWindowBase::OnTimer(int32_t) {}
void XWindowBase::OnUpdate(tk::Rect) {}
void XWindowBase::OnUser(int32_t, void*) {}
void XWindowBase::OnVScroll(tk::ScrollAction, int32_t) {}
void XWindowBase::OnChildActivate() {}

// ---- dispatch ----

int32_t XWindowEventHandler(tk::Window win, tk::Event* ev) {
    auto* obj = static_cast<XWindowBase*>(tk::GetData(win));
    if (obj == nullptr || ev == nullptr)
        return 0;
    obj->mpEvent = ev;
    const tk::Event& e = *ev;
    // Each case calls one slot and returns at once: the slot may have deleted the object.
    switch (e.type) {
        case tk::E_CREATE:
            obj->mWin = win;
            obj->mParentWin = tk::GetParent(win);
            obj->OnCreate();
            break;
        case tk::E_DESTROY:
            obj->OnDestroy();
            break;
        case tk::E_FOCUS:
            obj->OnFocus(e.focus.active);
            break;
        case tk::E_SIZE:
            obj->OnSize(e.size.height, e.size.width);
            break;
        case tk::E_UPDATE:
            obj->OnUpdate(e.update.rect);
            break;
        case tk::E_CLOSE:
            obj->OnClose();
            break;
        case tk::E_MOUSE_DOWN:
            obj->OnMouseDown(e.mouse.where, e.mouse.shift, e.mouse.control, e.mouse.button);
            break;
        case tk::E_MOUSE_UP:
            obj->OnMouseUp(e.mouse.where, e.mouse.shift, e.mouse.control, e.mouse.button);
            break;
        case tk::E_MOUSE_MOVE:
            obj->OnMouseMove(e.mouse.where, e.mouse.shift, e.mouse.control, e.mouse.button);
            break;
        case tk::E_MOUSE_DBL:
            obj->OnMouseDbl(e.mouse.where, e.mouse.shift, e.mouse.control, e.mouse.button);
            break;
        case tk::E_CHAR:
            obj->OnChar(e.chr.ch, e.chr.shift, e.chr.control);
            break;
        case tk::E_VSCROLL:
            obj->OnVScroll(e.scroll.action, e.scroll.pos);
            break;
        case tk::E_HSCROLL:
            obj->OnHScroll(e.scroll.action, e.scroll.pos);
            break;
        case tk::E_COMMAND:
            obj->OnCommand(e.cmd.tag, e.cmd.shift, e.cmd.control);
            break;
        case tk::E_FONT:
            obj->OnFont(e.font.font);
            break;
        case tk::E_CONTROL:
            obj->OnControl(e.ctl.id, e.ctl.ci);
            break;
        case tk::E_TIMER:
            obj->OnTimer(e.timer.id);
            break;
        case tk::E_QUIT:
            obj->OnQuit(e.quit.query);
            break;
        case tk::E_HELP:
            obj->OnHelp(e.help.obj, e.help.tag, e.help.topic);
            break;
        case tk::E_USER:
            obj->OnUser(e.user.id, e.user.ptr);
            break;
        default:
            break;
    }
    return 0;
}

// ---- creation ----

int XWindowBase::CreateModalDialog(const tk::WinDef& def) {
    return tk::CreateModalDialog(def, XWindowEventHandler, this) != tk::kNullWindow ? 1 : 0;
}

int XWindowBase::CreateDialogRes(bool modal, int32_t resId) {
    return tk::CreateDialogRes(resId, modal, XWindowEventHandler, this) != tk::kNullWindow ? 1 : 0;
}

int XWindowBase::CreateWin(tk::WinType type, const tk::Rect& rect, const char* title,
                           int32_t menuBarId, tk::Window parent, uint32_t flags) {
    return tk::CreateWin(type, rect, title != nullptr ? title : "", menuBarId, parent, flags,
                         XWindowEventHandler, this) != tk::kNullWindow
               ? 1
               : 0;
}

int XWindowBase::CreateWinDef(const tk::WinDef& def, tk::Window parent) {
    return tk::CreateWindowDef(def, parent, XWindowEventHandler, this) != tk::kNullWindow ? 1 : 0;
}

int XWindowBase::CreateWinRes(int32_t resId, tk::Window parent) {
    return tk::CreateWindowRes(resId, parent, XWindowEventHandler, this) != tk::kNullWindow ? 1 : 0;
}

void XWindowBase::Attach(tk::Window win) {
    mpfnOldHandler = tk::GetHandler(win);
    tk::SetHandler(win, XWindowEventHandler);
    tk::SetData(win, this);
}

// ---- window operations ----

void XWindowBase::Move(const tk::Rect& rect) {
    tk::Move(mWin, rect);
}

void XWindowBase::CenterOnParent() {
    if (mWin == tk::kNullWindow)
        return;
    tk::Rect parent = tk::GetClientRect(mParentWin);
    if (mParentWin == tk::ScreenWindow())
        parent = tk::ScreenSize();
    tk::Rect own = tk::GetClientRect(mWin);
    // Signed 16-bit divisions that truncate toward zero.
    int16_t h = static_cast<int16_t>(own.Height()), w = static_cast<int16_t>(own.Width());
    int16_t top = static_cast<int16_t>(static_cast<int16_t>(parent.Height() - h) / 2);
    int16_t left = static_cast<int16_t>(static_cast<int16_t>(parent.Width() - w) / 2);
    tk::Rect r{left, top, left + w, top + h};
    // A top-level window is placed on the screen: the parent's client origin is added.
    if (tk::IsTopLevelType(tk::GetType(mWin)) && mParentWin != tk::ScreenWindow()) {
        tk::Point origin = tk::ClientToScreen(mParentWin, {0, 0});
        r = tk::OffsetRect(r, origin.x, origin.y);
    }
    Move(r);
}

void XWindowBase::Show(bool visible) {
    tk::SetVisible(mWin, visible);
    tk::ProcessPendingEvents();
}

void XWindowBase::ShowCmd(int16_t cmd) {
    tk::SetVisible(mWin, cmd == 5);
}

void XWindowBase::SetTitle(const char* text) {
    tk::SetTitle(mWin, text != nullptr ? text : "");
}

void XWindowBase::SetFocus() {
    tk::SetFocus(mWin);
}

void XWindowBase::SetFocusEx(int16_t, int16_t) {
    tk::SetFocus(mWin);
}

void SetFocusTo(tk::Window win) {
    tk::SetFocus(win);
}

// ---- control operations ----

tk::Window XWindowBase::GetCtl(int32_t id) const {
    return tk::GetControl(mWin, id);
}

void XWindowBase::CheckRadio(int32_t firstId, int32_t lastId, int32_t checkId) {
    (void)XRTL_CHECK(lastId - firstId < 10);
    tk::Window ctls[10];
    int32_t count = lastId - firstId + 1;
    for (int32_t i = firstId; i <= lastId; ++i) {
        ctls[i - firstId] = GetCtl(i);
        (void)XRTL_CHECK(ctls[i - firstId] != tk::kNullWindow);
    }
    tk::CheckRadioButton(GetCtl(checkId), ctls, count > 0 ? static_cast<size_t>(count) : 0);
}

int32_t XWindowBase::GetCheckedRadio(int32_t firstId, int32_t lastId) const {
    for (int32_t id = firstId; id <= lastId; ++id) {
        if (tk::IsChecked(GetCtl(id)))
            return id;
    }
    return -1;
}

void XWindowBase::SetCheck(int32_t id, bool checked) {
    tk::SetChecked(GetCtl(id), checked);
}

bool XWindowBase::IsChecked(int32_t id) const {
    return tk::IsChecked(GetCtl(id));
}

void XWindowBase::ToggleCheck(int32_t id) {
    SetCheck(id, !IsChecked(id));
}

void XWindowBase::GetCtlText(int32_t id, char* buffer, size_t size) const {
    tk::GetTitle(GetCtl(id), buffer, size);
}

void XWindowBase::SetCtlText(int32_t id, const char* text) {
    tk::SetTitle(GetCtl(id), text != nullptr ? text : "");
}

int XWindowBase::GetCtlInt(int32_t id) const {
    char text[21];
    GetCtlText(id, text, sizeof text);
    return std::atoi(text);
}

void XWindowBase::SetCtlInt(int32_t id, int16_t value) {
    SetCtlText(id, std::to_string(value).c_str());
}

void XWindowBase::EnableCtl(int32_t id, bool enable) {
    tk::SetEnabled(GetCtl(id), enable);
}

void XWindowBase::FocusCtl(int32_t id) {
    tk::SetFocus(GetCtl(id));
}

// ---- XWindow ----

void XWindow::OnDestroy() {
    delete this;
}

void XWindow::OnFocus(bool active) {
    XWindowBase::OnFocus(active);
    if (active && gpWindowList != nullptr)
        gpWindowList->OnChildActivate();
}

bool XWindow::HasFocus() const {
    return mWin != tk::kNullWindow && tk::GetFocus() == mWin;
}

// ---- fonts and menus ----

XDialogFont::XDialogFont() : mFont(tk::DialogFont()) {}

void InitDialogFont() {
    // gDialogFont is a static object, made before main and gone after it.
}

void SetChildrenFont(tk::Window win) {
    tk::SetFont(win, gDialogFont.Font(), true);
}

void EnableMenuItems(XWindowBase*, bool enable, std::initializer_list<int32_t> ids) {
    tk::Window task = tk::TaskWindow();
    for (int32_t id : ids) {
        if (id == 0)
            break;
        tk::MenuSetItemEnabled(task, id, enable);
    }
    tk::MenuUpdate(task);
}
