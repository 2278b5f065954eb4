// What the files of the layer share among themselves; callers use window.h, gdi.h and
// module.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/surface.h"
#include "platform/toolkit/tktypes.h"
#include "platform/user/usertypes.h"

namespace user::detail {

// ---- windows (window.cpp) ----

struct WndClass {
    std::string name;
    WNDCLASS wc;
};

struct Wnd {
    HWND self{};
    tk::Window core = tk::kNullWindow;
    const WndClass* cls = nullptr;  // null for the desktop window
    HWND parent{};                  // child windows only
    DWORD style = 0;
    DWORD exStyle = 0;
    uint16_t id = 0;
    tk::Rect rect;       // window rectangle: parent client coordinates, or screen
    int32_t border = 0;  // a border this layer draws around the client area
    tk::Rect frame;      // margins of a frame the backend draws (left, top, right, bottom)
    std::vector<uint8_t> extra;
    bool erase = false;    // the update area still has to be erased
    tk::Rect paintArea;    // client coordinates of the area being painted
    bool inPaint = false;  // a WM_PAINT from the core is being delivered
    int32_t depth = 0;     // dispatches into the window now running
    bool destroyed = false;
    int64_t invalidations = 0;
    int64_t paints = 0;
};

const WndClass* FindClass(const char* name);
void ResetClasses();

Wnd* GetWnd(HWND h);            // live windows only
HWND HwndOfCore(tk::Window w);  // 0 when the core window is not one of ours
// Every live window but the desktop, in creation order.
std::vector<HWND> AllWindows();
// Where the client area's origin lies in the core node's surface.
tk::Point ClientOrigin(const Wnd& w);
tk::Rect ClientArea(const Wnd& w);  // origin 0,0
// Converts between client and screen coordinates.
tk::Point ClientToScreenPt(const Wnd& w, tk::Point p);
void ResetWindows();

// ---- painting (paint.cpp) ----

// The core asks the window to paint `area` (surface coordinates).
void PaintFromCore(HWND h, const tk::Rect& area);
// Marks the whole window for painting, with erase.
void InvalidateAll(Wnd& w);
// The border this layer draws around a WS_BORDER window's client area.
void DrawBorder(const Wnd& w);

// ---- GDI objects (gdiobj.cpp) ----

enum class ObjKind : uint8_t { kPen, kBrush, kFont, kBitmap };

struct Bitmap {
    bool mono = false;
    tk::Surface px;
};

struct GdiObject {
    ObjKind kind = ObjKind::kPen;
    bool stock = false;
    COLORREF color = 0;
    int style = 0;  // pens: PS_*; brushes: 1 for the hollow brush
    int width = 1;
    tk::FontDesc font;
    Bitmap bitmap;
};

GdiObject* GetObj(HGDIOBJ h);
GdiObject* GetObj(HGDIOBJ h, ObjKind kind);
// The stock objects a fresh context holds.
HGDIOBJ StockPen();
HGDIOBJ StockBrush();
HGDIOBJ StockFont();
HGDIOBJ StockBitmap();
int64_t LiveObjects();
void ResetObjects();

tk::Color ToColor(COLORREF c);
COLORREF ToColorRef(tk::Color c);
tk::Color ToMono(tk::Color c);

// ---- device contexts (dc.cpp) ----

struct DcState {
    HGDIOBJ pen{};
    HGDIOBJ brush{};
    HGDIOBJ font{};
    HGDIOBJ bitmap{};
    COLORREF text = 0x000000;
    COLORREF bk = 0xFFFFFF;
    int bkMode = OPAQUE;
    tk::Point pos;
};

enum class DcKind : uint8_t { kWindow, kPaint, kMemory };

struct Dc {
    DcKind kind = DcKind::kWindow;
    HWND wnd{};
    tk::Rect area;  // client coordinates the context may draw in (window and paint contexts)
    DcState st;
    std::vector<DcState> saved;
};

Dc* GetDcRec(HDC h);
HDC NewWindowDc(HWND wnd, DcKind kind, const tk::Rect& area);
void FreeDc(HDC h);
bool IsSelectedAnywhere(HGDIOBJ obj);
int64_t LiveDcs();
void ResetDcs();

// The pixels a context draws on, with the offset of its origin and its clip, both in
// surface coordinates.
struct Target {
    tk::Surface* surface = nullptr;
    int32_t ox = 0;
    int32_t oy = 0;
    tk::Rect clip;
    bool mono = false;
};
bool ResolveTarget(Dc& dc, Target* out);
// A colour as it lands on the target (black or white on a monochrome bitmap).
tk::Color OnTarget(const Target& t, COLORREF c);

// ---- modules (module.cpp) ----

void ResetModules();

// ---- cursor and mouse (input.cpp) ----

// A mouse event the core delivered to window h (`where` in the core node's coordinates).
void RouteMouse(HWND h, const tk::Event& ev);
void SetCursorScreen(tk::Point p);
void ResetInput();

// ---- the message loop (loop.cpp) ----

void ResetLoop();

// ---- timers (timer.cpp) ----

// The window's timer id of a core timer id, 0 when it is not one of ours.
UINT TimerIdOfCore(HWND hwnd, int32_t coreId);
void DropTimersOf(HWND hwnd);
void ResetTimers();

// ---- counters the test API reads ----

struct Counters {
    int64_t staleHandleUses = 0;  // calls given a handle whose object is gone
    int64_t setTimers = 0;
    int64_t killTimers = 0;
    int64_t captureChanges = 0;
    int colorRes = 24;  // what GetDeviceCaps(COLORRES) answers
};
Counters& GetCounters();
void NoteStale(uint16_t handle);

}  // namespace user::detail
