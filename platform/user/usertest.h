// The test API of the layer over the headless backend: a fresh layer, mouse input at screen
// points through the real hit testing and capture, the clock, pixels and counters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/toolkit/tktypes.h"
#include "platform/user/usertypes.h"

namespace user::test {

// A fresh toolkit model on the headless backend (clock at 0) and an empty layer: no
// windows, classes, objects, contexts, timers, modules; cursor at (0, 0).
void Reset();

// The cursor moves to a screen point; the window under it (or the capture window) gets the
// move. LeftDown and LeftUp press and release the left button where the cursor is.
void MoveCursor(int x, int y);
void LeftDown();
void LeftUp();

// Delivers what is pending (messages, due timers, paints) without moving the clock.
void Pump();
// Moves the clock forward, delivering every timer tick due on the way, then what is pending.
void Advance(uint32_t ms);

// The screen point of a window's client point.
POINT ScreenPoint(HWND hwnd, int x, int y);
// A window's client pixel (0x00RRGGBB), or kBlack outside.
tk::Color Pixel(HWND hwnd, int x, int y);
// A pixel of the whole window, its border included (window coordinates).
tk::Color WindowPixel(HWND hwnd, int x, int y);
// The client area as rows of characters: each pixel's colour through the legend, '?' for
// colours the legend lacks.
std::vector<std::string> PixelRows(HWND hwnd, const std::map<tk::Color, char>& legend);

// Windows of a class, live and visible or not, in creation order.
std::vector<HWND> WindowsOfClass(const char* className);
HWND Focus();

int64_t LiveWindows();     // not counting the desktop
int64_t LiveGdiObjects();  // not counting stock objects
int64_t LiveDcs();
int64_t Invalidations(HWND hwnd);  // InvalidateRect calls for the window
int64_t Paints(HWND hwnd);         // WM_PAINTs delivered to the window
int64_t SetTimerCalls();
int64_t KillTimerCalls();
int64_t CaptureChanges();
int64_t StaleHandleUses();  // calls that were given a handle whose object is gone

// What GetDeviceCaps(COLORRES) answers (24 after Reset).
void SetColorRes(int bits);

}  // namespace user::test
