// Balloons: the popup with a string-table text near the cursor, its class and procedure,
// and the balloon exports.
#include <cstring>

#include "platform/user/user.h"
#include "toolbar/guitlib.h"

namespace toolbar {
namespace {

GuitBalloon* BalloonOf(user::HWND hwnd) {
    return reinterpret_cast<GuitBalloon*>(user::GetWindowLongPtr(hwnd, 0));
}

}  // namespace

int16_t RegisterBalloonClass() {
    user::WNDCLASS wc;
    wc.style = user::CS_SAVEBITS;
    wc.lpfnWndProc = BALLOONWNDPROC;
    wc.cbWndExtra = sizeof(GuitBalloon*);
    wc.hInstance = Lib().instance;
    wc.hCursor = user::LoadCursor(user::kNoInstance, user::MAKEINTRESOURCE(user::IDC_ARROW));
    // Made at each registration and never deleted, as the class keeps it.
    wc.hbrBackground = user::CreateSolidBrush(user::RGB(255, 255, 224));
    wc.lpszClassName = kBalloonClass;
    return user::RegisterClass(&wc) != 0 ? 1 : 0;
}

void CreateBalloon(GuitBalloon* b, user::HINSTANCE instance, uint16_t stringId) {
    // The buffer starts empty: a missing string loads nothing and shows no balloon.
    char buffer[kStringBufferSize] = {};
    user::LoadString(instance, static_cast<uint16_t>(stringId + Lib().stringIdOffset), buffer,
                     kStringBufferSize);
    int length = user::lstrlen(buffer);
    if (length == 0)
        return;
    b->text = static_cast<char*>(Allocate(AllocKind::kText, static_cast<size_t>(length) + 1));
    if (b->text == nullptr)
        return;
    std::memcpy(b->text, buffer, static_cast<size_t>(length) + 1);
    b->length = static_cast<uint16_t>(length);

    user::POINT p;
    user::GetCursorPos(&p);
    int x = p.x + user::GetSystemMetrics(user::SM_CXCURSOR) / 2;
    int y = p.y + user::GetSystemMetrics(user::SM_CYCURSOR) / 2;
    b->window = user::CreateWindowEx(user::WS_EX_TOPMOST, kBalloonClass, nullptr,
                                     user::WS_POPUP | user::WS_BORDER, x, y, 0, 0, user::kNoWindow,
                                     0, Lib().instance, nullptr);
    if (b->window != user::kNoWindow)
        user::SetWindowLongPtr(b->window, 0, reinterpret_cast<intptr_t>(b));

    user::HDC dc = user::GetDC(b->window);
    user::SelectObject(dc, Lib().balloonFont);
    user::RECT measured{};
    user::DrawText(dc, b->text, b->length, &measured, user::DT_CALCRECT | user::DT_NOCLIP);
    user::ReleaseDC(b->window, dc);
    b->textRect = {2, 0, static_cast<int16_t>(measured.right + 4),
                   static_cast<int16_t>(measured.bottom + 2)};

    int right = b->textRect.right, bottom = b->textRect.bottom;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    int screenW = user::GetSystemMetrics(user::SM_CXSCREEN),
        screenH = user::GetSystemMetrics(user::SM_CYSCREEN);
    if (x + right + 2 > screenW)
        x = screenW - right - 2;
    if (y + bottom + 2 > screenH)
        y = screenH - bottom - 2;
    user::MoveWindow(b->window, x, y, right + 2, bottom + 2, user::FALSE);
    user::ShowWindow(b->window, user::SW_SHOWNOACTIVATE);
}

void DestroyBalloon(GuitBalloon* b) {
    if (b->window != user::kNoWindow)
        user::DestroyWindow(b->window);
    if (b->text != nullptr) {
        Release(b->text);
        b->text = nullptr;
    }
}

}  // namespace toolbar

using namespace toolbar;

extern "C" {

GuitBalloon* GUITCREATEBALLOON(user::HINSTANCE instance, uint16_t stringId) {
    auto* b = static_cast<GuitBalloon*>(Allocate(AllocKind::kBalloon, sizeof(GuitBalloon)));
    if (b != nullptr)
        CreateBalloon(b, instance, stringId);
    return b;
}

void GUITDESTROYBALLOON(GuitBalloon* balloon) {
    if (balloon == nullptr)
        return;
    DestroyBalloon(balloon);
    Release(balloon);
}

int16_t GUITSETSTRINGTABLEIDOFFSET(int16_t offset) {
    Lib().stringIdOffset = offset;
    return offset;
}

user::LRESULT BALLOONWNDPROC(user::HWND hwnd, user::UINT msg, user::WPARAM wParam,
                             user::LPARAM lParam) {
    GuitBalloon* b = BalloonOf(hwnd);
    switch (msg) {
        case user::WM_CREATE:
            return 0;
        case user::WM_DESTROY:
            if (b != nullptr)
                b->window = user::kNoWindow;
            return 0;
        case user::WM_PAINT: {
            user::PAINTSTRUCT ps;
            user::HDC dc = user::BeginPaint(hwnd, &ps);
            if (b != nullptr && b->text != nullptr) {
                user::SaveDC(dc);
                user::SetBkMode(dc, user::TRANSPARENT);
                user::SelectObject(dc, Lib().balloonFont);
                user::DrawText(dc, b->text, b->length, &b->textRect, user::DT_NOCLIP);
                user::RestoreDC(dc, -1);
            }
            user::EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return user::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // extern "C"
