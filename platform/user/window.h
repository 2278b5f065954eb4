// USER of the layer: window classes, windows, messages, painting, mouse capture, the
// cursor, timers, system metrics and the message loop, over the toolkit core.
//
// Windows. A window is a node of the toolkit core: WS_CHILD windows are child windows of
// their parent, WS_POPUP windows are undecorated top-level windows, other windows are
// top-level windows with a frame (WS_CAPTION) drawn by the backend. A WS_BORDER window
// without a caption gets a one-pixel black border, drawn by this layer around its client
// area. Rectangles given to CreateWindow and MoveWindow are window rectangles: in the
// parent's client coordinates for child windows, in screen coordinates otherwise. New
// windows are hidden until ShowWindow (or WS_VISIBLE). Among siblings the later one lies
// above, for painting and for the mouse.
//
// Messages are sent synchronously (SendMessage calls the window procedure at once and may
// re-enter). A window may be destroyed while its own procedure runs: DestroyWindow sends
// WM_DESTROY to its children first, then to the window, kills its timers, drops the mouse
// capture if it or a child held it, and makes its handle stale at once; the window's
// memory is reused only once every dispatch into it has returned. WM_CREATE is sent by
// CreateWindow with lParam 0 (no creation record crosses a 32-bit lParam); a procedure that
// answers -1 makes CreateWindow fail. Mouse messages go to the window under the cursor,
// or to the window holding the capture (then in its client coordinates even outside it);
// a move that does not change the cursor's position and target sends nothing.
//
// Painting. InvalidateRect adds to a window's update area; WM_PAINT comes when the loop has
// nothing else to do. BeginPaint sends WM_ERASEBKGND when the area was invalidated with
// erase (also on first show and after a size change of a CS_HREDRAW/CS_VREDRAW class);
// DefWindowProc answers it by filling the area with the class's background brush.
//
// Timers are per window and id (SetTimer with the same window and id restarts the timer);
// they run on the toolkit's clock and several due ticks are delivered as one WM_TIMER.
//
// Every function given a stale or unknown handle does nothing and returns 0 (FALSE, an
// empty rectangle).
#pragma once

#include <cstdint>

#include "platform/user/usertypes.h"

namespace user {

// ---- classes ----

// 0 when the name (compared without regard to case) is already registered or the class
// asks for a negative or too large number of extra bytes.
ATOM RegisterClass(const WNDCLASS* wc);
HCURSOR LoadCursor(HINSTANCE inst, ResId name);  // the system cursors only

// ---- windows ----

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, uint16_t idOrMenu, HINSTANCE inst,
                    void* param);
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, uint16_t idOrMenu, HINSTANCE inst, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
// The previous visibility. SW_SHOW and SW_SHOWNORMAL activate a top-level window (it takes
// the focus), SW_SHOWNOACTIVATE and SW_SHOWNA do not.
BOOL ShowWindow(HWND hwnd, int command);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL GetWindowRect(HWND hwnd, RECT* r);  // screen coordinates
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
HWND GetParent(HWND hwnd);
HWND GetDesktopWindow();
int GetDlgCtrlID(HWND hwnd);
// The child of hwnd that contains the client point (the later sibling where they overlap),
// hwnd itself when the point is in no child, 0 when it is outside hwnd's client area.
HWND ChildWindowFromPoint(HWND hwnd, POINT p);
// Index 0 needs sizeof(void*) window extra bytes. Until set, the value is 0.
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
intptr_t GetWindowLongPtr(HWND hwnd, int index);

// ---- messages ----

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ends RunMessageLoop with this code once the current message is done.
void PostQuitMessage(int code);
// Delivers messages until PostQuitMessage, or until nothing can ever arrive any more (a
// headless run with no input left). Returns the code given to PostQuitMessage (0 else).
int RunMessageLoop();

// ---- painting ----

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);  // r null: the whole client area
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- mouse and cursor ----

HWND SetCapture(HWND hwnd);  // the previous capture window
void ReleaseCapture();
HWND GetCapture();
// The cursor's last position seen by the layer, in screen coordinates.
BOOL GetCursorPos(POINT* p);

// ---- timers and metrics ----

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, void* callback);  // callback must be null
BOOL KillTimer(HWND hwnd, UINT id);
// SM_CXSCREEN, SM_CYSCREEN: the screen; SM_CXCURSOR, SM_CYCURSOR: 32, the VGA cursor size.
int GetSystemMetrics(int index);

}  // namespace user
