/*
 * Keeps the window tree and turns backend input into events for window handlers. One State object
 * holds nodes, focus, capture, timers, posted events and the modal stack, and windows are named by
 * handle, so code looks a handle up again after running a handler that may have destroyed it.
 * Input functions check AcceptsInput, update the model and call Send; handlers mark areas with
 * Invalidate. RunMain and RunModal alternate DispatchPending (posted events, timers, painting)
 * with the backend's WaitForInput. A backend must be set before the first window is made, and a
 * destroyed node stays in memory until its last running handler returns.
 */
#include "platform/toolkit/core.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/toolkit/screenlog.h"
#include "platform/toolkit/windef.h"

namespace tk {

// Advances by the width of one byte of text at a time and leaves a gap on both sides of the box.
// With a width of 8, an ascent of 12, x 10 and baseline 20, the box is {11, 10, 17, 20} and the
// next one starts from 18. Spaces advance without a box.
void Backend::RasteriseText(Surface& s, int32_t x, int32_t baseline, std::string_view text,
                            const FontDesc& font, Color color) {
    FontMetrics m = GetFontMetrics(font);
    int32_t cx = x;
    for (size_t i = 0; i < text.size(); ++i) {
        int32_t w = TextWidth(font, text.substr(i, 1));
        if (text[i] != ' ')
            s.FillRect({cx + 1, baseline - m.ascent + 2, cx + w - 1, baseline}, color);
        cx += w;
    }
}

// SetComboRect takes the closed height from here when a combo box is made: a font 16 pixels high
// gives 24.
int32_t Backend::ComboHeight(const FontDesc& font) {
    return GetFontMetrics(font).Height() + 8;
}

// For a 100 by 20 check box and a font 16 high: 96 by 16 after the margins, then 20 off the width
// leaves 76. A 100 by 24 combo box keeps 96 - 24 = 72. Nothing is clamped, so a very small
// rectangle gives negative numbers.
TextRoom Backend::GetTextRoom(WinType type, const Rect& rect, const FontDesc& font) {
    TextRoom room{rect.Width() - 4, rect.Height() - 4};
    if (type == WinType::kCheckBox || type == WinType::kRadioButton)
        room.width -= GetFontMetrics(font).Height() + 4;
    if (type == WinType::kComboList || type == WinType::kComboEdit)
        room.width -= rect.Height();
    return room;
}

namespace core {
namespace {

// Serves either a window or a callback: AddTimer leaves win null when a callback is given, and
// DispatchPending looks at the callback first. The due time is on the backend's NowMs clock.
struct Timer {
    Window win = kNullWindow;
    uint32_t interval = 0;
    uint64_t due = 0;
    std::function<void(int32_t)> callback;
};

// The map owns the nodes. Handles and serials only count up between Resets, so walking the map
// visits windows in the order they were made, and a handle kept too long finds nothing rather than
// a newer window.
struct State {
    std::unique_ptr<Backend> backend;
    std::map<Window, std::unique_ptr<Node>> nodes;
    Window next = 1;
    // Creation order, which decides who lies on top in HitTest, who gets the focus in Refocus and
    // who is shut out by a modal dialog in AcceptsInput.
    uint64_t serial = 0;
    Window screen = kNullWindow;
    Window task = kNullWindow;
    Window focus = kNullWindow;
    Window capture = kNullWindow;
    std::deque<std::pair<Window, Event>> posted;
    std::map<int32_t, Timer> timers;
    int32_t nextTimer = 1;
    // The innermost dialog is last; it is the one AcceptsInput measures other windows against.
    std::vector<Window> modalStack;
    bool mainRunning = false;
    // Set by QuitMain or by the end of the task window, and cleared when RunMain starts.
    bool quit = false;
    Counters counters;
    std::vector<DrawRecord> log;
    bool recording = false;
    bool busy = false;
    // How many Destroy calls are nested at the moment; only the outermost one may move the focus.
    int32_t destroyDepth = 0;
};

State& S() {
    static State state;
    return state;
}

// Finds a node even after it is marked gone, which walks up the tree need while a window is being
// torn down. Code that wants a usable window goes through Find.
Node* Raw(Window w) {
    auto& nodes = S().nodes;
    auto it = nodes.find(w);
    return it == nodes.end() ? nullptr : it->second.get();
}

// The screen is the root of the tree and is made on first need, since its rectangle comes from the
// backend. It takes a handle from the same counter as other windows.
void EnsureScreen() {
    State& s = S();
    if (s.screen != kNullWindow)
        return;
    auto n = std::make_unique<Node>();
    n->id = s.next++;
    n->type = WinType::kScreen;
    n->serial = s.serial++;
    n->visible = true;
    n->rect = GetBackend().ScreenRect();
    s.screen = n->id;
    s.nodes[n->id] = std::move(n);
}

// A node whose handler is still on the call stack has depth above 0 and is kept; Send tries again
// when that handler returns. The pointer must not be used after this call.
void FreeIfDone(Node* n) {
    if (n->gone && n->depth == 0)
        S().nodes.erase(n->id);
}

// A window counts as its own ancestor. The walk follows parent and not owner, so a top-level
// window does not lie inside the window that owns it: its parent is the screen.
bool IsAncestor(Window ancestor, Window w) {
    for (Node* n = Raw(w); n != nullptr; n = Raw(n->parent)) {
        if (n->id == ancestor)
            return true;
        if (n->type == WinType::kScreen)
            break;
    }
    return false;
}

// The screen itself belongs to no top-level window and gives null.
Node* TopLevelOf(Node* n) {
    while (n != nullptr && n->type != WinType::kScreen) {
        Node* p = Raw(n->parent);
        if (p == nullptr || p->type == WinType::kScreen)
            return n;
        n = p;
    }
    return nullptr;
}

// Looks at the control's own state only; whether its parents are shown and enabled is for
// AcceptsInput to decide.
bool Focusable(const Node* c) {
    switch (c->type) {
        case WinType::kStatic:
        case WinType::kGroupBox:
        case WinType::kIcon:
        case WinType::kFrame:
            return false;
        default:
            return c->visible && c->enabled && (c->flags & kFlagNoFocus) == 0;
    }
}

bool IsRadio(const Node* n) {
    return n != nullptr && n->type == WinType::kRadioButton;
}

// The focusable radio buttons of the run of radio buttons (consecutive controls of
// `parent`, no other control between) that holds `member`.
std::vector<Node*> RadioRun(Node* parent, const Node* member) {
    // Radios are gathered until another control ends the run, and thrown away if the member was
    // not among them. For A, B, a label, C, D and member D, the label clears A and B and the
    // result is C, D. Children that are not controls do not break a run.
    std::vector<Node*> run;
    bool found = false;
    for (Window c : parent->children) {
        Node* n = Find(c);
        if (n == nullptr || !IsControlType(n->type))
            continue;
        if (!IsRadio(n)) {
            if (found)
                break;
            run.clear();
            continue;
        }
        // Noted before the focus test, so a disabled member still finds its run without being in
        // the result; callers have to allow for that.
        found = found || n == member;
        if (Focusable(n))
            run.push_back(n);
    }
    return found ? run : std::vector<Node*>{};
}

// A run of radio buttons is a single Tab stop: the one holding the focus, else a checked one, else
// the first that can take the focus. The later loop overrides the earlier, so the focused button
// wins over the checked one and Tab moves on from where the user is.
std::vector<Node*> TabStopNodes(Node* parent) {
    std::vector<Node*> stops, run;
    Node* focus = Find(S().focus);
    auto flush = [&] {
        if (run.empty())
            return;
        Node* stop = run.front();
        for (Node* r : run) {
            if (r->checked)
                stop = r;
        }
        for (Node* r : run) {
            if (r == focus)
                stop = r;
        }
        stops.push_back(stop);
        run.clear();
    };
    for (Window c : parent->children) {
        Node* n = Find(c);
        if (n == nullptr || !IsControlType(n->type))
            continue;
        if (IsRadio(n)) {
            if (Focusable(n))
                run.push_back(n);
            continue;
        }
        // The run before this control is closed first, so that its stop comes ahead of the control
        // in Tab order.
        flush();
        if (Focusable(n))
            stops.push_back(n);
    }
    flush();
    return stops;
}

// Where the focus goes in a window just shown: see WindowShown.
Node* FirstFocus(Node* w) {
    // Outside dialogs a child window that can take the focus is preferred to the controls. With
    // neither child nor Tab stop the window itself gets the focus, so the result is not null.
    if (w->type != WinType::kDialog) {
        for (Window c : w->children) {
            Node* n = Find(c);
            if (n != nullptr && !IsControlType(n->type) && n->visible && n->enabled &&
                (n->flags & kFlagNoFocus) == 0) {
                return n;
            }
        }
    }
    std::vector<Node*> stops = TabStopNodes(w);
    return stops.empty() ? w : stops.front();
}

bool IsInner(const Node* n) {
    return n != nullptr && n->type == WinType::kDocument;
}

// The outer rectangle of a document window's frame, in its parent's client coordinates.
Rect InnerFrame(const Node* n) {
    // The node's rectangle is the client area, so the frame is added around it. A rectangle {10,
    // 40, 110, 90} with border 2 and caption 20 gives {8, 18, 112, 92}.
    FrameMetrics fm = GetBackend().GetFrameMetrics();
    return {n->rect.left - fm.innerBorderWidth,
            n->rect.top - fm.innerBorderWidth - fm.innerCaptionHeight,
            n->rect.right + fm.innerBorderWidth, n->rect.bottom + fm.innerBorderWidth};
}

// Moves a document window so that its frame lies inside its parent's client area, its
// caption and close box first: a window wider than the parent keeps its right edge in view,
// one taller keeps its top.
void KeepInside(Node* n) {
    Node* p = Raw(n->parent);
    if (p == nullptr || n->gone)
        return;
    Rect client{0, 0, p->rect.Width(), p->rect.Height()};
    Rect f = InnerFrame(n);
    int32_t dx = 0, dy = 0;
    if (f.left < client.left)
        dx = client.left - f.left;
    // Tested after the left edge so that the right edge wins when both cannot fit. A frame from
    // -10 to 300 in a parent 200 wide first gets dx 10, then 200 - 300 = -100, which puts its
    // right edge at 200.
    if (f.right + dx > client.right)
        dx = client.right - f.right;
    // The order is reversed for the height: the bottom is corrected first and the top last, so the
    // top wins and the caption stays reachable.
    if (f.bottom > client.bottom)
        dy = client.bottom - f.bottom;
    if (f.top + dy < client.top)
        dy = client.top - f.top;
    if (dx == 0 && dy == 0)
        return;
    n->rect = OffsetRect(n->rect, dx, dy);
    Notify(n->id, Change::kGeometry);
    screenlog::Placed(n->id);
}

// A document or top-level window shown exactly over another visible one of its kind (the
// same parent and owner) moves down and right by a caption until it lies over none.
void Cascade(Node* n) {
    if (!IsInner(n) && n->type != WinType::kTopLevel)
        return;
    FrameMetrics fm = GetBackend().GetFrameMetrics();
    int32_t step = IsInner(n) ? fm.innerCaptionHeight + fm.innerBorderWidth
                              : fm.captionHeight + fm.borderWidth;
    // At least one pixel, so that a backend reporting no frame sizes still moves the window off
    // the other.
    step = std::max(step, 1);
    Node* p = Raw(n->parent);
    if (p == nullptr)
        return;
    // Each move can land on another window, so the test is repeated, at most once per child of the
    // parent. With others at (0, 0) and (20, 20) and a step of 20, a window shown at (0, 0) ends
    // at (40, 40). Only the top left corners are compared.
    for (size_t tries = 0; tries < p->children.size(); ++tries) {
        bool covered = false;
        for (Window c : p->children) {
            Node* o = Find(c);
            if (o != nullptr && o != n && o->type == n->type && o->owner == n->owner &&
                o->visible && !o->destroying && o->rect.left == n->rect.left &&
                o->rect.top == n->rect.top) {
                covered = true;
            }
        }
        if (!covered)
            return;
        n->rect = OffsetRect(n->rect, step, step);
        Notify(n->id, Change::kGeometry);
        screenlog::Placed(n->id);
    }
}

// After the window holding the focus was destroyed: the focus goes to the window made last
// among those left inside or owned by its parent or owner (document windows and modeless
// top-level windows), else to that parent or owner.
void Refocus(Node* gone) {
    // Destroy calls this while the node is marked gone but not yet freed, because its owner and
    // parent are still read here. Nothing is done once the program is quitting.
    State& s = S();
    if (s.quit || Task() == kNullWindow)
        return;
    // The owner comes before the parent: a top-level window has the screen for parent, which
    // cannot take the focus here.
    Node* p = Find(gone->owner != kNullWindow ? gone->owner : gone->parent);
    if (p == nullptr || p->destroying || p->type == WinType::kScreen)
        return;
    Node* next = nullptr;
    auto consider = [&next](Node* o) {
        if (o != nullptr && o->visible && !o->destroying &&
            (next == nullptr || o->serial > next->serial)) {
            next = o;
        }
    };
    for (Window c : p->children) {
        if (Node* o = Find(c); IsInner(o))
            consider(o);
    }
    for (Window c : Raw(s.screen)->children) {
        if (Node* o = Find(c); o != nullptr && o->owner == p->id && o->type == WinType::kTopLevel)
            consider(o);
    }
    SetFocus(next != nullptr ? FirstFocus(next)->id : p->id);
}

// Hidden and disabled buttons are passed over. The first button flagged as default wins even over
// an earlier one with id 1, which is only the fallback; null means the dialog has no button for
// Enter.
Node* DefaultButton(Node* dialog) {
    Node* byId = nullptr;
    for (Window c : dialog->children) {
        Node* n = Find(c);
        if (n == nullptr || n->type != WinType::kPushButton || !n->visible || !n->enabled)
            continue;
        if (n->flags & kFlagDefault)
            return n;
        if (n->ctlId == 1 && byId == nullptr)
            byId = n;
    }
    return byId;
}

// Returns false so that an input function can count the refusal and leave in one statement.
bool Refuse() {
    ++S().counters.refusedInputs;
    return false;
}

Event MakeEvent(EventType type) {
    Event ev;
    ev.type = type;
    return ev;
}

// The event goes to the control's parent, not to the control. The true result means the event was
// sent, whatever the handler returned, and the handler may have destroyed the control by then.
bool SendControl(Node* ctl, ControlInfo ci) {
    Event ev = MakeEvent(E_CONTROL);
    ev.ctl.id = ctl->ctlId;
    ci.type = ctl->type;
    ci.win = ctl->id;
    ev.ctl.ci = ci;
    Send(ctl->parent, ev);
    return true;
}

void PaintWindow(Node* n) {
    Event ev = MakeEvent(E_UPDATE);
    ev.update.rect = n->invalid;
    // Cleared before the handler runs, so an area invalidated while painting is kept for the next
    // pass and not lost with this one.
    n->invalid = {};
    ++S().counters.paints;
    Record({n->id, "paint", ev.update.rect, "", 0, 0, 0});
    Window w = n->id;
    // A handler may call UpdateNow on its own window and paint again inside this paint. The outer
    // area is saved and put back so that the outer handler continues with its own limits.
    Rect outer = n->paintArea;
    n->paintArea = ev.update.rect;
    Send(w, ev);
    // Looked up again because the handler may have destroyed the window.
    if (Node* again = Find(w)) {
        again->paintArea = outer;
        Notify(w, Change::kPainted);
    }
}

// A window is on show only if its parents up to the screen are too; owners are not asked.
bool EffectivelyVisible(Node* n) {
    for (Node* p = n; p != nullptr && p->type != WinType::kScreen; p = Raw(p->parent)) {
        if (!p->visible || p->gone)
            return false;
    }
    return n != nullptr;
}

}  // namespace

// The pointer must not be null, as it is used at once. A screen made under an earlier backend
// takes the new one's size; the other windows stay as they are.
void SetBackend(std::unique_ptr<Backend> backend) {
    S().backend = std::move(backend);
    S().recording = S().backend->RecordsDrawing();
    if (Node* screen = Raw(S().screen))
        screen->rect = S().backend->ScreenRect();
}

bool HasBackend() {
    return S().backend != nullptr;
}

Backend& GetBackend() {
    State& s = S();
    if (!s.backend) {
        // The core has no backend of its own to fall back on: using windows before the
        // program chose one is a programming error.
        std::fprintf(stderr,
                     "toolkit: no backend chosen (a program calls tk::StartBackend at start-up, "
                     "a test tk::headless::Install or tk::headless::Reset)\n");
        std::abort();
    }
    return *s.backend;
}

// Starts again with the same backend and a new screen. The old windows, timers and posted events
// go without E_DESTROY and without word to the backend, and handles count from 1 again, so old
// handles must be forgotten. It must not run inside a handler, since Send still uses the node
// afterwards.
void Reset() {
    State& s = S();
    State fresh;
    fresh.backend = std::move(s.backend);
    fresh.recording = s.recording;
    s = std::move(fresh);
    EnsureScreen();
}

// A window in the middle of Destroy is still found, until it is marked gone. Code that must leave
// such a window alone also tests destroying.
Node* Find(Window w) {
    if (w == kNullWindow)
        return nullptr;
    Node* n = Raw(w);
    return n != nullptr && !n->gone ? n : nullptr;
}

// Looks at direct children only and gives the first match, so of two controls with one id the one
// made earlier is found.
Node* FindControl(Window parent, int32_t id) {
    Node* p = Find(parent);
    if (p == nullptr)
        return nullptr;
    for (Window c : p->children) {
        Node* n = Find(c);
        if (n != nullptr && IsControlType(n->type) && n->ctlId == id)
            return n;
    }
    return nullptr;
}

Window Screen() {
    EnsureScreen();
    return S().screen;
}

Window Task() {
    return Find(S().task) != nullptr ? S().task : kNullWindow;
}

// Builds the node and tells the backend, but sends no event: E_CREATE comes from CreateAndShow. An
// unknown parent is replaced by the screen.
Node* NewNode(WinType type, Window parent, const Rect& rect, std::string_view title,
              uint32_t flags) {
    EnsureScreen();
    State& s = S();
    Node* p = Find(parent);
    if (p == nullptr)
        p = Raw(s.screen);
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->id = s.next++;
    n->type = type;
    n->serial = s.serial++;
    n->rect = rect;
    n->title = std::string(title);
    n->flags = flags;
    n->enabled = (flags & kFlagDisabled) == 0;
    // The given parent becomes the owner and the screen the real parent. Destroy follows both
    // links, so the window still ends with its owner.
    if (IsTopLevelType(type)) {
        n->owner = p->id;
        n->parent = s.screen;
    } else {
        n->parent = p->id;
    }
    // The font is copied now from the parent; a font given to the parent afterwards does not reach
    // the control through this code.
    if (IsControlType(type)) {
        n->visible = (flags & kFlagHidden) == 0;
        n->font = p->font;
        n->hasFont = p->hasFont;
        // Must follow the font, because the closed height is worked out from it.
        if (type == WinType::kComboList || type == WinType::kComboEdit)
            SetComboRect(n, rect);
    }
    if (type == WinType::kTask)
        s.task = n->id;
    Raw(n->parent)->children.push_back(n->id);
    s.nodes[n->id] = std::move(node);
    ResizeSurface(n);
    // Comes after the node is in the map and in its parent's list, so the backend can look it up.
    // Fields set by the caller afterwards, such as ctlId in NewFromDef, are not filled in yet
    // during this call.
    GetBackend().WindowCreated(n->id);
    return n;
}

// The first item describes the window and the others its controls, up to a kNone item or the end.
// An empty definition, or one that starts with a control, the screen or the task window, gives
// null and makes nothing.
Node* NewFromDef(const WinDef& def, Window parent, EventHandler handler, void* data) {
    if (def.empty() || def[0].type == WinType::kNone || IsControlType(def[0].type) ||
        def[0].type == WinType::kScreen || def[0].type == WinType::kTask) {
        return nullptr;
    }
    const WinDefItem& top = def[0];
    Node* w = NewNode(top.type, parent, top.rect, top.text, top.flags);
    w->resId = top.id;
    w->handler = handler;
    w->data = data;
    if (top.menuId != 0 && LoadMenuBar(top.menuId, &w->menu)) {
        w->menuId = top.menuId;
        Notify(w->id, Change::kMenu);
    }
    for (size_t i = 1; i < def.size() && def[i].type != WinType::kNone; ++i) {
        const WinDefItem& item = def[i];
        Node* c = NewNode(item.type, w->id, item.rect, item.text, item.flags);
        c->ctlId = item.id;
        c->iconId = item.iconId;
    }
    return w;
}

// The handler gets E_CREATE while the window is not yet shown, so it can fill the controls first.
// False means the window did not survive its own start-up and the handle is dead.
bool CreateAndShow(Window w) {
    Node* n = Find(w);
    if (n == nullptr)
        return false;
    Event ev = MakeEvent(E_CREATE);
    Send(w, ev);
    n = Find(w);
    if (n == nullptr || n->destroying)
        return false;
    if ((n->flags & kFlagHidden) == 0 && !n->visible) {
        // Set before WindowShown, which ignores a window that is not visible.
        n->visible = true;
        Notify(w, Change::kVisible);
        Invalidate(w, nullptr);
        WindowShown(w);
    } else if (n->visible && !IsAncestor(w, S().focus)) {
        // Shown by its own handler during E_CREATE: the focus goes in now.
        WindowShown(w);
    }
    // Moving the focus in WindowShown runs handlers too, and one of them may have ended the
    // window.
    return Find(w) != nullptr;
}

void WindowShown(Window w) {
    Node* n = Find(w);
    if (n == nullptr || n->destroying || !n->visible)
        return;
    switch (n->type) {
        case WinType::kDialog:
        case WinType::kDocument:
        case WinType::kTopLevel:
            break;
        default:
            return;
    }
    // Cascading comes first, since a step down and right can push a document window out of its
    // parent and KeepInside then brings it back. The focus moves last because that runs handlers,
    // after which the node may no longer exist.
    Cascade(n);
    if (IsInner(n))
        KeepInside(n);
    FocusInto(w);
    screenlog::Shown(w);
}

// A focus already on the window or inside it is left where it is, so a choice made by the handler
// during E_CREATE stands.
void FocusInto(Window w) {
    Node* n = Find(w);
    if (n != nullptr && !n->destroying && !IsAncestor(w, S().focus))
        SetFocus(FirstFocus(n)->id);
}

// The given rectangle includes the dropped list. With a height of 100 and a closed height of 24,
// dropHeight becomes 100 and the control 24 high; a height of 10 stays 10.
void SetComboRect(Node* n, const Rect& full) {
    n->dropHeight = full.Height();
    int32_t closed = GetBackend().ComboHeight(ControlFont(n));
    n->rect = {full.left, full.top, full.right, full.top + std::min(closed, full.Height())};
}

FontDesc ControlFont(const Node* n) {
    return n != nullptr && n->hasFont ? n->font : FontDesc{};
}

std::vector<Window> TabStops(Window w) {
    std::vector<Window> out;
    if (Node* n = Find(w)) {
        for (Node* stop : TabStopNodes(n))
            out.push_back(stop->id);
    }
    return out;
}

// Tears down a window with its children and the windows it owns. The destroying mark makes a
// second call, for example from the window's own E_DESTROY handler, return at once.
void Destroy(Window w) {
    State& s = S();
    Node* n = Find(w);
    if (n == nullptr || n->destroying || w == s.screen)
        return;
    n->destroying = true;
    // The focus moves on once, after the outermost window destroyed, not after each child.
    const bool outermost = s.destroyDepth == 0;
    // Read before the children go, because their destruction clears the focus. A control destroyed
    // on its own does not move the focus on.
    const bool hadFocus = outermost && IsAncestor(w, s.focus) && !IsControlType(n->type);
    ++s.destroyDepth;
    screenlog::Closing(w);
    // Children first, then the windows this one owns, then the window itself, so that a
    // window's E_DESTROY runs while everything it made is already gone and everything that
    // made it still lives.
    std::vector<Window> kids = n->children;
    // Runs over a copy, since each child takes itself out of the real list.
    for (Window c : kids)
        Destroy(c);
    // The handles are gathered first because destroying a window can erase nodes from the map
    // being walked.
    std::vector<Window> owned;
    for (auto& [id, node] : s.nodes) {
        if (node->owner == w && !node->gone)
            owned.push_back(id);
    }
    for (Window o : owned)
        Destroy(o);
    if (n->handler != nullptr) {
        Event ev = MakeEvent(E_DESTROY);
        Send(w, ev);
    }
    GetBackend().WindowDestroyed(w);
    // The children have dropped the focus for themselves, but a handler run since then may have
    // put it back in this window.
    if (IsAncestor(w, s.focus))
        s.focus = kNullWindow;
    if (IsAncestor(w, s.capture))
        s.capture = kNullWindow;
    // Timers made with a callback have no window and keep running until KillTimer.
    for (auto it = s.timers.begin(); it != s.timers.end();) {
        it = it->second.win == w ? s.timers.erase(it) : std::next(it);
    }
    if (Node* p = Raw(n->parent)) {
        auto& ch = p->children;
        ch.erase(std::remove(ch.begin(), ch.end(), w), ch.end());
    }
    n->gone = true;
    // The end of the task window is the end of the program's main loop.
    if (w == s.task) {
        s.task = kNullWindow;
        s.quit = true;
    }
    --s.destroyDepth;
    // A handler that chose a new focus during the teardown is respected.
    if (hadFocus && s.focus == kNullWindow)
        Refocus(n);
    // Last, since Refocus still reads the node. If one of the window's handlers is running, Send
    // frees it later.
    FreeIfDone(n);
}

// The only place that calls a handler. The handler gets the caller's event itself, not a copy. A
// missing window or one without a handler gives 0.
int32_t Send(Window w, Event& ev) {
    Node* n = Find(w);
    if (n == nullptr || n->handler == nullptr)
        return 0;
    // A window being torn down hears nothing but its E_DESTROY, so its handler need not cope with
    // focus or paint events halfway through.
    if (n->destroying && ev.type != E_DESTROY)
        return 0;
    // The count keeps the node in memory while its handler runs, even if that handler destroys its
    // own window; the last return frees it.
    ++n->depth;
    int32_t result = n->handler(w, &ev);
    --n->depth;
    FreeIfDone(n);
    return result;
}

// The event is copied and the window looked up only on delivery, so an event for a window that has
// ended by then is dropped.
void Post(Window w, const Event& ev) {
    S().posted.emplace_back(w, ev);
}

// Makes one pass over posted events, due timers and painting, and tells whether it did anything;
// the loops wait for input only after a pass that did nothing. Painting comes last so that it
// shows the effect of the events before it.
bool DispatchPending() {
    State& s = S();
    bool did = false;
    while (!s.posted.empty()) {
        // Copied and removed before delivery, since the handler may post more events or run a
        // dialog's loop, which empties the same queue.
        auto [w, ev] = s.posted.front();
        s.posted.pop_front();
        Send(w, ev);
        did = true;
    }
    uint64_t now = GetBackend().NowMs();
    // Collected first because callbacks and handlers may add or kill timers while the list is
    // worked through.
    std::vector<int32_t> due;
    for (auto& [id, t] : s.timers) {
        if (t.due <= now)
            due.push_back(id);
    }
    for (int32_t id : due) {
        // Looked up again: an earlier timer in this pass may have killed this one.
        auto it = s.timers.find(id);
        if (it == s.timers.end())
            continue;
        // Ticks that fell due while nobody looked are delivered once.
        it->second.due = now + std::max<uint32_t>(it->second.interval, 1);
        if (it->second.callback) {
            // A copy, so that a callback that kills its own timer does not destroy the function it
            // is running in.
            auto cb = it->second.callback;
            cb(id);
        } else {
            Event ev = MakeEvent(E_TIMER);
            ev.timer.id = id;
            Send(it->second.win, ev);
        }
        did = true;
    }
    // Painting runs handlers that can make or destroy windows, so the candidates are noted by
    // handle, in creation order.
    std::vector<Window> order;
    for (auto& [id, node] : s.nodes) {
        if (!node->gone && !node->invalid.IsEmpty() && node->handler != nullptr)
            order.push_back(id);
    }
    for (Window w : order) {
        // Checked once more because another handler may have destroyed or already painted the
        // window. A hidden window keeps its invalid area until it is shown.
        Node* n = Find(w);
        if (n == nullptr || n->invalid.IsEmpty() || !EffectivelyVisible(n))
            continue;
        PaintWindow(n);
        did = true;
    }
    return did;
}

// Returns once the dialog is destroyed, which is up to its handler. The quit flag is not looked at
// here.
void RunModal(Window dialog) {
    State& s = S();
    Node* d = Find(dialog);
    if (d == nullptr)
        return;
    d->modal = true;
    s.modalStack.push_back(dialog);
    bool closeSent = false;
    while (Find(dialog) != nullptr) {
        if (DispatchPending())
            continue;
        if (Find(dialog) == nullptr)
            break;
        // The program is about to wait for the user, so the busy cursor ends here even if the code
        // that set it did not.
        EndBusy();
        if (GetBackend().WaitForInput(LoopKind::kModal, dialog, NextTimerDelay()))
            continue;
        Node* n = Find(dialog);
        if (n == nullptr)
            break;
        ++s.counters.unansweredModals;
        // No more input can come. The handler first gets a chance to close the dialog in its own
        // way through E_CLOSE; if it is still there when the backend gives up a second time, it is
        // destroyed so that the loop ends.
        if (!closeSent) {
            std::fprintf(stderr, "toolkit: dialog %d \"%s\" got no answer; closing it\n",
                         static_cast<int>(n->resId), n->title.c_str());
            closeSent = true;
            Event ev = MakeEvent(E_CLOSE);
            Send(dialog, ev);
        } else {
            Destroy(dialog);
        }
    }
    s.modalStack.erase(std::remove(s.modalStack.begin(), s.modalStack.end(), dialog),
                       s.modalStack.end());
}

void RunMain() {
    State& s = S();
    s.mainRunning = true;
    // A QuitMain made before the loop starts therefore has no effect.
    s.quit = false;
    while (Task() != kNullWindow && !s.quit) {
        if (DispatchPending())
            continue;
        if (Task() == kNullWindow || s.quit)
            break;
        EndBusy();
        // With no input left to come, destroying the task window ends the loop and takes what it
        // owns with it.
        if (!GetBackend().WaitForInput(LoopKind::kMain, kNullWindow, NextTimerDelay()))
            Destroy(Task());
    }
    s.mainRunning = false;
}

bool MainLoopRunning() {
    return S().mainRunning;
}

// The loop stops at its next test; the windows stay as they are.
void QuitMain() {
    S().quit = true;
}

bool AcceptsInput(Window w) {
    State& s = S();
    Node* n = Find(w);
    if (n == nullptr || n->destroying)
        return false;
    // One disabled or hidden parent shuts out everything below it.
    for (Node* p = n; p != nullptr && p->type != WinType::kScreen; p = Raw(p->parent)) {
        if (!p->enabled || !p->visible)
            return false;
    }
    if (!s.modalStack.empty()) {
        Node* modal = Find(s.modalStack.back());
        Node* top = TopLevelOf(n);
        // Windows made before the innermost dialog are shut out, those made after it are not. With
        // serials 1 for the task window, 5 for the dialog and 7 for a message it opened, the task
        // window is refused and the message accepted.
        if (modal != nullptr && top != nullptr && top != modal && top->serial < modal->serial)
            return false;
    }
    return true;
}

// Reports the activation only; the checked state of a check box or radio button is not changed
// here.
bool InputActivate(Window ctl) {
    Node* n = Find(ctl);
    if (n == nullptr || !AcceptsInput(ctl))
        return Refuse();
    return SendControl(n, {});
}

bool InputListSelect(Window ctl, int32_t index, bool dblClick) {
    Node* n = Find(ctl);
    if (n == nullptr || !AcceptsInput(ctl))
        return Refuse();
    // An index outside the list is turned down without counting as a refused input.
    if (index < 0 || index >= static_cast<int32_t>(n->entries.size()))
        return false;
    // Stored before the event goes out, so the handler reads the new selection. Choosing the entry
    // already selected sends an event as well.
    n->sel = index;
    Notify(ctl, Change::kControl);
    ControlInfo ci;
    ci.dblClick = dblClick;
    return SendControl(n, ci);
}

// Takes the whole new text, not the change, and sends one event for it.
bool InputEditText(Window ctl, std::string_view text) {
    Node* n = Find(ctl);
    if (n == nullptr || !AcceptsInput(ctl))
        return Refuse();
    n->title = std::string(text);
    Notify(ctl, Change::kTitle);
    return SendControl(n, {});
}

// The position is passed on to the parent and not stored in the control here.
bool InputScroll(Window ctl, ScrollAction action, int32_t pos) {
    Node* n = Find(ctl);
    if (n == nullptr || !AcceptsInput(ctl))
        return Refuse();
    ControlInfo ci;
    ci.action = action;
    ci.pos = pos;
    return SendControl(n, ci);
}

// A key on a control is tried in turn as dialog navigation, as an action of the control and,
// outside dialogs, as a key for the parent window. True means the key was taken, even when it
// changed nothing.
bool InputKey(Window target, int32_t ch, bool shift, bool control) {
    Node* n = Find(target);
    if (n == nullptr || !AcceptsInput(target))
        return Refuse();
    if (IsControlType(n->type)) {
        Node* parent = Find(n->parent);
        if (parent == nullptr)
            return false;
        bool isButton = n->type == WinType::kPushButton || n->type == WinType::kCheckBox ||
                        n->type == WinType::kRadioButton;
        if (parent->type == WinType::kDialog) {
            if (ch == K_ENTER) {
                // Enter goes to the default button whichever control has the focus.
                Node* def = DefaultButton(parent);
                return def != nullptr ? SendControl(def, {}) : false;
            }
            if (ch == K_ESC) {
                // Without a usable cancel button, Esc becomes a request to close the dialog.
                Node* cancel = FindControl(parent->id, kIdCancel);
                if (cancel != nullptr && cancel->type == WinType::kPushButton && cancel->enabled)
                    return SendControl(cancel, {});
                Event ev = MakeEvent(E_CLOSE);
                Send(parent->id, ev);
                return true;
            }
            if (ch == K_TAB || ch == K_BTAB) {
                std::vector<Node*> stops = TabStopNodes(parent);
                if (stops.empty())
                    return true;
                auto it = std::find(stops.begin(), stops.end(), n);
                size_t next;
                // The control may be no Tab stop itself, being marked to take no focus for
                // instance; Tab then starts from the first stop and back-Tab from the last.
                if (it == stops.end()) {
                    next = ch == K_TAB ? 0 : stops.size() - 1;
                } else {
                    size_t i = static_cast<size_t>(it - stops.begin());
                    // Wraps round at both ends. With three stops, back-Tab on the first gives (0 +
                    // 3 - 1) % 3 = 2; adding the size keeps the unsigned sum from going below
                    // zero.
                    next = ch == K_TAB ? (i + 1) % stops.size()
                                       : (i + stops.size() - 1) % stops.size();
                }
                SetFocus(stops[next]->id);
                return true;
            }
            // Arrow keys move inside the run that Tab treats as one stop, and the button reached
            // is activated as if clicked.
            if (IsRadio(n) && (ch == K_UP || ch == K_DOWN || ch == K_LEFT || ch == K_RIGHT)) {
                std::vector<Node*> run = RadioRun(parent, n);
                auto it = std::find(run.begin(), run.end(), n);
                if (run.size() < 2 || it == run.end())
                    return true;
                size_t i = static_cast<size_t>(it - run.begin());
                bool back = ch == K_UP || ch == K_LEFT;
                Node* to = run[back ? (i + run.size() - 1) % run.size() : (i + 1) % run.size()];
                SetFocus(to->id);
                if (Find(to->id) != nullptr)
                    SendControl(to, {});
                return true;
            }
        }
        if (isButton && ch == ' ')
            return SendControl(n, {});
        if (n->type == WinType::kEdit || n->type == WinType::kComboEdit) {
            std::string text = n->title;
            // There is no caret in the model: a backspace takes the last byte and a character is
            // added at the end. InputEditText then stores the text and tells the parent.
            if (ch == 8) {
                if (!text.empty())
                    text.pop_back();
            } else if (ch >= 32 && ch <= 255 && ch != K_DEL) {
                text.push_back(static_cast<char>(ch));
            } else {
                return true;
            }
            return InputEditText(target, text);
        }
        if (n->type == WinType::kListBox || n->type == WinType::kComboList) {
            int32_t count = static_cast<int32_t>(n->entries.size());
            if (count == 0)
                return true;
            // Held within the list: with three entries and the last selected, Down gives min(2, 3)
            // = 2. As nothing changed, no event is sent.
            int32_t sel = n->sel;
            if (ch == K_UP)
                sel = std::max(0, sel - 1);
            else if (ch == K_DOWN)
                sel = std::min(count - 1, sel + 1);
            else if (ch == K_HOME)
                sel = 0;
            else if (ch == K_END)
                sel = count - 1;
            else
                return true;
            return sel == n->sel ? true : InputListSelect(target, sel, false);
        }
        // A dialog gets no E_CHAR for keys its controls do not use.
        if (parent->type == WinType::kDialog)
            return true;
        // Inside a window the window itself sees the key (its own Tab and Esc handling).
        target = parent->id;
    }
    Event ev = MakeEvent(E_CHAR);
    ev.chr.ch = ch;
    ev.chr.shift = shift;
    ev.chr.control = control;
    Send(target, ev);
    return true;
}

namespace {

// The letter a text marks with '&' (in lower case), or 0; "&&" is a plain '&'.
int32_t MnemonicOf(std::string_view text) {
    // Stops one short of the end, so a lone '&' at the end marks nothing. In "Save && &Exit" the
    // pair is skipped as a whole and the result is 'e'; without the extra step the second '&'
    // would be taken for a mark.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return std::tolower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

}  // namespace

// Searches the window's controls in order for the letter. A button is focused and activated; a
// label or group box hands the focus to the next Tab stop after it. A false result does not count
// as a refused input.
bool InputMnemonic(Window w, int32_t ch) {
    Node* win = Find(w);
    if (win == nullptr || ch <= 0 || ch > 255 || !AcceptsInput(w))
        return false;
    const int32_t letter = std::tolower(ch);
    bool after = false;  // a label matched: the next Tab stop after it takes the focus
    // Since a radio run has one stop, a label in front of a run leads to its checked or focused
    // button rather than simply to the first.
    std::vector<Node*> stops = TabStopNodes(win);
    for (Window c : win->children) {
        Node* n = Find(c);
        if (n == nullptr || !IsControlType(n->type))
            continue;
        if (after) {
            if (std::find(stops.begin(), stops.end(), n) != stops.end()) {
                SetFocus(n->id);
                return true;
            }
            continue;
        }
        if (!n->visible || MnemonicOf(n->title) != letter)
            continue;
        switch (n->type) {
            case WinType::kPushButton:
            case WinType::kCheckBox:
            case WinType::kRadioButton:
                // Goes on with the next control, so a disabled button does not hide a later one
                // with the same letter.
                if (!n->enabled)
                    continue;
                SetFocus(n->id);
                if (Find(n->id) != nullptr)
                    SendControl(n, {});
                return true;
            case WinType::kStatic:
            case WinType::kGroupBox:
                after = true;
                break;
            default:
                break;
        }
    }
    // True when a label matched but no Tab stop follows it: the key is used up although the focus
    // did not move.
    return after;
}

// Coordinates come in relative to the window under the pointer and go out relative to the window
// that gets the event.
bool InputMouse(Window w, EventType type, Point where, bool shift, bool control, int32_t button) {
    State& s = S();
    Window target = w;
    // A window holding the capture gets the event wherever the pointer is, and without the
    // AcceptsInput test. Its coordinates can be negative: (5, 5) in a window at (10, 10) is (-85,
    // -35) for a capturing window at (100, 50).
    if (Find(s.capture) != nullptr) {
        target = s.capture;
        where = ScreenToClient(target, ClientToScreen(w, where));
    } else if (!AcceptsInput(w)) {
        return Refuse();
    }
    Node* n = Find(target);
    if (n == nullptr)
        return false;
    // The focus moves before the event is sent, so the handler of the press already finds its
    // window focused.
    if (type == E_MOUSE_DOWN && !IsControlType(n->type) && (n->flags & kFlagNoFocus) == 0 &&
        n->type != WinType::kScreen && s.focus != target) {
        SetFocus(target);
    }
    Event ev = MakeEvent(type);
    ev.mouse.where = where;
    ev.mouse.shift = shift;
    ev.mouse.control = control;
    ev.mouse.button = button;
    Send(target, ev);
    return true;
}

// Asks only; the window goes when its handler destroys it.
bool InputClose(Window w) {
    if (!AcceptsInput(w))
        return Refuse();
    Event ev = MakeEvent(E_CLOSE);
    Send(w, ev);
    return true;
}

bool InputCommand(Window w, int32_t tag) {
    Node* n = Find(w);
    if (n == nullptr || !AcceptsInput(w))
        return Refuse();
    const MenuItem* item = FindMenuItem(n->menu, tag);
    // A tag that is not in the window's menu is still sent; only an item found and disabled is
    // refused.
    if (item != nullptr && !item->enabled)
        return Refuse();
    Event ev = MakeEvent(E_COMMAND);
    ev.cmd.tag = tag;
    Send(w, ev);
    return true;
}

// Width and height are those of the client area. The size is settled and the surface resized
// before E_SIZE, so the handler can lay out and draw at the new size.
bool InputSize(Window w, int32_t width, int32_t height) {
    Node* n = Find(w);
    if (n == nullptr)
        return false;
    if (IsTopLevelType(n->type)) {
        width = std::max(width, n->minWidth);
        int32_t menu = n->menu.empty() ? 0 : GetBackend().GetFrameMetrics().menuBarHeight;
        // The minimum height includes the menu bar: a minimum of 200 with a bar of 20 leaves at
        // least 180 for the client area.
        height = std::max(height, n->minHeight - menu);
    }
    n->rect.right = n->rect.left + std::max<int32_t>(width, 0);
    n->rect.bottom = n->rect.top + std::max<int32_t>(height, 0);
    ResizeSurface(n);
    Notify(w, Change::kGeometry);
    Event ev = MakeEvent(E_SIZE);
    // The event carries 16-bit sizes, so larger values are cut to that range; the rectangle keeps
    // the full number.
    ev.size.height = static_cast<int16_t>(std::clamp<int32_t>(height, INT16_MIN, INT16_MAX));
    ev.size.width = static_cast<int16_t>(std::clamp<int32_t>(width, INT16_MIN, INT16_MAX));
    Send(w, ev);
    Invalidate(w, nullptr);
    // The document windows inside stay within reach, their captions and close boxes first.
    if (Node* again = Find(w)) {
        std::vector<Window> kids = again->children;
        for (Window c : kids) {
            Node* k = Find(c);
            if (IsInner(k) && k->visible)
                KeepInside(k);
        }
    }
    return true;
}

// Controls can hold the focus but get no E_FOCUS; only other windows do. Asking for the window
// that already has it does nothing, which ends loops between handlers that set it again.
void SetFocus(Window w) {
    State& s = S();
    Node* n = Find(w);
    if (n == nullptr || s.focus == w)
        return;
    Window old = s.focus;
    // Changed before the events go out, so both handlers see the new focus.
    s.focus = w;
    screenlog::Focused(w);
    Notify(w, Change::kFocus);
    Node* o = Find(old);
    if (o != nullptr && !IsControlType(o->type)) {
        Event ev = MakeEvent(E_FOCUS);
        ev.focus.active = false;
        Send(old, ev);
    }
    n = Find(w);
    // The handler of the old window may have destroyed the new one or moved the focus elsewhere;
    // the new window is then not told it is active.
    if (n != nullptr && !IsControlType(n->type) && s.focus == w) {
        Event ev = MakeEvent(E_FOCUS);
        ev.focus.active = true;
        Send(w, ev);
    }
}

Window Focus() {
    return Find(S().focus) != nullptr ? S().focus : kNullWindow;
}

void SetCapture(Window w) {
    if (Find(w) != nullptr)
        S().capture = w;
}

void ReleaseCapture() {
    S().capture = kNullWindow;
}

Window Capture() {
    return Find(S().capture) != nullptr ? S().capture : kNullWindow;
}

// Gives the deepest visible window at a screen point, or the screen when there is none. Disabled
// windows are found too; whether they take input is decided later.
Window HitTest(Point screen) {
    State& s = S();
    Node* root = Raw(Screen());
    std::vector<Node*> tops;
    for (Window c : root->children) {
        Node* n = Find(c);
        if (n != nullptr && n->visible)
            tops.push_back(n);
    }
    // Topmost windows first, then the newest.
    std::stable_sort(tops.begin(), tops.end(), [](const Node* a, const Node* b) {
        if (a->topmost != b->topmost)
            return a->topmost;
        return a->serial > b->serial;
    });
    for (Node* top : tops) {
        if (!top->rect.Contains(screen))
            continue;
        Node* at = top;
        // Made relative at each level, since a child's rectangle is in its parent's coordinates.
        // The point (130, 90) in a window at (100, 50) is (30, 40), and in its child at (20, 30)
        // it is (10, 10).
        Point p{screen.x - top->rect.left, screen.y - top->rect.top};
        for (bool deeper = true; deeper;) {
            deeper = false;
            // Backwards, because a later child lies over an earlier one.
            for (auto it = at->children.rbegin(); it != at->children.rend(); ++it) {
                Node* c = Find(*it);
                if (c != nullptr && c->visible && c->rect.Contains(p)) {
                    p = {p.x - c->rect.left, p.y - c->rect.top};
                    at = c;
                    deeper = true;
                    break;
                }
            }
        }
        return at->id;
    }
    (void)s;
    return root->id;
}

// Adds up the offsets of the window and its parents. An unknown window adds nothing and returns
// the point unchanged.
Point ClientToScreen(Window w, Point p) {
    for (Node* n = Find(w); n != nullptr && n->type != WinType::kScreen; n = Raw(n->parent)) {
        p.x += n->rect.left;
        p.y += n->rect.top;
    }
    return p;
}

Point ScreenToClient(Window w, Point p) {
    Point origin = ClientToScreen(w, {0, 0});
    return {p.x - origin.x, p.y - origin.y};
}

Rect OuterRect(Window w) {
    Node* n = Find(w);
    return n != nullptr ? n->rect : Rect{};
}

Rect ClientRect(Window w) {
    Node* n = Find(w);
    return n != nullptr ? Rect{0, 0, n->rect.Width(), n->rect.Height()} : Rect{};
}

// With a callback the window is ignored; without one it must exist, or the result is 0, which is
// no timer's id. An interval of 0 becomes 1.
int32_t AddTimer(Window w, uint32_t intervalMs, std::function<void(int32_t)> callback) {
    State& s = S();
    if (!callback && Find(w) == nullptr)
        return 0;
    int32_t id = s.nextTimer++;
    Timer t;
    t.win = callback ? kNullWindow : w;
    t.interval = std::max<uint32_t>(intervalMs, 1);
    t.due = GetBackend().NowMs() + t.interval;
    t.callback = std::move(callback);
    s.timers[id] = std::move(t);
    return id;
}

void KillTimer(int32_t id) {
    S().timers.erase(id);
}

// Fits the timeout of WaitForInput: -1 for no limit when there are no timers, 0 when one is
// overdue. The comparison comes before the subtraction because the times are unsigned.
int64_t NextTimerDelay() {
    State& s = S();
    if (s.timers.empty())
        return -1;
    uint64_t now = GetBackend().NowMs(), due = UINT64_MAX;
    for (auto& [id, t] : s.timers)
        due = std::min(due, t.due);
    return due <= now ? 0 : static_cast<int64_t>(due - now);
}

// Marks an area for the next painting pass; a null rectangle means the whole client area. One
// rectangle is kept per window, so two areas far apart also bring in what lies between them.
void Invalidate(Window w, const Rect* r) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    Rect client{0, 0, n->rect.Width(), n->rect.Height()};
    Rect area = r != nullptr ? IntersectRect(*r, client) : client;
    if (area.IsEmpty())
        return;
    n->invalid = UnionRect(n->invalid, area);
    Record({w, "invalidate", area, "", 0, 0, 0});
}

// Paints at once instead of waiting for DispatchPending. A hidden window keeps its area for later.
void UpdateNow(Window w) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    Record({w, "update", n->invalid, "", 0, 0, 0});
    if (n->invalid.IsEmpty() || n->handler == nullptr || !EffectivelyVisible(n))
        return;
    PaintWindow(n);
}

// Moves the pixels already drawn and invalidates the strips left behind, so the handler repaints
// only those. Scrolling 0 to 100 by dx -10 leaves the strip from 90 to 100. The min and max keep
// the strip inside the rectangle when the step is larger than it.
void ScrollRect(Window w, const Rect& r, int32_t dx, int32_t dy) {
    Node* n = Find(w);
    if (n == nullptr)
        return;
    // Both steps share one number in the record: dx 2 and dy 3 give 131075.
    Record({w, "scroll", r, "", 0, 0, dx * 65536 + dy});
    n->surface.Scroll(r, dx, dy);
    if (dx > 0) {
        Rect strip{r.left, r.top, std::min(r.right, r.left + dx), r.bottom};
        Invalidate(w, &strip);
    } else if (dx < 0) {
        Rect strip{std::max(r.left, r.right + dx), r.top, r.right, r.bottom};
        Invalidate(w, &strip);
    }
    if (dy > 0) {
        Rect strip{r.left, r.top, r.right, std::min(r.bottom, r.top + dy)};
        Invalidate(w, &strip);
    } else if (dy < 0) {
        Rect strip{r.left, std::max(r.top, r.bottom + dy), r.right, r.bottom};
        Invalidate(w, &strip);
    }
}

// Controls and the screen have no surface of their own to draw on.
void ResizeSurface(Node* n) {
    if (IsControlType(n->type) || n->type == WinType::kScreen)
        return;
    n->surface.Resize(n->rect.Width(), n->rect.Height(), kWhite);
}

Counters& GetCounters() {
    return S().counters;
}

std::vector<DrawRecord>& DrawLog() {
    return S().log;
}

void Record(DrawRecord rec) {
    // Called for its check alone: drawing without a backend stops the program here even when
    // nothing is recorded.
    GetBackend();
    if (S().recording)
        S().log.push_back(std::move(rec));
}

void Notify(Window w, Change c) {
    GetBackend().WindowChanged(w, c);
}

void SetBusy(bool busy) {
    // Counts requests, including those made while the cursor is already busy; the backend hears
    // only of real changes.
    if (busy)
        ++S().counters.busyCursor;
    if (S().busy == busy)
        return;
    S().busy = busy;
    GetBackend().SetBusyCursor(busy);
}

bool IsBusy() {
    return S().busy;
}

void EndBusy() {
    SetBusy(false);
}

}  // namespace core
}  // namespace tk
