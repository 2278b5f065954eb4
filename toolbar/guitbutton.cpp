// Bitmap buttons: the class and procedure, pressing and tracking, the balloon timer with
// its delay rule, painting, and the button exports.
#include "platform/user/user.h"
#include "toolbar/guitlib.h"

namespace toolbar {
namespace {

using namespace user;

GuitButton* ButtonOf(HWND hwnd) {
    return reinterpret_cast<GuitButton*>(GetWindowLongPtr(hwnd, 0));
}

POINT PointOf(LPARAM lParam) {
    return {static_cast<int16_t>(LOWORD(static_cast<uint32_t>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<uint32_t>(lParam)))};
}

void Invalidate(const GuitButton* b) {
    InvalidateRect(b->window, nullptr, FALSE);
}

// Takes the balloon down (when one is up) and stops the timer.
void DropBalloon(GuitButton* b, HWND hwnd) {
    if (b->balloonShown) {
        if (b->balloon != nullptr) {
            DestroyBalloon(b->balloon);
            Release(b->balloon);
            b->balloon = nullptr;
        }
        b->balloonShown = 0;
    }
    if (b->timerId != 0) {
        KillTimer(hwnd, b->timerId);
        b->timerId = 0;
    }
}

// After a shown balloon went because the cursor left its button: the next balloon comes
// at once while the cursor stays on the toolbar, after the full delay otherwise.
void ApplyDelayRule(const GuitButton* b) {
    RECT parent;
    GetWindowRect(b->parent, &parent);
    POINT p;
    GetCursorPos(&p);
    Lib().balloonDelayTicks = PtInRect(&parent, p) ? 0 : kDefaultBalloonDelay;
}

void OnLeftDown(GuitButton* b, HWND hwnd) {
    if ((b->state & kGuitGrayed) == 0) {
        SetCapture(hwnd);
        b->tracking = 1;
        b->state |= kGuitPressed;
        Invalidate(b);
    }
    DropBalloon(b, hwnd);
}

void OnMouseMove(GuitButton* b, HWND hwnd, LPARAM lParam) {
    if (b->tracking) {
        int16_t old = b->state;
        if (ChildWindowFromPoint(hwnd, PointOf(lParam)) == hwnd) {
            b->state |= kGuitPressed;
        } else {
            b->state &= ~kGuitPressed;
        }
        if (b->state != old)
            Invalidate(b);
        return;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    if (b->balloonShown) {
        POINT p;
        GetCursorPos(&p);
        if (PtInRect(&r, p))
            return;
        DropBalloon(b, hwnd);
        ApplyDelayRule(b);
        return;
    }
    if (b->balloonStringId == 0)
        return;
    if (b->timerId != 0)
        KillTimer(hwnd, b->timerId);
    b->timerId = static_cast<uint16_t>(SetTimer(hwnd, kBalloonTimerId, kBalloonTimerMs, nullptr));
    b->ticks = 0;
}

// Sends the command last: the record may be gone when this returns.
void OnLeftUp(GuitButton* b, HWND hwnd, LPARAM lParam) {
    if (!b->tracking)
        return;
    ReleaseCapture();
    b->tracking = 0;
    if (b->state & kGuitGrayed) {
        // Grayed while pressed: the capture is released all the same, and nothing is sent.
        if (b->state & kGuitPressed) {
            b->state &= ~kGuitPressed;
            Invalidate(b);
        }
        return;
    }
    if (ChildWindowFromPoint(hwnd, PointOf(lParam)) != hwnd)
        return;
    b->state &= ~kGuitPressed;
    Invalidate(b);
    // Last: the program may destroy the button (or its whole toolbar) in its WM_COMMAND.
    SendMessage(b->parent, WM_COMMAND, b->commandId, MAKELPARAM(HandleWord(hwnd), 0));
}

void OnTimer(GuitButton* b, HWND hwnd) {
    b->ticks = static_cast<int16_t>(b->ticks + 1);
    POINT p;
    GetCursorPos(&p);
    RECT r;
    GetWindowRect(hwnd, &r);
    r.right = static_cast<int16_t>(r.right - 1);  // the shared column is the neighbour's
    if (PtInRect(&r, p)) {
        if (!b->balloonShown && b->balloonEnabled && b->ticks >= Lib().balloonDelayTicks) {
            b->balloon =
                static_cast<GuitBalloon*>(Allocate(AllocKind::kBalloon, sizeof(GuitBalloon)));
            if (b->balloon != nullptr)
                CreateBalloon(b->balloon, b->instance, b->balloonStringId);
            b->balloonShown = 1;
        }
        return;
    }
    if (b->balloonShown) {
        DropBalloon(b, hwnd);
        ApplyDelayRule(b);
    }
    KillTimer(hwnd, b->timerId);
    b->timerId = 0;
}

struct Pt {
    int x;
    int y;
};

struct Stroke {
    HGDIOBJ pen;
    Pt from, via, to;
};

void Paint(const GuitButton* b, HDC dc) {
    SaveDC(dc);
    int w = b->place.width, h = b->place.height;
    RECT all{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
    int iw = b->image.width, ih = b->image.height;
    if (w >= 2 * b->image.width) {
        iw *= 2;
        ih *= 2;
    }
    int ox = 3, oy = 3;
    HBRUSH face = GetStockObject(LTGRAY_BRUSH);
    SelectObject(dc, face);
    FillRect(dc, &all, face);
    if (b->style & kGuitCornerPixels) {
        const COLORREF gray = RGB(192, 192, 192);
        SetPixel(dc, 0, 0, gray);
        SetPixel(dc, w - 1, 0, gray);
        SetPixel(dc, 0, h - 1, gray);
        SetPixel(dc, w - 1, h - 1, gray);
    }
    HPEN shadow = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ own = SelectObject(dc, shadow);  // the context's own (black) pen
    HGDIOBJ white = GetStockObject(WHITE_PEN);
    bool down = (b->state & (kGuitPressed | kGuitLatched)) != 0;
    if (b->style & kGuitBevel) {
        // Three two-segment lines each: dark gray, black, white.
        const Stroke up[3] = {{shadow, {2, h - 3}, {w - 3, h - 3}, {w - 3, 1}},
                              {own, {1, h - 2}, {w - 2, h - 2}, {w - 2, 0}},
                              {white, {1, h - 3}, {1, 1}, {w - 2, 1}}};
        const Stroke pressed[3] = {{shadow, {2, h - 3}, {2, 2}, {w - 2, 2}},
                                   {own, {1, h - 3}, {1, 1}, {w - 2, 1}},
                                   {white, {1, h - 2}, {w - 2, h - 2}, {w - 2, 0}}};
        for (const Stroke& s : down ? pressed : up) {
            SelectObject(dc, s.pen);
            MoveTo(dc, s.from.x, s.from.y);
            LineTo(dc, s.via.x, s.via.y);
            LineTo(dc, s.to.x, s.to.y);
        }
    }
    if (down)
        ox = oy = 4;
    SelectObject(dc, own);
    DeleteObject(shadow);

    // Without a strip (its bitmap was missing) the face stays bare.
    if (b->strip != kNoObject) {
        HDC strip = CreateCompatibleDC(dc);
        HGDIOBJ oldStrip = SelectObject(strip, b->strip);
        if (b->state & kGuitGrayed) {
            HDC maskDc = CreateCompatibleDC(dc);
            HBITMAP mask = CreateBitmap(b->image.width, b->image.height, 1, 1, nullptr);
            HGDIOBJ oldMask = SelectObject(maskDc, mask);
            PatBlt(maskDc, 0, 0, b->image.width, b->image.height, WHITENESS);
            SetBkColor(strip, RGB(192, 192, 192));
            StretchBlt(maskDc, 0, 0, b->image.width, b->image.height, strip, b->image.x, b->image.y,
                       b->image.width, b->image.height, SRCCOPY);
            SetBkColor(strip, RGB(255, 255, 255));
            StretchBlt(maskDc, 0, 0, b->image.width, b->image.height, strip, b->image.x, b->image.y,
                       b->image.width, b->image.height, SRCPAINT);
            SetBkColor(dc, RGB(192, 192, 192));
            SetTextColor(dc, RGB(128, 128, 128));
            StretchBlt(dc, ox + 1, oy + 1, iw, ih, maskDc, 0, 0, b->image.width, b->image.height,
                       SRCCOPY);
            SelectObject(maskDc, oldMask);
            DeleteObject(mask);
            DeleteDC(maskDc);
        } else {
            StretchBlt(dc, ox, oy, iw, ih, strip, b->image.x, b->image.y, b->image.width,
                       b->image.height, SRCCOPY);
        }
        SelectObject(strip, oldStrip);
        DeleteDC(strip);
    }
    RestoreDC(dc, -1);
}

}  // namespace

int16_t RegisterButtonClass() {
    WNDCLASS wc;
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = BUTTONWNDPROC;
    wc.cbWndExtra = sizeof(GuitButton*);
    wc.hInstance = Lib().instance;
    wc.hCursor = LoadCursor(kNoInstance, MAKEINTRESOURCE(IDC_ARROW));
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = kButtonClass;
    return RegisterClass(&wc) != 0 ? 1 : 0;
}

void CreateButton(GuitButton* b, HWND parent, HBITMAP strip, uint16_t commandId, GuitRect place,
                  GuitRect image, HINSTANCE instance, uint16_t balloonStringId, uint16_t style) {
    b->parent = parent;
    b->strip = strip;
    b->commandId = commandId;
    b->place = place;
    b->image = image;
    b->instance = instance;
    b->balloonStringId = balloonStringId;
    b->style = style;
    b->balloonEnabled = static_cast<int16_t>(balloonStringId);
    b->state = 0;
    b->tracking = 0;
    b->balloonShown = 0;
    b->timerId = 0;
    b->balloon = nullptr;
    b->window = CreateWindow(kButtonClass, "", WS_CHILD, place.x, place.y, place.width,
                             place.height, parent, commandId, instance, nullptr);
    if (b->window != kNoWindow) {
        SetWindowLongPtr(b->window, 0, reinterpret_cast<intptr_t>(b));
        ShowWindow(b->window, SW_SHOW);
    }
}

void FreeButton(GuitButton* b) {
    if (b->window != kNoWindow)
        DestroyWindow(b->window);
    Release(b);
}

}  // namespace toolbar

using namespace toolbar;

extern "C" {

GuitButton* GUITCREATEBUTTON(user::HWND parent, user::HBITMAP strip, uint16_t commandId,
                             GuitRect place, GuitRect image, user::HINSTANCE instance,
                             uint16_t balloonStringId, uint16_t style) {
    auto* b = static_cast<GuitButton*>(Allocate(AllocKind::kButton, sizeof(GuitButton)));
    if (b != nullptr)
        CreateButton(b, parent, strip, commandId, place, image, instance, balloonStringId, style);
    return b;
}

void GUITDESTROYBUTTON(GuitButton* button) {
    if (button != nullptr)
        FreeButton(button);
}

int16_t GUITSETBUTTONSTATE(GuitButton* button, int16_t state, int16_t redraw) {
    if (state != -1)
        button->state = state;
    if (redraw)
        user::InvalidateRect(button->window, nullptr, user::FALSE);
    return state;
}

user::LRESULT BUTTONWNDPROC(user::HWND hwnd, user::UINT msg, user::WPARAM wParam,
                            user::LPARAM lParam) {
    GuitButton* b = ButtonOf(hwnd);
    if (b == nullptr)
        return msg == user::WM_CREATE ? 0 : user::DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case user::WM_CREATE:
            return 0;
        case user::WM_DESTROY:
            b->window = user::kNoWindow;
            // The balloon goes with its button; the timer went with the window.
            if (b->balloon != nullptr) {
                DestroyBalloon(b->balloon);
                Release(b->balloon);
                b->balloon = nullptr;
            }
            b->balloonShown = 0;
            b->timerId = 0;
            b->tracking = 0;
            return 0;
        case user::WM_PAINT: {
            user::PAINTSTRUCT ps;
            user::HDC dc = user::BeginPaint(hwnd, &ps);
            Paint(b, dc);
            user::EndPaint(hwnd, &ps);
            return 0;
        }
        case user::WM_LBUTTONDOWN:
            OnLeftDown(b, hwnd);
            return 0;
        case user::WM_MOUSEMOVE:
            OnMouseMove(b, hwnd, lParam);
            return 0;
        case user::WM_LBUTTONUP:
            OnLeftUp(b, hwnd, lParam);
            return 0;
        case user::WM_TIMER:
            OnTimer(b, hwnd);
            return 0;
        default:
            return user::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // extern "C"
