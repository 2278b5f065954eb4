// Toolbars: the toolbar window and its procedure, the layout of buttons and separators
// from the toolbar resource, and the toolbar exports.
#include "platform/user/user.h"
#include "toolbar/guitlib.h"
#include "toolbar/toolbarres.h"

namespace toolbar {
namespace {

using namespace user;

constexpr int16_t kFirstX = 2;
constexpr int16_t kButtonY = 3;
constexpr int16_t kImageWidth = 16;
constexpr int16_t kImageHeight = 15;

GuitToolbar* ToolbarOf(HWND hwnd) {
    return reinterpret_cast<GuitToolbar*>(GetWindowLongPtr(hwnd, 0));
}

void Paint(const GuitToolbar* t, HDC dc) {
    SaveDC(dc);
    RECT r;
    GetClientRect(t->window, &r);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN gray = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    SelectObject(dc, white);
    MoveTo(dc, 0, 0);
    LineTo(dc, r.right, 0);
    SelectObject(dc, gray);
    MoveTo(dc, 0, r.bottom - 1);
    LineTo(dc, r.right, r.bottom - 1);
    // Restored first, so that both pens are free to go.
    RestoreDC(dc, -1);
    DeleteObject(white);
    DeleteObject(gray);
}

// The items of the toolbar resource; none when it is missing.
std::vector<ToolbarItem> LoadItems(HINSTANCE instance, uint16_t resourceId) {
    HRSRC res =
        FindResource(instance, MAKEINTRESOURCE(resourceId), MAKEINTRESOURCE(kToolbarResourceType));
    HGLOBAL mem = LoadResource(instance, res);
    const auto* data = static_cast<const uint8_t*>(LockResource(mem));
    std::vector<ToolbarItem> items =
        ReadToolbarItems(data, SizeofResource(instance, res), kMaxToolbarItems);
    FreeResource(mem);
    return items;
}

void Create(GuitToolbar* t, HWND parent, HINSTANCE instance, uint16_t resourceId, uint16_t bitmapId,
            int16_t large) {
    t->parent = parent;
    std::vector<ToolbarItem> items = LoadItems(instance, resourceId);
    RECT client;
    GetClientRect(parent, &client);
    int16_t bw = large ? 36 : 24, bh = large ? 34 : 22;
    t->window = CreateWindow(kToolbarClass, "", WS_CHILD, 0, 0, client.right, bh + 7, parent, 0,
                             instance, nullptr);
    if (t->window != kNoWindow) {
        SetWindowLongPtr(t->window, 0, reinterpret_cast<intptr_t>(t));
        ShowWindow(t->window, SW_SHOW);
    }
    t->strip = LoadBitmap(instance, MAKEINTRESOURCE(bitmapId));
    t->slots = static_cast<GuitButton**>(
        Allocate(AllocKind::kSlots, sizeof(GuitButton*) * kMaxToolbarItems));
    int16_t x = kFirstX, k = 0;
    t->separatorWidth = static_cast<int16_t>(bw / 4);
    size_t i = 0;
    if (t->slots != nullptr) {
        for (; i < items.size(); ++i) {
            const ToolbarItem& item = items[i];
            if (item.commandId == 0) {
                x = static_cast<int16_t>(x + t->separatorWidth);
                t->slots[i] = nullptr;
                continue;
            }
            auto* b = static_cast<GuitButton*>(Allocate(AllocKind::kButton, sizeof(GuitButton)));
            if (b != nullptr) {
                CreateButton(
                    b, t->window, t->strip, item.commandId, GuitRect{x, kButtonY, bw, bh},
                    GuitRect{static_cast<int16_t>(kImageWidth * k), 0, kImageWidth, kImageHeight},
                    instance, item.balloonStringId, item.style);
            }
            t->slots[i] = b;
            k = static_cast<int16_t>(k + 1);
            x = static_cast<int16_t>(x + bw - 1);
        }
    }
    t->endX = x;
    t->itemCount = static_cast<int16_t>(i);
}

}  // namespace
}  // namespace toolbar

using namespace toolbar;

extern "C" {

GuitToolbar* GUITCREATETOOLBAR(user::HWND parent, user::HINSTANCE instance, uint16_t resourceId,
                               uint16_t bitmapId, int16_t large) {
    auto* t = static_cast<GuitToolbar*>(Allocate(AllocKind::kToolbar, sizeof(GuitToolbar)));
    if (t != nullptr)
        Create(t, parent, instance, resourceId, bitmapId, large);
    return t;
}

void GUITDESTROYTOOLBAR(GuitToolbar* toolbar) {
    if (toolbar == nullptr)
        return;
    if (toolbar->slots != nullptr) {
        for (int16_t i = 0; i < toolbar->itemCount; ++i) {
            if (toolbar->slots[i] != nullptr)
                FreeButton(toolbar->slots[i]);
        }
        Release(toolbar->slots);
    }
    if (toolbar->window != user::kNoWindow)
        user::DestroyWindow(toolbar->window);
    user::DeleteObject(toolbar->strip);
    Release(toolbar);
}

int16_t GUITRESIZETOOLBAR(GuitToolbar* toolbar) {
    user::RECT parent, own;
    user::GetClientRect(toolbar->parent, &parent);
    user::GetClientRect(toolbar->window, &own);
    return user::MoveWindow(toolbar->window, 0, 0, parent.right, own.bottom, user::TRUE);
}

void GUITGRAYTOOLBARCOMMAND(GuitToolbar* toolbar, uint16_t commandId, int16_t gray) {
    if (toolbar->slots == nullptr)
        return;
    for (int16_t i = 0; i < toolbar->itemCount; ++i) {
        GuitButton* b = toolbar->slots[i];
        if (b == nullptr || b->commandId != commandId)
            continue;
        int16_t old = b->state;
        if (gray) {
            b->state = kGuitGrayed;
        } else {
            b->state = static_cast<int16_t>(b->state & ~kGuitGrayed);
        }
        if (b->state != old)
            user::InvalidateRect(b->window, nullptr, user::FALSE);
        return;
    }
}

void GUITTURNTOOLBARBALLOONOFF(GuitToolbar* toolbar, int16_t off) {
    if (toolbar->slots == nullptr)
        return;
    for (int16_t i = 0; i < toolbar->itemCount; ++i) {
        if (toolbar->slots[i] != nullptr)
            toolbar->slots[i]->balloonEnabled = off ? 0 : 1;
    }
}

int16_t GUITGETTOOLBARHEIGTH(GuitToolbar* toolbar) {
    user::RECT r{};
    user::GetClientRect(toolbar->window, &r);
    return r.bottom;
}

user::LRESULT BTBWNDPROC(user::HWND hwnd, user::UINT msg, user::WPARAM wParam,
                         user::LPARAM lParam) {
    GuitToolbar* t = ToolbarOf(hwnd);
    switch (msg) {
        case user::WM_CREATE:
            return 0;
        case user::WM_DESTROY:
            if (t != nullptr)
                t->window = user::kNoWindow;
            return 0;
        case user::WM_PAINT: {
            user::PAINTSTRUCT ps;
            user::HDC dc = user::BeginPaint(hwnd, &ps);
            if (t != nullptr)
                Paint(t, dc);
            user::EndPaint(hwnd, &ps);
            return 0;
        }
        case user::WM_COMMAND:
            // A button's click reaches the program as a menu command: the id, lParam 0.
            if (t != nullptr && user::HIWORD(static_cast<uint32_t>(lParam)) == 0) {
                user::SendMessage(t->parent, user::WM_COMMAND, wParam, 0);
            }
            return 0;
        default:
            return user::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // extern "C"
