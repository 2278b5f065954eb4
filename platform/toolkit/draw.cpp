#include "platform/toolkit/draw.h"

#include <algorithm>

namespace tk {

using core::Find;
using core::Node;

namespace {

Node* Drawable(Window w) {
    Node* n = Find(w);
    return n != nullptr && !IsControlType(n->type) && n->type != WinType::kScreen ? n : nullptr;
}

// Sets the surface's clip: the window's own clip, cut to the area being repainted during
// E_UPDATE. False when the two do not meet: nothing may be drawn.
bool ApplyClip(Node* n) {
    Rect clip = n->clip;
    if (!n->paintArea.IsEmpty()) {
        if (!clip.IsEmpty()) {
            clip = IntersectRect(clip, n->paintArea);
            if (clip.IsEmpty())
                return false;
        } else {
            clip = n->paintArea;
        }
    }
    n->surface.SetClip(clip);
    return true;
}

std::string_view Cut(std::string_view text, int32_t len) {
    if (len < 0)
        return text;
    return text.substr(0, std::min<size_t>(text.size(), static_cast<size_t>(len)));
}

}  // namespace

void SetDrawFont(Window w, const FontDesc& font) {
    if (Node* n = Drawable(w))
        n->tools.font = font;
}

void SetFontFamily(Window w, FontFamily family) {
    if (Node* n = Drawable(w))
        n->tools.font.family = family;
}

void SetFontSize(Window w, int32_t size) {
    if (Node* n = Drawable(w))
        n->tools.font.size = size;
}

void SetFontStyle(Window w, uint8_t style) {
    if (Node* n = Drawable(w))
        n->tools.font.style = style;
}

FontMetrics GetWindowFontMetrics(Window w) {
    Node* n = Drawable(w);
    return core::GetBackend().GetFontMetrics(n != nullptr ? n->tools.font : FontDesc{});
}

int32_t GetTextWidth(Window w, std::string_view text, int32_t len) {
    Node* n = Drawable(w);
    return core::GetBackend().TextWidth(n != nullptr ? n->tools.font : FontDesc{}, Cut(text, len));
}

void SetForeColor(Window w, Color c) {
    if (Node* n = Drawable(w))
        n->tools.fore = c;
}

void SetBackColor(Window w, Color c) {
    if (Node* n = Drawable(w))
        n->tools.back = c;
}

void SetPen(Window w, const Pen& pen) {
    if (Node* n = Drawable(w))
        n->tools.pen = pen;
}

void SetBrush(Window w, const Brush& brush) {
    if (Node* n = Drawable(w))
        n->tools.brush = brush;
}

void SetOpaqueText(Window w, bool opaque) {
    if (Node* n = Drawable(w))
        n->tools.opaqueText = opaque;
}

DrawTools GetDrawTools(Window w) {
    Node* n = Drawable(w);
    return n != nullptr ? n->tools : DrawTools{};
}

void SetDrawTools(Window w, const DrawTools& tools) {
    if (Node* n = Drawable(w))
        n->tools = tools;
}

void SaveDrawTools(Window w) {
    if (Node* n = Drawable(w))
        n->savedTools.push_back(n->tools);
}

void RestoreDrawTools(Window w) {
    Node* n = Drawable(w);
    if (n == nullptr || n->savedTools.empty())
        return;
    n->tools = n->savedTools.back();
    n->savedTools.pop_back();
}

void SetClip(Window w, const Rect* r) {
    if (Node* n = Drawable(w))
        n->clip = r != nullptr ? *r : Rect{};
}

void DrawText(Window w, int32_t x, int32_t baseline, std::string_view text, int32_t len) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    std::string_view t = Cut(text, len);
    Backend& b = core::GetBackend();
    if (ApplyClip(n)) {
        if (n->tools.opaqueText) {
            FontMetrics m = b.GetFontMetrics(n->tools.font);
            n->surface.FillRect({x, baseline - m.ascent - m.leading,
                                 x + b.TextWidth(n->tools.font, t), baseline + m.descent},
                                n->tools.back);
        }
        b.RasteriseText(n->surface, x, baseline, t, n->tools.font, n->tools.fore);
    }
    core::Record(
        {w, "text", {x, baseline, x, baseline}, std::string(t), n->tools.fore, n->tools.back, 0});
}

void DrawRect(Window w, const Rect& r) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    const DrawTools& t = n->tools;
    if (ApplyClip(n)) {
        if (t.brush.kind == BrushKind::kSolid)
            n->surface.FillRect(r, t.brush.color);
        else if (t.brush.kind == BrushKind::kHatch)
            n->surface.HatchRect(r, t.brush.color);
        if (!t.pen.hollow)
            n->surface.FrameRect(r, t.pen.color, t.pen.width);
    }
    core::Record({w, "rect", r, "", t.pen.hollow ? 0xFFFFFFFFu : t.pen.color,
                  t.brush.kind == BrushKind::kHollow ? 0xFFFFFFFFu : t.brush.color,
                  static_cast<int32_t>(t.brush.kind)});
}

void DrawLine(Window w, Point from, Point to) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    const Pen& p = n->tools.pen;
    if (ApplyClip(n) && !p.hollow)
        n->surface.Line(from, to, p.color, p.width, false);
    core::Record({w, "line", {from.x, from.y, to.x, to.y}, "", p.color, 0, p.width});
}

void FillRect(Window w, const Rect& r, Color c) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    if (ApplyClip(n))
        n->surface.FillRect(r, c);
    core::Record({w, "fill", r, "", c, 0, 0});
}

void ClearWindow(Window w, Color c) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    if (ApplyClip(n))
        n->surface.FillRect({0, 0, n->rect.Width(), n->rect.Height()}, c);
    core::Record({w, "clear", {0, 0, n->rect.Width(), n->rect.Height()}, "", c, 0, 0});
}

void DrawIcon(Window w, int32_t x, int32_t y, int32_t iconId) {
    Node* n = Drawable(w);
    if (n == nullptr)
        return;
    // A 32 x 32 place holder: a framed square in the icon's colour.
    Color c = iconId == kIconHand          ? MakeColor(200, 0, 0)
              : iconId == kIconExclamation ? MakeColor(220, 200, 0)
                                           : kBlue;
    if (ApplyClip(n)) {
        n->surface.FillRect({x + 4, y + 4, x + 28, y + 28}, c);
        n->surface.FrameRect({x + 4, y + 4, x + 28, y + 28}, kBlack);
    }
    core::Record({w, "icon", {x, y, x + 32, y + 32}, "", c, 0, iconId});
}

void InvalidateRect(Window w, const Rect* r) {
    core::Invalidate(w, r);
}

void UpdateWindow(Window w) {
    core::UpdateNow(w);
}

void ScrollRect(Window w, const Rect& r, int32_t dx, int32_t dy) {
    core::ScrollRect(w, r, dx, dy);
}

const Surface* GetSurface(Window w) {
    Node* n = Drawable(w);
    return n != nullptr ? &n->surface : nullptr;
}

}  // namespace tk
