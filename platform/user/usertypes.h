// Types and constants of the USER, GDI and KERNEL layer (platform/user).
//
// The layer is the small part of the Windows 3.1 programming interface that the toolbar
// library and the e-filing program call, written over the toolkit core. It keeps the
// Win16 widths where callers see them:
//   - handles are 16-bit values: a table index in the low 10 bits and a generation count
//     in the high 6 bits; a handle whose object is gone names nothing, and a slot is
//     handed out again only after every other free slot was, so a stale handle is caught
//     for a long time after its object went away. Handle 0 is never valid;
//   - WPARAM is 16 bits and LPARAM 32 bits, so the Win16 message packing stays exact:
//     WM_COMMAND carries the command id in wParam and MAKELPARAM(control window,
//     notification code) in lParam; mouse messages carry MAKELPARAM(x, y) of signed 16-bit
//     client coordinates;
//   - RECT and POINT hold 16-bit signed coordinates, BOOL is a 16-bit flag;
//   - COLORREF is 0x00BBGGRR, as RGB() makes it.
// Window long 0 (SetWindowLongPtr) holds a whole pointer; classes that keep a pointer
// there ask for sizeof(void*) window extra bytes.
#pragma once

#include <cstdint>

namespace user {

enum class HWND : uint16_t {};
enum class HDC : uint16_t {};
enum class HGDIOBJ : uint16_t {};
enum class HINSTANCE : uint16_t {};
enum class HCURSOR : uint16_t {};
// A resource of a module: the module's handle in the high word, the entry's number (from
// 1) in the low word. LoadResource gives the same value as its memory handle.
enum class HRSRC : uint32_t {};
enum class HGLOBAL : uint32_t {};

// GDI objects share one handle type, as they did in Win16 without STRICT.
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;

inline constexpr HWND kNoWindow{};
inline constexpr HGDIOBJ kNoObject{};
inline constexpr HDC kNoDc{};
inline constexpr HINSTANCE kNoInstance{};

using BOOL = int16_t;
using UINT = uint16_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using ATOM = uint16_t;
using COLORREF = uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(uint32_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uint32_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>((static_cast<uint32_t>(high) << 16) | low);
}
constexpr WORD HandleWord(HWND h) {
    return static_cast<WORD>(h);
}

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r & 255) | (static_cast<COLORREF>(g & 255) << 8) |
           (static_cast<COLORREF>(b & 255) << 16);
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 255);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 255);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 255);
}

struct POINT {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const POINT&) const = default;
};

// {left <= x < right, top <= y < bottom}.
struct RECT {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    bool operator==(const RECT&) const = default;
};

BOOL PtInRect(const RECT* r, POINT p);

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A resource name: a number (MAKEINTRESOURCE) or a text.
struct ResId {
    uint16_t ordinal = 0;
    const char* name = nullptr;
    constexpr ResId(uint16_t id) : ordinal(id) {}      // NOLINT: MAKEINTRESOURCE
    constexpr ResId(const char* text) : name(text) {}  // NOLINT
};
constexpr ResId MAKEINTRESOURCE(uint16_t id) {
    return ResId(id);
}

// ---- messages ----

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;

// wParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

// ---- classes and windows ----

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWNA = 8;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;

inline constexpr uint16_t IDC_ARROW = 32512;

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int16_t cbClsExtra = 0;
    int16_t cbWndExtra = 0;
    HINSTANCE hInstance{};
    HCURSOR hIcon{};
    HCURSOR hCursor{};
    HBRUSH hbrBackground{};
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

struct PAINTSTRUCT {
    HDC hdc{};
    BOOL fErase = FALSE;  // the background still has to be erased by the window
    RECT rcPaint;
};

// ---- GDI ----

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Ternary raster operations: the high word's low byte is the truth table over pattern
// (bit value 4), source (2) and destination (1).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

inline constexpr int BITSPIXEL = 12;
inline constexpr int COLORRES = 108;

inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

inline constexpr int LF_FACESIZE = 32;

struct LOGFONT {
    int16_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height
    int16_t lfWidth = 0;
    int16_t lfEscapement = 0;
    int16_t lfOrientation = 0;
    int16_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

inline constexpr uint8_t FIXED_PITCH = 0x01;
inline constexpr uint8_t FF_ROMAN = 0x10;
inline constexpr uint8_t FF_SWISS = 0x20;
inline constexpr uint8_t FF_MODERN = 0x30;

// ---- resources ----

inline constexpr uint16_t RT_BITMAP = 2;
inline constexpr uint16_t RT_STRING = 6;

}  // namespace user
