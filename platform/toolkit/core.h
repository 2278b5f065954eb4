// The toolkit core: the model behind both facades and both backends.
//
// - The window tree. Every window and control is a Node under the screen window; top-level
//   windows are children of the screen (their owner is kept apart), controls and child
//   windows children of their parent. Handles are never reused.
// - Synchronous dispatch. Send() calls the window's handler at once and may re-enter. A
//   window may be destroyed while its own handler runs: E_DESTROY is delivered (children
//   first), the window stops receiving events and answering queries from then on, and
//   its node is freed only when the outermost dispatch into it has returned.
// - Input routing with the rules of the original platform: a window takes input only when
//   it and all its ancestors are enabled and visible, and, while modal dialogs are open,
//   only when it belongs to the topmost modal dialog or to a top-level window made after
//   that dialog was opened.
// - Focus, mouse capture and hit testing; timers on the backend's clock; invalidation and
//   painting into per-window surfaces; the draw log; counters.
//
// Backends and the facades use this header; programs use toolkit.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/surface.h"
#include "platform/toolkit/tktypes.h"
#include "platform/toolkit/windef.h"

namespace tk {

enum class BrushKind : uint8_t { kSolid, kHollow, kHatch };

struct Pen {
    Color color = kBlack;
    int32_t width = 1;
    bool hollow = false;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Color color = kWhite;
    BrushKind kind = BrushKind::kSolid;
    bool operator==(const Brush&) const = default;
};

// The drawing state each window keeps.
struct DrawTools {
    FontDesc font;
    Color fore = kBlack;
    Color back = kWhite;
    Pen pen;
    Brush brush;
    bool opaqueText = false;  // text drawn over a filled background box
    bool operator==(const DrawTools&) const = default;
};

// One recorded drawing or painting call.
struct DrawRecord {
    Window win = kNullWindow;
    std::string op;  // "text", "rect", "line", "fill", "clear", "icon", "invalidate", "update",
                     // "scroll", "paint"
    Rect rect;       // rectangle, or the two points of a line (left,top)-(right,bottom)
    std::string text;
    Color color = 0;
    Color color2 = 0;
    int32_t value = 0;  // icon id, scroll dx/dy packed by the caller, pen width
};

struct Counters {
    int64_t pendingPumps = 0;      // ProcessPendingEvents calls
    int64_t menuUpdates = 0;       // MenuUpdate calls
    int64_t paints = 0;            // E_UPDATE deliveries
    int64_t refusedInputs = 0;     // input dropped because the target was disabled or blocked
    int64_t unansweredModals = 0;  // modal loops that had nothing more to wait for
    int64_t busyCursor = 0;        // SetBusyCursor(true) calls
    int64_t beeps = 0;
};

namespace core {

struct Node {
    Window id = kNullWindow;
    WinType type = WinType::kNone;
    int32_t ctlId = 0;
    int32_t resId = 0;  // the definition's id for windows and dialogs made from one
    Window parent = kNullWindow;
    Window owner = kNullWindow;    // top-level windows: the window given as parent
    std::vector<Window> children;  // in creation order; later ones lie above
    uint64_t serial = 0;           // creation order
    Rect rect;  // controls and children: parent client coords; top-levels: screen
    std::string title;
    uint32_t flags = 0;
    int32_t minWidth = 0;  // top-levels: the smallest width and menu-bar-plus-client height
    int32_t minHeight = 0;
    bool visible = false;
    bool enabled = true;
    EventHandler handler = nullptr;
    void* data = nullptr;
    bool modal = false;
    bool topmost = false;

    // control state
    int32_t dropHeight = 0;  // combo boxes: the height with the list dropped (rect: closed)
    bool checked = false;
    std::vector<std::string> entries;  // list boxes and combos
    int32_t sel = -1;
    int32_t suspended = 0;
    int32_t iconId = 0;
    int32_t sbMin = 0, sbMax = 100, sbPos = 0, sbProp = 0;
    bool hasFont = false;
    FontDesc font;

    // menu bar (task and document windows)
    MenuBar menu;
    int32_t menuId = 0;

    // drawing
    DrawTools tools;
    std::vector<DrawTools> savedTools;
    Rect clip;  // empty: the whole client area
    Surface surface;
    Rect invalid;
    // While the window's E_UPDATE runs: the area being repainted. Drawing is clipped to it,
    // as on the original platform, so that text drawn again outside it (over pixels that
    // were not erased) does not thicken.
    Rect paintArea;

    // dispatch state
    int32_t depth = 0;
    bool destroying = false;  // E_DESTROY is being delivered: queries still work
    bool gone = false;        // destroyed: no events, no queries; freed at depth 0
};

// ---- the model ----

// The backend is the program's choice (tk::StartBackend, tk::headless::Install): the core
// has none of its own, and GetBackend before one was set ends the process with a message.
void SetBackend(std::unique_ptr<Backend> backend);
bool HasBackend();
Backend& GetBackend();
// Destroys every window (without events), drops timers, hooks and logs and gives a fresh
// model: the screen window only. Tests call it between cases.
void Reset();

Node* Find(Window w);  // a live window (also while its E_DESTROY runs), else nullptr
Node* FindControl(Window parent, int32_t id);
Window Screen();
Window Task();  // kNullWindow while no application runs

// Makes a node. parent kNullWindow means the screen. Controls get the parent's font.
Node* NewNode(WinType type, Window parent, const Rect& rect, std::string_view title,
              uint32_t flags);
// Makes a window and its controls from a definition (item 0 the window). The node is
// not yet visible and has had no E_CREATE.
Node* NewFromDef(const WinDef& def, Window parent, EventHandler handler, void* data);

// Delivers E_CREATE and shows the window unless it is hidden. Returns false when the
// handler destroyed the window.
bool CreateAndShow(Window w);
// A window or dialog has just become visible (shown at creation or later): a document or
// top-level window that would lie exactly over another one of its kind moves down and right
// by a caption, a document window is kept inside its parent, and the focus goes into the
// window when it is elsewhere: in a dialog to its first Tab stop; in another window to its
// first child window (a list), else its first Tab stop, else the window itself.
void WindowShown(Window w);
// Puts the focus into w as WindowShown does, unless it is there already.
void FocusInto(Window w);
// Gives a combo box the rectangle a definition or Move gives it: that height is the height
// with the list dropped; the box itself is as high as its font makes it.
void SetComboRect(Node* n, const Rect& full);
// The font a control shows its text in: its own, else the system font.
FontDesc ControlFont(const Node* n);
// The Tab stops of a window's controls in order: every focusable control, except that the
// radio buttons that follow one another (with no other control between them) are one stop,
// the checked one (or the one holding the focus, or else the first).
std::vector<Window> TabStops(Window w);

void Destroy(Window w);

// ---- dispatch ----

int32_t Send(Window w, Event& ev);  // 0 when the window has no handler or is gone
void Post(Window w, const Event& ev);
// Delivers what is queued: posted events, due timers, then paints. Returns true when it
// delivered anything.
bool DispatchPending();
// Runs loops until done() is true. Modal loops end when their dialog is gone.
void RunModal(Window dialog);
void RunMain();
bool MainLoopRunning();
void QuitMain();

// ---- input (from a backend or the headless test API) ----

// True when w may take input now (enabled and visible up its chain, not blocked by a modal).
bool AcceptsInput(Window w);
// A push button, check box or radio button is activated: E_CONTROL to its parent.
bool InputActivate(Window ctl);
// A list entry is chosen (single click or keys), or double-clicked.
bool InputListSelect(Window ctl, int32_t index, bool dblClick);
// The user typed into an edit: the text is replaced and E_CONTROL sent.
bool InputEditText(Window ctl, std::string_view text);
bool InputScroll(Window ctl, ScrollAction action, int32_t pos);
// A key for a window: the focused control's dialog rules or E_CHAR. In a dialog: Enter
// presses the default button, Esc Cancel (or closes), Tab and back-tab move between the Tab
// stops, the arrow keys move within a radio group and press the button they reach.
bool InputKey(Window target, int32_t ch, bool shift, bool control);
// Alt with a letter in a window: the first control whose text marks that letter with '&'
// ("&Directory:") is pressed when it is a button, check box or radio button; for a label or
// group box the focus goes to the next Tab stop after it. False when no text marks it.
bool InputMnemonic(Window w, int32_t ch);
// A mouse event at a point of `w`'s client area (or to the capture window).
bool InputMouse(Window w, EventType type, Point where, bool shift, bool control, int32_t button);
bool InputClose(Window w);
bool InputCommand(Window w, int32_t tag);
bool InputSize(Window w, int32_t width, int32_t height);

// ---- focus, capture, hit testing ----

void SetFocus(Window w);
Window Focus();
void SetCapture(Window w);
void ReleaseCapture();
Window Capture();
// The deepest visible window at a screen point: popups and topmost windows first, then the
// other top-levels from the most recent; within a window its later children first.
Window HitTest(Point screen);
Point ClientToScreen(Window w, Point p);
Point ScreenToClient(Window w, Point p);
// The parent's client rectangle (screen rectangle for top-levels).
Rect OuterRect(Window w);
Rect ClientRect(Window w);

// ---- timers ----

// A timer for a window (E_TIMER with the id) or, with `callback`, without one. Returns the
// id (> 0), or 0 when w is not a live window.
int32_t AddTimer(Window w, uint32_t intervalMs, std::function<void(int32_t)> callback = nullptr);
void KillTimer(int32_t id);
// Milliseconds until the next timer is due, or -1 when there is none.
int64_t NextTimerDelay();

// ---- painting ----

void Invalidate(Window w, const Rect* r);
void UpdateNow(Window w);  // paints its pending area now
void ScrollRect(Window w, const Rect& r, int32_t dx, int32_t dy);
void ResizeSurface(Node* n);

// ---- records ----

Counters& GetCounters();
std::vector<DrawRecord>& DrawLog();
void Record(DrawRecord rec);
void Notify(Window w, Change c);

// The busy cursor lasts until control is back in an event loop.
void SetBusy(bool busy);
bool IsBusy();
void EndBusy();

}  // namespace core
}  // namespace tk
