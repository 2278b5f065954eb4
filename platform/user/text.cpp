// DrawText: measuring and drawing lines of text in the selected font, with the "&" prefix.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/toolkit/core.h"
#include "platform/user/gdi.h"
#include "platform/user/internal.h"

namespace user {
namespace {

using detail::Dc;
using detail::GdiObject;
using detail::ObjKind;

struct TextLine {
    std::string text;
    std::vector<size_t> underlined;  // byte positions in text
};

std::vector<TextLine> SplitLines(std::string_view s, UINT format) {
    std::vector<TextLine> lines;
    if (s.empty())
        return lines;
    lines.emplace_back();
    bool prefix = (format & DT_NOPREFIX) == 0, single = (format & DT_SINGLELINE) != 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (!single && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            continue;
        }
        if (prefix && c == '&') {
            if (i + 1 >= s.size())
                break;
            char next = s[i + 1];
            ++i;
            if (next != '&') {
                if (!single && (next == '\r' || next == '\n')) {
                    --i;
                    continue;
                }
                lines.back().underlined.push_back(lines.back().text.size());
            }
            lines.back().text.push_back(next);
            continue;
        }
        lines.back().text.push_back(c);
    }
    return lines;
}

}  // namespace

int DrawText(HDC hdc, const char* text, int len, RECT* r, UINT format) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr || r == nullptr || text == nullptr)
        return 0;
    std::string_view s(text,
                       len < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(len));
    GdiObject* f = detail::GetObj(dc->st.font, ObjKind::kFont);
    tk::FontDesc font = f != nullptr ? f->font : tk::FontDesc{};
    tk::Backend& backend = tk::core::GetBackend();
    tk::FontMetrics m = backend.GetFontMetrics(font);
    int32_t lineHeight = m.Height();
    std::vector<TextLine> lines = SplitLines(s, format);
    int32_t height = static_cast<int32_t>(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        int32_t widest = 0;
        for (const TextLine& l : lines)
            widest = std::max(widest, backend.TextWidth(font, l.text));
        r->right =
            static_cast<int16_t>(std::clamp<int32_t>(r->left + widest, INT16_MIN, INT16_MAX));
        r->bottom =
            static_cast<int16_t>(std::clamp<int32_t>(r->top + height, INT16_MIN, INT16_MAX));
        return height;
    }

    detail::Target t;
    if (!detail::ResolveTarget(*dc, &t))
        return height;
    if ((format & DT_NOCLIP) == 0) {
        t.clip = tk::IntersectRect(
            t.clip, {r->left + t.ox, r->top + t.oy, r->right + t.ox, r->bottom + t.oy});
    }
    if (t.clip.IsEmpty())
        return height;
    tk::Rect oldClip = t.surface->Clip();
    t.surface->SetClip(t.clip);
    tk::Color fore = detail::OnTarget(t, dc->st.text), back = detail::OnTarget(t, dc->st.bk);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& l = lines[i];
        int32_t w = backend.TextWidth(font, l.text);
        int32_t x = r->left;
        if (format & DT_CENTER)
            x = r->left + (r->right - r->left - w) / 2;
        else if (format & DT_RIGHT)
            x = r->right - w;
        int32_t y = r->top + static_cast<int32_t>(i) * lineHeight;
        int32_t sx = x + t.ox, sy = y + t.oy, baseline = sy + m.leading + m.ascent;
        if (dc->st.bkMode == OPAQUE)
            t.surface->FillRect({sx, sy, sx + w, sy + lineHeight}, back);
        backend.RasteriseText(*t.surface, sx, baseline, l.text, font, fore);
        for (size_t pos : l.underlined) {
            int32_t x0 = sx + backend.TextWidth(font, std::string_view(l.text).substr(0, pos));
            int32_t x1 = x0 + backend.TextWidth(font, std::string_view(l.text).substr(pos, 1));
            t.surface->Line({x0, baseline + 1}, {x1, baseline + 1}, fore, 1, false);
        }
    }
    t.surface->SetClip(oldClip);
    return height;
}

}  // namespace user
