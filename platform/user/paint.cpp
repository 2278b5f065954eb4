// Painting: update areas, WM_PAINT from the core, BeginPaint and EndPaint with the erase,
// and the border this layer draws around WS_BORDER windows.
#include "platform/toolkit/core.h"
#include "platform/user/gdi.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {

void PaintFromCore(HWND h, const tk::Rect& area) {
    Wnd* w = GetWnd(h);
    if (w == nullptr)
        return;
    DrawBorder(*w);
    tk::Point o = ClientOrigin(*w);
    tk::Rect client = tk::IntersectRect(tk::OffsetRect(area, -o.x, -o.y), ClientArea(*w));
    if (client.IsEmpty())
        return;
    w->paintArea = client;
    w->inPaint = true;
    ++w->paints;
    SendMessage(h, WM_PAINT, 0, 0);
    if (Wnd* again = GetWnd(h)) {
        again->inPaint = false;
        again->paintArea = {};
    }
}

void InvalidateAll(Wnd& w) {
    tk::core::Invalidate(w.core, nullptr);
    w.erase = true;
}

void DrawBorder(const Wnd& w) {
    if (w.border == 0)
        return;
    tk::core::Node* n = tk::core::Find(w.core);
    if (n == nullptr)
        return;
    tk::Rect clip = n->surface.Clip();
    n->surface.SetClip({});
    n->surface.FrameRect({0, 0, n->surface.Width(), n->surface.Height()}, tk::kBlack, w.border);
    n->surface.SetClip(clip);
}

}  // namespace detail

using detail::Wnd;

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return FALSE;
    ++w->invalidations;
    tk::Rect client = detail::ClientArea(*w);
    tk::Rect area =
        r != nullptr ? tk::IntersectRect({r->left, r->top, r->right, r->bottom}, client) : client;
    if (erase)
        w->erase = true;
    if (area.IsEmpty())
        return TRUE;
    tk::Point o = detail::ClientOrigin(*w);
    tk::Rect node = tk::OffsetRect(area, o.x, o.y);
    tk::core::Invalidate(w->core, &node);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return FALSE;
    tk::core::UpdateNow(w->core);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr || ps == nullptr)
        return kNoDc;
    if (!w->inPaint) {
        // Outside WM_PAINT the pending update area is taken (and validated) here.
        tk::core::Node* n = tk::core::Find(w->core);
        tk::Point o = detail::ClientOrigin(*w);
        w->paintArea = n != nullptr ? tk::IntersectRect(tk::OffsetRect(n->invalid, -o.x, -o.y),
                                                        detail::ClientArea(*w))
                                    : tk::Rect{};
        if (n != nullptr)
            n->invalid = {};
    }
    HDC hdc = detail::NewWindowDc(hwnd, detail::DcKind::kPaint, w->paintArea);
    ps->hdc = hdc;
    ps->rcPaint = {static_cast<int16_t>(w->paintArea.left), static_cast<int16_t>(w->paintArea.top),
                   static_cast<int16_t>(w->paintArea.right),
                   static_cast<int16_t>(w->paintArea.bottom)};
    ps->fErase = FALSE;
    if (w->erase) {
        w->erase = false;
        ps->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(hdc), 0) != 0 ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps == nullptr)
        return FALSE;
    detail::Dc* dc = detail::GetDcRec(ps->hdc);
    if (dc == nullptr || dc->kind != detail::DcKind::kPaint || dc->wnd != hwnd)
        return FALSE;
    detail::FreeDc(ps->hdc);
    return TRUE;
}

}  // namespace user
