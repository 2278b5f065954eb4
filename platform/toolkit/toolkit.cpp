/*
 * Turns the program's calls on window handles into changes of the nodes that core keeps. A call
 * looks its handle up with Find, or with Control when it needs a control, and gives a neutral
 * answer or does nothing when there is no match. Setters store the new state in the node first and
 * then report the kind of change through core::Notify. Windows are made in a fixed order: node,
 * handler and data, then CreateAndShow. Handlers can run during that last step, so the code goes
 * on with the window's id and not with the node pointer.
 */
#include "platform/toolkit/toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/toolkit/core.h"
#include "platform/toolkit/screenlog.h"

namespace tk {

using core::Find;
using core::Node;

namespace {

// Before the task window exists, and after it is gone, the screen window stands in, so dialogs can
// still be made without a running application.
Window Owner() {
    Window task = core::Task();
    return task != kNullWindow ? task : core::Screen();
}

Window Made(Node* n) {
    return n != nullptr ? n->id : kNullWindow;
}

// Gives nullptr both for a dead handle and for a window that is not a control, so callers test
// once.
Node* Control(Window ctl) {
    Node* n = Find(ctl);
    return n != nullptr && IsControlType(n->type) ? n : nullptr;
}

// Accepts nullptr, which lets callers pass the result of Control straight in.
bool IsList(const Node* n) {
    return n != nullptr && (n->type == WinType::kListBox || n->type == WinType::kComboList ||
                            n->type == WinType::kComboEdit);
}

// Copies text into buffer cut to size - 1 bytes and a NUL; returns the bytes copied.
size_t CopyCut(const std::string& text, char* buffer, size_t size) {
    // size must be at least 1, or size - 1 would wrap round to a huge value; both callers check
    // this first. "Hello" with size 4 becomes "Hel" plus the NUL and gives 3.
    size_t len = std::min(text.size(), size - 1);
    if (len > 0)
        std::memcpy(buffer, text.data(), len);
    buffer[len] = '\0';
    return len;
}

// Stays silent while updates are suspended; ListResume then sends one notification for the whole
// batch.
void ListChanged(Node* n) {
    if (n->suspended == 0)
        core::Notify(n->id, Change::kControl);
}

}  // namespace

// ---- application ----

int32_t RunApplication(const AppConfig& config) {
    // There is one task window at a time; a second call returns at once and leaves the running one
    // alone.
    if (core::Task() != kNullWindow)
        return 0;
    Rect screen = ScreenSize();
    FrameMetrics fm = GetFrameMetrics();
    // A top-level rectangle is the client area, so room for the caption and menu bar is taken off
    // the top: with heights 20 and 18 on a screen starting at 0, the client area starts at 38.
    Rect client{screen.left, screen.top + fm.captionHeight + fm.menuBarHeight, screen.right,
                screen.bottom};
    Node* task = core::NewNode(WinType::kTask, kNullWindow, client, config.title,
                               kFlagCaption | kFlagCloseBox | kFlagSizeable | kFlagMaximized);
    // Handler and data must be in place before CreateAndShow, so that they are there for the first
    // events.
    task->handler = config.taskHandler;
    task->data = config.taskData;
    // menuId is set only after a successful load; a missing menu bar does not stop the application
    // from starting.
    if (config.menuBarId != 0 && LoadMenuBar(config.menuBarId, &task->menu)) {
        task->menuId = config.menuBarId;
        core::Notify(task->id, Change::kMenu);
    }
    // If creation fails the main loop is never entered. The result is 0 either way, so the caller
    // can't tell the two apart.
    if (core::CreateAndShow(task->id)) {
        core::SetFocus(task->id);
        core::RunMain();
    }
    return 0;
}

void DestroyApplication() {
    Window task = core::Task();
    if (task == kNullWindow)
        return;
    core::Destroy(task);
    core::QuitMain();
}

bool ApplicationRunning() {
    return core::Task() != kNullWindow;
}

void ProcessPendingEvents() {
    ++core::GetCounters().pendingPumps;
    // Input is polled once, then the queue is worked off until nothing is left to dispatch.
    // Handlers can run inside this call, so the caller should look up again whatever it held
    // before.
    core::GetBackend().PollInput();
    while (core::DispatchPending()) {
    }
}

Window TaskWindow() {
    return core::Task();
}

bool IsOnScreen() {
    // HasBackend has to come first, because GetBackend is only asked for its name once there is
    // one.
    return core::HasBackend() && std::strcmp(core::GetBackend().Name(), "headless") != 0;
}

Window ScreenWindow() {
    return core::Screen();
}

// ---- creating windows ----

Window CreateModalDialog(const WinDef& def, EventHandler handler, void* data) {
    // The first entry of a definition describes the window itself, so it decides whether this is a
    // dialog.
    if (def.empty() || def[0].type != WinType::kDialog)
        return kNullWindow;
    Node* d = core::NewFromDef(def, Owner(), handler, data);
    if (d == nullptr)
        return kNullWindow;
    Window w = d->id;
    d->modal = true;
    // The focus is noted before the dialog is shown and given back only if that window still
    // exists, since handlers may have destroyed it meanwhile.
    Window before = core::Focus();
    if (core::CreateAndShow(w))
        core::RunModal(w);
    if (Find(before) != nullptr)
        core::SetFocus(before);
    // A non-null result says that the dialog was made, not that it still exists: by now the modal
    // loop is over and the handle may name no window.
    return w;
}

// Takes the same steps as the modal form but returns straight after showing, so the handle is
// normally used while the dialog is open.
Window CreateDialog(const WinDef& def, EventHandler handler, void* data) {
    if (def.empty() || def[0].type != WinType::kDialog)
        return kNullWindow;
    Node* d = core::NewFromDef(def, Owner(), handler, data);
    if (d == nullptr)
        return kNullWindow;
    Window w = d->id;
    core::CreateAndShow(w);
    return w;
}

Window CreateWindowDef(const WinDef& def, Window parent, EventHandler handler, void* data) {
    // Dialogs are turned away here because they have their own two functions; other kinds go under
    // the given parent or, without one, under Owner.
    if (def.empty() || def[0].type == WinType::kDialog)
        return kNullWindow;
    Node* n = core::NewFromDef(def, parent != kNullWindow ? parent : Owner(), handler, data);
    if (n == nullptr)
        return kNullWindow;
    Window w = n->id;
    core::CreateAndShow(w);
    return w;
}

Window CreateWindowRes(int32_t resId, Window parent, EventHandler handler, void* data) {
    WinDef def;
    if (!LoadWindowDef(resId, &def))
        return kNullWindow;
    return CreateWindowDef(def, parent, handler, data);
}

Window CreateDialogRes(int32_t resId, bool modal, EventHandler handler, void* data) {
    WinDef def;
    if (!LoadDialogDef(resId, &def))
        return kNullWindow;
    // With modal set, this call does not return until the modal loop has ended.
    return modal ? CreateModalDialog(def, handler, data) : CreateDialog(def, handler, data);
}

Window CreateWin(WinType type, const Rect& rect, std::string_view title, int32_t menuBarId,
                 Window parent, uint32_t flags, EventHandler handler, void* data) {
    // The task window comes from RunApplication and controls come from CreateControl, so neither
    // can be made here.
    if (type == WinType::kNone || type == WinType::kScreen || type == WinType::kTask ||
        IsControlType(type)) {
        return kNullWindow;
    }
    Node* n = core::NewNode(type, parent != kNullWindow ? parent : Owner(), rect, title, flags);
    n->handler = handler;
    n->data = data;
    if (menuBarId != 0 && LoadMenuBar(menuBarId, &n->menu)) {
        n->menuId = menuBarId;
        core::Notify(n->id, Change::kMenu);
    }
    Window w = n->id;
    core::CreateAndShow(w);
    return w;
}

Window CreateControl(Window parent, WinType type, int32_t id, const Rect& rect,
                     std::string_view text, uint32_t flags) {
    // Unlike windows, a control gets no substitute owner: without a live parent it is not made.
    if (!IsControlType(type) || Find(parent) == nullptr)
        return kNullWindow;
    Node* c = core::NewNode(type, parent, rect, text, flags);
    c->ctlId = id;
    return c->id;
}

// ---- any window ----

void Destroy(Window w) {
    core::Destroy(w);
}

void* GetData(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->data : nullptr;
}

void SetData(Window w, void* data) {
    if (Node* n = Find(w))
        n->data = data;
}

EventHandler GetHandler(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->handler : nullptr;
}

void SetHandler(Window w, EventHandler handler) {
    if (Node* n = Find(w))
        n->handler = handler;
}

Window GetParent(Window w) {
    Node* n = Find(w);
    if (n == nullptr)
        return kNullWindow;
    // The owner wins over the parent when both are set.
    return n->owner != kNullWindow ? n->owner : n->parent;
}

WinType GetType(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->type : WinType::kNone;
}

int32_t GetControlId(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->ctlId : 0;
}

int32_t GetResourceId(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->resId : 0;
}

void Move(Window w, const Rect& r) {
    Node* n = Find(w);
    if (n == nullptr || n->type == WinType::kScreen)
        return;
    // Must be worked out before the rectangle is overwritten. Moving {0,0,100,50} to
    // {10,10,110,60} keeps 100 by 50, so no E_SIZE follows.
    bool resized = r.Width() != n->rect.Width() || r.Height() != n->rect.Height();
    // A combo box does not simply take r: its height depends on its font, so core works out the
    // rectangle.
    if (n->type == WinType::kComboList || n->type == WinType::kComboEdit)
        core::SetComboRect(n, r);
    else
        n->rect = r;
    core::ResizeSurface(n);
    core::Notify(w, Change::kGeometry);
    screenlog::Placed(w);
    if (resized && !IsControlType(n->type)) {
        Event ev;
        ev.type = E_SIZE;
        // The event fields are 16 bits wide, so a height of 40000 is reported as 32767 and does
        // not turn negative.
        ev.size.height =
            static_cast<int16_t>(std::clamp<int32_t>(r.Height(), INT16_MIN, INT16_MAX));
        ev.size.width = static_cast<int16_t>(std::clamp<int32_t>(r.Width(), INT16_MIN, INT16_MAX));
        // The handler may destroy the window, so from here on only the handle w is used, not n.
        core::Send(w, ev);
        core::Invalidate(w, nullptr);
    }
}

Rect GetClientRect(Window w) {
    return core::ClientRect(w);
}

Rect GetOuterRect(Window w) {
    return core::OuterRect(w);
}

Point ClientToScreen(Window w, Point p) {
    return core::ClientToScreen(w, p);
}

void SetMinimumSize(Window w, int32_t width, int32_t height) {
    Node* n = Find(w);
    if (n == nullptr || !IsTopLevelType(n->type))
        return;
    // Only the limits are stored; the current rectangle is not changed here even if it is smaller.
    n->minWidth = std::max<int32_t>(width, 0);
    n->minHeight = std::max<int32_t>(height, 0);
    core::Notify(w, Change::kGeometry);
}

void SetVisible(Window w, bool visible) {
    Node* n = Find(w);
    // Setting the state it already has ends here, so no second notification or repaint is caused.
    if (n == nullptr || n->type == WinType::kScreen || n->visible == visible)
        return;
    n->visible = visible;
    core::Notify(w, Change::kVisible);
    if (visible && !IsControlType(n->type)) {
        core::Invalidate(w, nullptr);
        core::WindowShown(w);
    }
}

bool IsVisible(Window w) {
    Node* n = Find(w);
    // Answers from the window's own flag; a visible child of a hidden parent still gives true.
    return n != nullptr && n->visible;
}

void SetEnabled(Window w, bool enabled) {
    Node* n = Find(w);
    if (n == nullptr || n->enabled == enabled)
        return;
    n->enabled = enabled;
    core::Notify(w, Change::kEnabled);
}

bool IsEnabled(Window w) {
    Node* n = Find(w);
    return n != nullptr && n->enabled;
}

void SetTitle(Window w, std::string_view text) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    n->title = std::string(text);
    core::Notify(w, Change::kTitle);
    screenlog::Titled(w);
}

std::string GetTitle(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->title : std::string();
}

size_t GetTitle(Window w, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0)
        return 0;
    Node* n = Find(w);
    // A dead handle gives an empty, terminated string, so the buffer can be read whatever the
    // result.
    return CopyCut(n != nullptr ? n->title : std::string(), buffer, size);
}

Window GetControl(Window w, int32_t id) {
    return Made(core::FindControl(w, id));
}

std::vector<Window> GetControls(Window w) {
    std::vector<Window> out;
    if (Node* n = Find(w)) {
        // Looks at direct children only and skips child windows. The result is a separate list, so
        // the caller may destroy controls while walking it.
        for (Window c : n->children) {
            if (Control(c) != nullptr)
                out.push_back(c);
        }
    }
    return out;
}

void SetFocus(Window w) {
    core::SetFocus(w);
}

Window GetFocus() {
    return core::Focus();
}

// ---- fonts and metrics ----

FontDesc DialogFont() {
    return FontDesc{FontFamily::kHelvetica, 8, kBold};
}

FontDesc FixedFont() {
    return FontDesc{FontFamily::kFixed, 10, kPlain};
}

void SetFont(Window w, const FontDesc& font, bool alsoChildren) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    auto give = [&font](Node* k) {
        k->font = font;
        k->hasFont = true;
        // A combo box is as high as its font makes it.
        if (k->type == WinType::kComboList || k->type == WinType::kComboEdit) {
            // The current rectangle is not passed on as it is: its bottom is rebuilt from
            // dropHeight, so top 10 with dropHeight 80 gives bottom 90. The new font must already
            // be stored, as the height follows from it.
            Rect full = k->rect;
            full.bottom = full.top + k->dropHeight;
            core::SetComboRect(k, full);
            core::Notify(k->id, Change::kGeometry);
        }
        core::Notify(k->id, Change::kFont);
    };
    give(n);
    if (!alsoChildren)
        return;
    // Works on a copy and looks each child up again, so the loop holds even if the child list
    // changes on the way. Grandchildren are not reached.
    std::vector<Window> kids = n->children;
    for (Window c : kids) {
        if (Node* k = Find(c))
            give(k);
    }
}

FontDesc GetFont(Window w) {
    Node* n = Find(w);
    // A window that was never given a font reports the default, plain 10-point system font, as
    // does a dead handle.
    return n != nullptr && n->hasFont ? n->font : FontDesc{};
}

FontMetrics GetFontMetrics(const FontDesc& font) {
    return core::GetBackend().GetFontMetrics(font);
}

int32_t TextWidth(const FontDesc& font, std::string_view text) {
    return core::GetBackend().TextWidth(font, text);
}

Rect ScreenSize() {
    return core::GetBackend().ScreenRect();
}

int32_t ScrollBarThickness() {
    return core::GetBackend().ScrollBarThickness();
}

int32_t StaticTextLineHeight() {
    return core::GetBackend().StaticTextLineHeight();
}

FrameMetrics GetFrameMetrics() {
    return core::GetBackend().GetFrameMetrics();
}

// ---- check boxes, radio buttons, icons ----

void SetChecked(Window ctl, bool checked) {
    Node* n = Control(ctl);
    if (n == nullptr || n->checked == checked)
        return;
    n->checked = checked;
    core::Notify(ctl, Change::kControl);
}

bool IsChecked(Window ctl) {
    Node* n = Control(ctl);
    return n != nullptr && n->checked;
}

void CheckRadioButton(Window ctl, const Window* group, size_t count) {
    // Clears the others and sets ctl in one pass. SetChecked skips buttons that don't change, so
    // usually only the old and the new choice are notified.
    for (size_t i = 0; group != nullptr && i < count; ++i)
        SetChecked(group[i], group[i] == ctl);
    // Covers a ctl that is not in the group, or a null group.
    SetChecked(ctl, true);
}

void SetIcon(Window ctl, int32_t iconId) {
    if (Node* n = Control(ctl)) {
        n->iconId = iconId;
        core::Notify(ctl, Change::kControl);
    }
}

int32_t GetIcon(Window ctl) {
    Node* n = Control(ctl);
    return n != nullptr ? n->iconId : 0;
}

// ---- list boxes ----

bool ListAdd(Window ctl, int32_t index, std::string_view text) {
    Node* n = Control(ctl);
    if (!IsList(n))
        return false;
    int32_t count = static_cast<int32_t>(n->entries.size());
    // A negative index or one past the end means append.
    int32_t at = index < 0 || index > count ? count : index;
    n->entries.insert(n->entries.begin() + at, std::string(text));
    // Keeps the same text selected: with A, B, C and B selected at 1, inserting at 1 moves the
    // selection to 2. No selection (-1) is never shifted, as at is at least 0.
    if (n->sel >= at)
        ++n->sel;
    ListChanged(n);
    return true;
}

bool ListAddAll(Window ctl, const StringList& list) {
    Node* n = Control(ctl);
    if (!IsList(n))
        return false;
    // Only the texts are taken over; the data values stay behind in the caller's list. Appending
    // can't move the selection.
    for (const auto& e : list)
        n->entries.push_back(e.text);
    ListChanged(n);
    return true;
}

void ListClear(Window ctl) {
    Node* n = Control(ctl);
    if (!IsList(n))
        return;
    n->entries.clear();
    n->sel = -1;
    ListChanged(n);
}

void ListSuspend(Window ctl) {
    if (Node* n = Control(ctl))
        ++n->suspended;
}

void ListResume(Window ctl) {
    Node* n = Control(ctl);
    if (n == nullptr || n->suspended == 0)
        return;
    // Only the outermost resume notifies, and it does so even if nothing changed in between.
    if (--n->suspended == 0)
        core::Notify(ctl, Change::kControl);
}

int32_t ListCount(Window ctl) {
    Node* n = Control(ctl);
    return IsList(n) ? static_cast<int32_t>(n->entries.size()) : 0;
}

std::string ListGetText(Window ctl, int32_t index) {
    Node* n = Control(ctl);
    if (!IsList(n) || index < 0 || index >= static_cast<int32_t>(n->entries.size()))
        return {};
    return n->entries[static_cast<size_t>(index)];
}

bool ListRemove(Window ctl, int32_t index) {
    Node* n = Control(ctl);
    if (!IsList(n) || index < 0 || index >= static_cast<int32_t>(n->entries.size()))
        return false;
    // Entries behind the removed one move up, so a selection at 3 becomes 2 when entry 1 goes.
    n->entries.erase(n->entries.begin() + index);
    // The program reselects after a removal.
    if (n->sel == index)
        n->sel = -1;
    else if (n->sel > index)
        --n->sel;
    ListChanged(n);
    return true;
}

void ListSetSel(Window ctl, int32_t index, bool select) {
    Node* n = Control(ctl);
    // An index of -1 is ignored, so it can't be used to clear the selection; pass the selected
    // index with select false instead.
    if (!IsList(n) || index < 0 || index >= static_cast<int32_t>(n->entries.size()))
        return;
    if (select)
        n->sel = index;
    else if (n->sel == index)
        n->sel = -1;
    ListChanged(n);
}

int32_t ListGetSelIndex(Window ctl) {
    Node* n = Control(ctl);
    // -1 means no selection as well as not a list.
    return IsList(n) ? n->sel : -1;
}

bool ListGetFirstSel(Window ctl, char* buffer, size_t size) {
    Node* n = Control(ctl);
    // On false the buffer is left untouched, so the caller must not read it.
    if (!IsList(n) || n->sel < 0 || buffer == nullptr || size == 0)
        return false;
    CopyCut(n->entries[static_cast<size_t>(n->sel)], buffer, size);
    return true;
}

StringList ListGetAll(Window ctl) {
    StringList out;
    Node* n = Control(ctl);
    if (IsList(n)) {
        // The node keeps texts only, so each entry comes back with data 0.
        for (const auto& e : n->entries)
            out.Add(e);
    }
    return out;
}

// ---- scroll bars ----

void ScrollSetRange(Window ctl, int32_t min, int32_t max) {
    Node* n = Control(ctl);
    if (n == nullptr)
        return;
    n->sbMin = min;
    // A max below min is raised to min, because the clamp on the next line needs ordered bounds.
    // Shrinking 0-100 to 0-50 with the thumb at 80 moves it to 50.
    n->sbMax = std::max(min, max);
    n->sbPos = std::clamp(n->sbPos, n->sbMin, n->sbMax);
    core::Notify(ctl, Change::kControl);
}

void ScrollGetRange(Window ctl, int32_t* min, int32_t* max) {
    Node* n = Control(ctl);
    // Either pointer may be null when the caller wants one end only; a dead handle gives 0 for
    // both.
    if (min != nullptr)
        *min = n != nullptr ? n->sbMin : 0;
    if (max != nullptr)
        *max = n != nullptr ? n->sbMax : 0;
}

void ScrollSetPos(Window ctl, int32_t pos) {
    Node* n = Control(ctl);
    if (n == nullptr)
        return;
    n->sbPos = std::clamp(pos, n->sbMin, n->sbMax);
    core::Notify(ctl, Change::kControl);
}

int32_t ScrollGetPos(Window ctl) {
    Node* n = Control(ctl);
    return n != nullptr ? n->sbPos : 0;
}

void ScrollSetProportion(Window ctl, int32_t proportion) {
    Node* n = Control(ctl);
    if (n == nullptr)
        return;
    n->sbProp = std::max(0, proportion);
    core::Notify(ctl, Change::kControl);
}

// ---- menus ----

bool MenuSetBar(Window w, int32_t menuBarId) {
    Node* n = Find(w);
    // Loading goes into a local, so a failed load leaves the window's old menu and menuId as they
    // were.
    MenuBar bar;
    if (n == nullptr || !LoadMenuBar(menuBarId, &bar))
        return false;
    n->menu = std::move(bar);
    n->menuId = menuBarId;
    core::Notify(w, Change::kMenu);
    return true;
}

void MenuSetTree(Window w, const MenuBar& bar) {
    if (Node* n = Find(w)) {
        // menuId is not touched, so it keeps naming the last bar loaded by number.
        n->menu = bar;
        core::Notify(w, Change::kMenu);
    }
}

MenuBar MenuGetTree(Window w) {
    Node* n = Find(w);
    // This is a copy; edits reach the window only when handed back through MenuSetTree.
    return n != nullptr ? n->menu : MenuBar{};
}

void MenuSetItemEnabled(Window w, int32_t tag, bool enabled) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    // No notification is sent here or when checking an item, so a caller can change several and
    // then call MenuUpdate once.
    if (MenuItem* item = FindMenuItem(n->menu, tag))
        item->enabled = enabled;
}

bool MenuIsItemEnabled(Window w, int32_t tag) {
    Node* n = Find(w);
    const MenuItem* item = n != nullptr ? FindMenuItem(n->menu, tag) : nullptr;
    return item != nullptr && item->enabled;
}

void MenuSetItemChecked(Window w, int32_t tag, bool checked) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    if (MenuItem* item = FindMenuItem(n->menu, tag))
        item->checked = checked;
}

void MenuUpdate(Window w) {
    if (Find(w) == nullptr)
        return;
    ++core::GetCounters().menuUpdates;
    core::Notify(w, Change::kMenu);
}

// ---- timers ----

int32_t CreateTimer(Window w, uint32_t intervalMs) {
    return core::AddTimer(w, intervalMs);
}

int32_t CreateAppTimer(uint32_t intervalMs, std::function<void(int32_t)> callback) {
    // An empty callback is refused with 0, since no window is given that could receive the timer's
    // events instead.
    if (!callback)
        return 0;
    return core::AddTimer(kNullWindow, intervalMs, std::move(callback));
}

void KillTimer(int32_t id) {
    core::KillTimer(id);
}

// ---- cursor, beep, fatal exit ----

void SetBusyCursor() {
    core::SetBusy(true);
}

void Beep() {
    ++core::GetCounters().beeps;
    core::GetBackend().Beep();
}

void ShowFatalMessage(std::string_view title, std::string_view text) {
    core::GetBackend().ShowFatal(title, text);
}

void FatalExit(std::string_view text) {
    core::GetBackend().ShowFatal("Fatal error", text);
    // Runs after the message has been shown. std::exit destroys static objects but does not unwind
    // the callers, so their local destructors don't run.
    std::exit(1);
}

}  // namespace tk
