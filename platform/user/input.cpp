// The mouse: routing of the core's mouse events to the window under the cursor (or to the
// capture window) as Win16 mouse messages, the cursor position and the capture.
#include <algorithm>

#include "platform/toolkit/core.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {
namespace {

struct InputState {
    tk::Point cursor;
    bool leftDown = false;
    HWND lastMoveTarget{};
    tk::Point lastMovePos{INT32_MIN, INT32_MIN};
};

InputState& I() {
    static InputState s;
    return s;
}

WORD Coord(int32_t v) {
    return static_cast<WORD>(static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)));
}

}  // namespace

void SetCursorScreen(tk::Point p) {
    I().cursor = p;
}

void ResetInput() {
    I() = InputState();
}

void RouteMouse(HWND h, const tk::Event& ev) {
    Wnd* w = GetWnd(h);
    if (w == nullptr)
        return;
    InputState& in = I();
    tk::Point screen = tk::core::ClientToScreen(w->core, ev.mouse.where);
    in.cursor = screen;
    // The core gives a mouse event to the window whose presentation saw it; a window under
    // the cursor that lies above it (a child, a sibling drawn on top) is the one that gets
    // the message, unless a window holds the capture.
    HWND target = h;
    if (tk::core::Capture() == tk::kNullWindow) {
        tk::Window hit = tk::core::HitTest(screen);
        HWND hw = HwndOfCore(hit);
        if (hw != kNoWindow && hw != h) {
            if (!tk::core::AcceptsInput(hit))
                return;
            target = hw;
        }
    }
    Wnd* tw = GetWnd(target);
    if (tw == nullptr || tw->cls == nullptr)
        return;
    UINT msg;
    switch (ev.type) {
        case tk::E_MOUSE_DOWN:
            if (ev.mouse.button > 1)
                return;
            msg = WM_LBUTTONDOWN;
            in.leftDown = true;
            break;
        case tk::E_MOUSE_UP:
            if (ev.mouse.button > 1)
                return;
            msg = WM_LBUTTONUP;
            in.leftDown = false;
            break;
        default:
            if (target == in.lastMoveTarget && screen == in.lastMovePos)
                return;
            msg = WM_MOUSEMOVE;
            break;
    }
    in.lastMoveTarget = target;
    in.lastMovePos = screen;
    tk::Point origin = ClientToScreenPt(*tw, {0, 0});
    WPARAM keys =
        static_cast<WPARAM>((in.leftDown ? MK_LBUTTON : 0) | (ev.mouse.shift ? MK_SHIFT : 0) |
                            (ev.mouse.control ? MK_CONTROL : 0));
    SendMessage(target, msg, keys,
                MAKELPARAM(Coord(screen.x - origin.x), Coord(screen.y - origin.y)));
}

}  // namespace detail

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    detail::Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return old;
    tk::core::SetCapture(w->core);
    ++detail::GetCounters().captureChanges;
    return old;
}

void ReleaseCapture() {
    if (tk::core::Capture() == tk::kNullWindow)
        return;
    tk::core::ReleaseCapture();
    ++detail::GetCounters().captureChanges;
}

HWND GetCapture() {
    return detail::HwndOfCore(tk::core::Capture());
}

BOOL GetCursorPos(POINT* p) {
    if (p == nullptr)
        return FALSE;
    tk::Point c = detail::I().cursor;
    *p = {static_cast<int16_t>(std::clamp<int32_t>(c.x, INT16_MIN, INT16_MAX)),
          static_cast<int16_t>(std::clamp<int32_t>(c.y, INT16_MIN, INT16_MAX))};
    return TRUE;
}

}  // namespace user
