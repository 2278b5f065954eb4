// The GUI toolkit API for the window utilities and the e-filing program.
//
// Application and event loop, windows and dialogs made from definitions (windef.h),
// controls, list boxes, scroll bars, menus, focus, fonts and metrics, timers, the busy
// cursor and the fatal exit. Drawing on windows is in draw.h.
//
// Every function taking a Window does nothing (and returns 0, false, an empty text or
// kNullWindow) when the handle names no live window. Texts are CP1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolkit/backend.h"
#include "platform/toolkit/strlist.h"
#include "platform/toolkit/tktypes.h"
#include "platform/toolkit/windef.h"

namespace tk {

// ---- application ----

struct AppConfig {
    int32_t menuBarId = 0;
    std::string appName;
    std::string title;
    EventHandler taskHandler = nullptr;  // receives the task window's events, E_CREATE first
    void* taskData = nullptr;
};

// Makes the task window (maximised on the screen, with the menu bar), sends it E_CREATE,
// shows it and runs the event loop until the application is destroyed. Returns 0.
int32_t RunApplication(const AppConfig& config);
// Destroys the task window (its E_DESTROY runs) and every window it owns, and ends the
// event loop. Outside RunApplication it does nothing.
void DestroyApplication();
bool ApplicationRunning();
// Delivers everything that is pending now (input, timers, paints) and returns.
void ProcessPendingEvents();

Window TaskWindow();  // kNullWindow while no application runs
// True when the backend shows windows on a screen (not the headless backend).
bool IsOnScreen();
Window ScreenWindow();

// ---- creating windows ----

// Makes a modal dialog from a definition, runs it until it is destroyed and returns its
// (by then stale) handle; kNullWindow when no dialog could be made. The dialog is owned by
// the task window (the screen when there is none); it is made visible after its E_CREATE
// unless item 0 is hidden or the handler showed it already. Input to other windows made
// before it is refused while it runs.
Window CreateModalDialog(const WinDef& def, EventHandler handler, void* data);
// A modeless dialog, shown after E_CREATE unless hidden.
Window CreateDialog(const WinDef& def, EventHandler handler, void* data);
// A window from a window definition. parent: the owner of a top-level window, or the
// parent of a document or child window.
Window CreateWindowDef(const WinDef& def, Window parent, EventHandler handler, void* data);
Window CreateWindowRes(int32_t resId, Window parent, EventHandler handler, void* data);
Window CreateDialogRes(int32_t resId, bool modal, EventHandler handler, void* data);
// A window made by code. Visible after E_CREATE unless flags hold kFlagHidden.
Window CreateWin(WinType type, const Rect& rect, std::string_view title, int32_t menuBarId,
                 Window parent, uint32_t flags, EventHandler handler, void* data);
// A control made by code (the lists' scroll bars).
Window CreateControl(Window parent, WinType type, int32_t id, const Rect& rect,
                     std::string_view text, uint32_t flags);

// ---- any window or control ----

void Destroy(Window w);
void* GetData(Window w);
void SetData(Window w, void* data);
EventHandler GetHandler(Window w);
void SetHandler(Window w, EventHandler handler);
// The owner of a top-level window, the parent of anything else.
Window GetParent(Window w);
WinType GetType(Window w);
int32_t GetControlId(Window w);
int32_t GetResourceId(Window w);

// Moves a window to r: in the parent's client coordinates for controls and child
// windows, the client area in screen coordinates for top-level windows.
void Move(Window w, const Rect& r);
Rect GetClientRect(Window w);  // origin 0,0
Rect GetOuterRect(Window w);   // as Move takes it
Point ClientToScreen(Window w, Point p);

// The smallest size the user may give a top-level window: its width and the height of its
// client area and menu bar together (the caption and borders a window manager draws around it
// are not counted). Sizing it smaller leaves it at this size. 0, 0 removes the limit.
void SetMinimumSize(Window w, int32_t width, int32_t height);

void SetVisible(Window w, bool visible);
bool IsVisible(Window w);
// A disabled window takes no input, nor do its descendants.
void SetEnabled(Window w, bool enabled);
bool IsEnabled(Window w);
void SetTitle(Window w, std::string_view text);
std::string GetTitle(Window w);
// Copies at most size - 1 bytes and a NUL; returns the bytes copied.
size_t GetTitle(Window w, char* buffer, size_t size);

Window GetControl(Window w, int32_t id);
std::vector<Window> GetControls(Window w);  // in creation order

void SetFocus(Window w);
Window GetFocus();

// ---- fonts and metrics ----

FontDesc DialogFont();  // the shared dialog font: bold sans serif
FontDesc FixedFont();   // fixed pitch
// Gives w (and, when alsoChildren, its direct children) the font.
void SetFont(Window w, const FontDesc& font, bool alsoChildren);
FontDesc GetFont(Window w);
FontMetrics GetFontMetrics(const FontDesc& font);
int32_t TextWidth(const FontDesc& font, std::string_view text);

Rect ScreenSize();
int32_t ScrollBarThickness();
int32_t StaticTextLineHeight();
FrameMetrics GetFrameMetrics();

// ---- check boxes, radio buttons, icons ----

void SetChecked(Window ctl, bool checked);
bool IsChecked(Window ctl);
// Checks `ctl` and clears every other button of the group.
void CheckRadioButton(Window ctl, const Window* group, size_t count);
void SetIcon(Window ctl, int32_t iconId);
int32_t GetIcon(Window ctl);

// ---- list boxes and combos ----

// index -1 adds at the end, 0 at the front, n before entry n.
bool ListAdd(Window ctl, int32_t index, std::string_view text);
bool ListAddAll(Window ctl, const StringList& list);
void ListClear(Window ctl);
void ListSuspend(Window ctl);  // redraws are held back until ListResume
void ListResume(Window ctl);
int32_t ListCount(Window ctl);
std::string ListGetText(Window ctl, int32_t index);
bool ListRemove(Window ctl, int32_t index);
// Selects (or deselects) entry index; a single-selection list keeps one selection.
void ListSetSel(Window ctl, int32_t index, bool select);
int32_t ListGetSelIndex(Window ctl);  // -1 when nothing is selected
// The selected entry's text cut to size - 1 bytes; false when nothing is selected.
bool ListGetFirstSel(Window ctl, char* buffer, size_t size);
StringList ListGetAll(Window ctl);

// ---- scroll-bar controls ----

void ScrollSetRange(Window ctl, int32_t min, int32_t max);
void ScrollGetRange(Window ctl, int32_t* min, int32_t* max);
void ScrollSetPos(Window ctl, int32_t pos);
int32_t ScrollGetPos(Window ctl);
void ScrollSetProportion(Window ctl, int32_t proportion);

// ---- menus ----

// Replaces the menu bar of w by menu resource id; false when there is none.
bool MenuSetBar(Window w, int32_t menuBarId);
void MenuSetTree(Window w, const MenuBar& bar);
MenuBar MenuGetTree(Window w);
// An item or a whole top-level menu, by its tag.
void MenuSetItemEnabled(Window w, int32_t tag, bool enabled);
bool MenuIsItemEnabled(Window w, int32_t tag);
void MenuSetItemChecked(Window w, int32_t tag, bool checked);
// Redraws the menu bar once.
void MenuUpdate(Window w);

// ---- timers ----

// E_TIMER with the returned id every intervalMs milliseconds until killed or until the
// window is destroyed. 0 when w is not a window.
int32_t CreateTimer(Window w, uint32_t intervalMs);
// A timer without a window: callback(id) every intervalMs milliseconds.
int32_t CreateAppTimer(uint32_t intervalMs, std::function<void(int32_t)> callback);
void KillTimer(int32_t id);

// ---- cursor, beep, fatal exit ----

// The busy cursor lasts until control is back in the event loop.
void SetBusyCursor();
void Beep();
// Shows the text in a box with this title and returns once it is dismissed.
void ShowFatalMessage(std::string_view title, std::string_view text);
// Shows the text and ends the process with exit code 1.
[[noreturn]] void FatalExit(std::string_view text);

}  // namespace tk
