#include "platform/user/usertest.h"

#include <algorithm>

#include "platform/toolkit/core.h"
#include "platform/toolkit/headless.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user::test {
namespace {

void Mouse(tk::EventType type) {
    POINT p;
    GetCursorPos(&p);
    tk::Point screen{p.x, p.y};
    tk::Window target = tk::core::Capture();
    if (target == tk::kNullWindow)
        target = tk::core::HitTest(screen);
    tk::core::InputMouse(target, type, tk::core::ScreenToClient(target, screen), false, false, 1);
}

}  // namespace

void Reset() {
    tk::headless::Install();
    tk::headless::Reset();
    detail::ResetWindows();
    detail::ResetClasses();
    detail::ResetDcs();
    detail::ResetObjects();
    detail::ResetTimers();
    detail::ResetModules();
    detail::ResetInput();
    detail::ResetLoop();
}

void MoveCursor(int x, int y) {
    detail::SetCursorScreen({x, y});
    Mouse(tk::E_MOUSE_MOVE);
}

void LeftDown() {
    Mouse(tk::E_MOUSE_DOWN);
}

void LeftUp() {
    Mouse(tk::E_MOUSE_UP);
}

void Pump() {
    while (tk::core::DispatchPending()) {
    }
}

void Advance(uint32_t ms) {
    tk::headless::AdvanceClock(ms);
    Pump();
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(hwnd, &p);
    return p;
}

tk::Color Pixel(HWND hwnd, int x, int y) {
    detail::Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || !detail::ClientArea(*w).Contains({x, y}))
        return tk::kBlack;
    tk::core::Node* n = tk::core::Find(w->core);
    tk::Point o = detail::ClientOrigin(*w);
    return n != nullptr ? n->surface.Pixel(x + o.x, y + o.y) : tk::kBlack;
}

tk::Color WindowPixel(HWND hwnd, int x, int y) {
    detail::Wnd* w = detail::GetWnd(hwnd);
    tk::core::Node* n = w != nullptr ? tk::core::Find(w->core) : nullptr;
    return n != nullptr ? n->surface.Pixel(x, y) : tk::kBlack;
}

std::vector<std::string> PixelRows(HWND hwnd, const std::map<tk::Color, char>& legend) {
    std::vector<std::string> rows;
    RECT r;
    if (!GetClientRect(hwnd, &r))
        return rows;
    for (int y = 0; y < r.bottom; ++y) {
        std::string row;
        for (int x = 0; x < r.right; ++x) {
            auto it = legend.find(Pixel(hwnd, x, y));
            row.push_back(it == legend.end() ? '?' : it->second);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<HWND> WindowsOfClass(const char* className) {
    std::vector<HWND> out;
    const detail::WndClass* cls = detail::FindClass(className);
    for (HWND h : detail::AllWindows()) {
        if (cls != nullptr && detail::GetWnd(h)->cls == cls)
            out.push_back(h);
    }
    return out;
}

HWND Focus() {
    return detail::HwndOfCore(tk::core::Focus());
}

int64_t LiveWindows() {
    return static_cast<int64_t>(detail::AllWindows().size());
}

int64_t LiveGdiObjects() {
    return detail::LiveObjects();
}
int64_t LiveDcs() {
    return detail::LiveDcs();
}

int64_t Invalidations(HWND hwnd) {
    detail::Wnd* w = detail::GetWnd(hwnd);
    return w != nullptr ? w->invalidations : 0;
}

int64_t Paints(HWND hwnd) {
    detail::Wnd* w = detail::GetWnd(hwnd);
    return w != nullptr ? w->paints : 0;
}

int64_t SetTimerCalls() {
    return detail::GetCounters().setTimers;
}
int64_t KillTimerCalls() {
    return detail::GetCounters().killTimers;
}
int64_t CaptureChanges() {
    return detail::GetCounters().captureChanges;
}
int64_t StaleHandleUses() {
    return detail::GetCounters().staleHandleUses;
}

void SetColorRes(int bits) {
    detail::GetCounters().colorRes = bits;
}

}  // namespace user::test
