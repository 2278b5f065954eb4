// GDI of the layer: device contexts, pens, brushes, fonts, bitmaps, drawing and text.
//
// Drawing is done in software on the toolkit's surfaces: a window's device context draws
// into the window's surface (its client area), a memory device context into the bitmap
// selected into it. Colour bitmaps hold 24-bit pixels; monochrome bitmaps hold black (0)
// and white (1). Coordinates are device pixels (no mapping modes). Everything clips to the
// device context's area: a BeginPaint context to the area being painted, a GetDC context
// to the client area, a memory context to its bitmap.
//
// Device context state, saved and restored as a whole by SaveDC/RestoreDC: the selected
// pen, brush, font and bitmap, the text and background colours, the background mode and the
// current position. A fresh context holds the black pen, the white brush, the system font,
// black text on a white background, the OPAQUE mode and position (0, 0); a memory context
// holds a 1 x 1 monochrome bitmap until another is selected.
//
// Colour rules of the blits (StretchBlt, PatBlt), applied before the raster operation:
//   - colour source to monochrome destination: a source pixel equal to the source context's
//     background colour becomes white (1), every other pixel black (0);
//   - monochrome source to colour destination: white becomes the destination context's
//     background colour, black its text colour;
//   - a pen, brush or pixel colour drawn on a monochrome bitmap becomes white when the mean
//     of its red, green and blue is 128 or more, else black.
// The raster operation is any ternary one (its truth table is the code's third byte),
// evaluated bit by bit over the pattern (the selected brush), the source and the destination.
// StretchBlt scales by pixel replication (nearest source pixel); destination pixels whose
// source pixel lies outside the source bitmap are left alone.
//
// Objects: DeleteObject refuses (returns 0) an object that is selected into a context, now
// or in a saved state, and does nothing for stock objects. Live objects are counted
// (LiveGdiObjects) so that tests can show that nothing leaks.
#pragma once

#include <cstdint>

#include "platform/user/usertypes.h"

namespace user {

// ---- device contexts ----

HDC GetDC(HWND hwnd);  // hwnd 0: the desktop window
int ReleaseDC(HWND hwnd, HDC hdc);
HDC CreateCompatibleDC(HDC hdc);  // hdc is not read: every context is 24-bit or mono by bitmap
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);  // the new save level (1 for the first), 0 on a bad handle
// Restores save level `level`, or with a negative level the one that many levels back
// (-1: the last saved); the levels above it are dropped.
BOOL RestoreDC(HDC hdc, int level);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);  // the previously selected object of that kind
int GetDeviceCaps(HDC hdc, int index);       // BITSPIXEL, COLORRES

COLORREF SetTextColor(HDC hdc, COLORREF c);  // each returns the old value
COLORREF SetBkColor(HDC hdc, COLORREF c);
int SetBkMode(HDC hdc, int mode);

// ---- objects ----

HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
// Monochrome when planes and bits are both 1, else colour; all black. Initial pixels
// (bits) are not supported: bits must be null.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
BOOL DeleteObject(HGDIOBJ obj);

// ---- drawing ----

int FillRect(HDC hdc, const RECT* r, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);  // the colour set, or 0xFFFFFFFF outside
COLORREF GetPixel(HDC hdc, int x, int y);              // 0xFFFFFFFF outside
DWORD MoveTo(HDC hdc, int x, int y);  // the old position: x in the low word, y in the high
// A line with the selected pen from the current position to (x, y), which becomes the
// current position; the end point itself is not drawn.
BOOL LineTo(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop);

// ---- text ----

// Lines break at CR, LF and CR LF only (at none with DT_SINGLELINE). Unless DT_NOPREFIX,
// "&x" draws x underlined and "&&" draws one "&", in measuring as in drawing. DT_CALCRECT
// draws nothing and sets r's right and bottom to fit the widest line and all lines
// (r's left and top stay). Without DT_NOCLIP the text is clipped to r. Lines are aligned
// left, or with DT_CENTER or DT_RIGHT. Line height: the font's ascent + descent + leading.
// len < 0: up to the NUL. Returns the height of the text.
int DrawText(HDC hdc, const char* text, int len, RECT* r, UINT format);

}  // namespace user
