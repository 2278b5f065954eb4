// Pixel drawing through device contexts: rectangles, pixels, lines and the blits with
// their raster operations and colour/monochrome conversions (gdi.h states the rules).
#include <algorithm>

#include "platform/user/gdi.h"
#include "platform/user/internal.h"

namespace user {
namespace {

using detail::Dc;
using detail::GdiObject;
using detail::ObjKind;
using detail::Target;

// Draws with the surface clipped to the target's clip for the scope's life.
class Clipped {
public:
    explicit Clipped(const Target& t) : s_(t.surface), old_(t.surface->Clip()) {
        s_->SetClip(t.clip);
    }
    ~Clipped() { s_->SetClip(old_); }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;

private:
    tk::Surface* s_;
    tk::Rect old_;
};

// The context and its target when something can be drawn there.
bool Drawable(HDC hdc, Dc** dc, Target* t) {
    *dc = detail::GetDcRec(hdc);
    return *dc != nullptr && detail::ResolveTarget(**dc, t) && !t->clip.IsEmpty();
}

// The ternary raster operation `code` over pattern, source and destination, bit by bit.
tk::Color Rop3(uint8_t code, tk::Color p, tk::Color s, tk::Color d) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((code & (1 << i)) == 0)
            continue;
        uint32_t m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= m;
    }
    return r & 0xFFFFFFu;
}

uint8_t RopCode(DWORD rop) {
    return static_cast<uint8_t>((rop >> 16) & 0xFF);
}
bool UsesSource(uint8_t c) {
    return ((c >> 2) & 0x33) != (c & 0x33);
}
bool UsesPattern(uint8_t c) {
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}

// The pattern of a context's brush on its target; false for the hollow brush.
bool Pattern(const Dc& dc, const Target& t, tk::Color* out) {
    GdiObject* b = detail::GetObj(dc.st.brush, ObjKind::kBrush);
    if (b == nullptr || b->style == 1)
        return false;
    *out = detail::OnTarget(t, b->color);
    return true;
}

}  // namespace

int FillRect(HDC hdc, const RECT* r, HBRUSH brush) {
    Dc* dc;
    Target t;
    if (r == nullptr || !Drawable(hdc, &dc, &t))
        return 0;
    GdiObject* b = detail::GetObj(brush, ObjKind::kBrush);
    if (b == nullptr)
        return 0;
    if (b->style == 1)
        return 1;
    Clipped clip(t);
    t.surface->FillRect({r->left + t.ox, r->top + t.oy, r->right + t.ox, r->bottom + t.oy},
                        detail::OnTarget(t, b->color));
    return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    Dc* dc;
    Target t;
    if (!Drawable(hdc, &dc, &t) || !t.clip.Contains({x + t.ox, y + t.oy}))
        return 0xFFFFFFFFu;
    tk::Color color = detail::OnTarget(t, c);
    t.surface->SetPixel(x + t.ox, y + t.oy, color);
    return detail::ToColorRef(color);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc;
    Target t;
    if (!Drawable(hdc, &dc, &t) || !t.clip.Contains({x + t.ox, y + t.oy}))
        return 0xFFFFFFFFu;
    return detail::ToColorRef(t.surface->Pixel(x + t.ox, y + t.oy));
}

DWORD MoveTo(HDC hdc, int x, int y) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return 0;
    tk::Point old = dc->st.pos;
    dc->st.pos = {x, y};
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return FALSE;
    tk::Point from = dc->st.pos;
    dc->st.pos = {x, y};
    Target t;
    if (!detail::ResolveTarget(*dc, &t) || t.clip.IsEmpty())
        return TRUE;
    GdiObject* pen = detail::GetObj(dc->st.pen, ObjKind::kPen);
    if (pen == nullptr || pen->style == PS_NULL)
        return TRUE;
    Clipped clip(t);
    t.surface->Line({from.x + t.ox, from.y + t.oy}, {x + t.ox, y + t.oy},
                    detail::OnTarget(t, pen->color), pen->width, false);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    uint8_t code = RopCode(rop);
    if (UsesSource(code) || width < 0 || height < 0)
        return FALSE;
    Dc* dc;
    Target t;
    if (!Drawable(hdc, &dc, &t))
        return dc != nullptr;
    tk::Color p = 0;
    if (UsesPattern(code) && !Pattern(*dc, t, &p))
        return TRUE;
    Clipped clip(t);
    tk::Rect area =
        tk::IntersectRect({x + t.ox, y + t.oy, x + t.ox + width, y + t.oy + height}, t.clip);
    for (int32_t py = area.top; py < area.bottom; ++py) {
        for (int32_t px = area.left; px < area.right; ++px) {
            t.surface->SetPixel(px, py, Rop3(code, p, 0, t.surface->Pixel(px, py)));
        }
    }
    return TRUE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop) {
    uint8_t code = RopCode(rop);
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    Dc* ddc;
    Target dt;
    if (!Drawable(dst, &ddc, &dt))
        return ddc != nullptr;
    Dc* sdc = nullptr;
    Target st;
    if (UsesSource(code) && !Drawable(src, &sdc, &st))
        return sdc != nullptr;
    tk::Color p = 0;
    if (UsesPattern(code) && !Pattern(*ddc, dt, &p))
        return TRUE;
    tk::Color srcBack = sdc != nullptr ? detail::ToColor(sdc->st.bk) : 0;
    tk::Color dstBack = detail::ToColor(ddc->st.bk), dstText = detail::ToColor(ddc->st.text);
    Clipped clip(dt);
    for (int dy = 0; dy < height; ++dy) {
        int32_t ty = y + dy + dt.oy;
        if (ty < dt.clip.top || ty >= dt.clip.bottom)
            continue;
        int32_t fy = sy + static_cast<int32_t>(static_cast<int64_t>(dy) * sh / height) + st.oy;
        for (int dx = 0; dx < width; ++dx) {
            int32_t tx = x + dx + dt.ox;
            if (tx < dt.clip.left || tx >= dt.clip.right)
                continue;
            tk::Color s = 0;
            if (sdc != nullptr) {
                int32_t fx =
                    sx + static_cast<int32_t>(static_cast<int64_t>(dx) * sw / width) + st.ox;
                if (!st.clip.Contains({fx, fy}))
                    continue;
                s = st.surface->Pixel(fx, fy);
                if (st.mono && !dt.mono) {
                    s = s == tk::kWhite ? dstBack : dstText;
                } else if (!st.mono && dt.mono) {
                    s = s == srcBack ? tk::kWhite : tk::kBlack;
                }
            }
            dt.surface->SetPixel(tx, ty, Rop3(code, p, s, dt.surface->Pixel(tx, ty)));
        }
    }
    return TRUE;
}

}  // namespace user
