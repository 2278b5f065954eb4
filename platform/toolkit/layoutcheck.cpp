/*
 * Finds controls that stick out, collide or cut off their text. A Layout is first built from a
 * live window or from a definition, which brings both into the same plain form; CheckLayout then
 * works on that form and asks the current backend for text sizes and room. Because the
 * measurements come from the backend, one must be set before a definition is laid out or a text is
 * checked, and results can differ between backends.
 */
#include "platform/toolkit/layoutcheck.h"

#include <algorithm>

#include "platform/toolkit/core.h"

namespace tk {

namespace {

bool IsCombo(WinType t) {
    return t == WinType::kComboList || t == WinType::kComboEdit;
}

bool HasCheckedText(WinType t) {
    switch (t) {
        case WinType::kStatic:
        case WinType::kPushButton:
        case WinType::kCheckBox:
        case WinType::kRadioButton:
        case WinType::kGroupBox:
            return true;
        default:
            return false;
    }
}

// Shared edges count as inside, so a control may fill its container exactly.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsPlaceholder(const LayoutItem& i) {
    return i.type == WinType::kFrame || (i.type == WinType::kStatic && i.text.empty());
}

// Whether a may lie over b in one direction: a is the group box or the child window, b the other
// one. Callers must try both orders, since creation order doesn't tell which of the two is the
// container.
bool MayOverlap(const LayoutItem& a, const LayoutItem& b) {
    if (a.type == WinType::kGroupBox && Inside(b.rect, a.rect))
        return true;
    if (!IsControlType(a.type) && IsPlaceholder(b) && Inside(a.rect, b.rect))
        return true;
    return false;
}

// The size of a text as drawn: its widest line and its lines' height.
void Measure(const std::string& text, const FontDesc& font, int32_t* width, int32_t* height) {
    Backend& b = core::GetBackend();
    const int32_t line = b.GetFontMetrics(font).Height();
    *width = 0;
    *height = 0;
    size_t at = 0;
    // Runs once for each line, including an empty last one, so "ab\n" counts as two lines. With
    // the headless metrics "Hello\nHi" measures 35 x 26: the wider line is 5 * 7, the height 2 *
    // 13.
    while (true) {
        size_t end = text.find('\n', at);
        std::string_view piece(text.data() + at,
                               (end == std::string::npos ? text.size() : end) - at);
        *width = std::max(*width, b.TextWidth(font, piece));
        *height += line;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
}

void CheckText(const LayoutItem& item, const std::string& text, std::vector<LayoutProblem>* out) {
    std::string shown = ShownText(text);
    if (shown.empty())
        return;
    int32_t w = 0, h = 0;
    Measure(shown, item.font, &w, &h);
    TextRoom room = core::GetBackend().GetTextRoom(item.type, item.rect, item.font);
    // An exact fit is accepted. The problem keeps the raw text with its '&', while the sizes are
    // those of the text as shown.
    if (w <= room.width && h <= room.height)
        return;
    out->push_back({item.id, 0, text,
                    "text " + std::to_string(w) + " x " + std::to_string(h) + " in " +
                        std::to_string(room.width) + " x " + std::to_string(room.height)});
}

}  // namespace

// Drops an '&' and copies the character after it unexamined, which is how "&&" leaves one '&' and
// "Save &As" becomes "Save As". An '&' at the very end has nothing to mark and is kept.
std::string ShownText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

// An unknown window gives an empty layout. Top-level children are left out because they aren't
// placed within this window's client area; other child windows stay in with id 0 and no text, so
// that overlaps with them are still found.
Layout LayoutOfWindow(Window w, bool visibleOnly) {
    Layout out;
    core::Node* n = core::Find(w);
    if (n == nullptr)
        return out;
    out.client = core::ClientRect(w);
    for (Window c : n->children) {
        core::Node* k = core::Find(c);
        if (k == nullptr || (visibleOnly && !k->visible) || IsTopLevelType(k->type))
            continue;
        LayoutItem item;
        item.type = k->type;
        item.id = IsControlType(k->type) ? k->ctlId : 0;
        item.rect = k->rect;
        item.text = IsControlType(k->type) ? k->title : std::string();
        if (IsCombo(k->type))
            item.entries = k->entries;
        item.font = core::ControlFont(k);
        out.items.push_back(std::move(item));
    }
    return out;
}

Layout LayoutOfDefinition(const WinDef& def, const FontDesc& font) {
    Layout out;
    // Item 0 is the window itself; its size is moved to origin 0,0, and the loop below starts at 1
    // to leave it out.
    if (!def.empty())
        out.client = {0, 0, def[0].rect.Width(), def[0].rect.Height()};
    const int32_t combo = core::GetBackend().ComboHeight(font);
    for (size_t i = 1; i < DefItemCount(def); ++i) {
        LayoutItem item;
        item.type = def[i].type;
        item.id = def[i].id;
        item.rect = def[i].rect;
        if (IsCombo(item.type))
            item.rect.bottom = item.rect.top + std::min(combo, item.rect.Height());
        item.text = def[i].text;
        item.font = font;
        out.items.push_back(std::move(item));
    }
    return out;
}

std::vector<LayoutProblem> CheckLayout(const Layout& layout) {
    std::vector<LayoutProblem> out;
    const std::vector<LayoutItem>& items = layout.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const LayoutItem& a = items[i];
        if (!Inside(a.rect, layout.client)) {
            out.push_back({a.id, 0, a.text,
                           "lies outside the window (" + std::to_string(layout.client.Width()) +
                               " x " + std::to_string(layout.client.Height()) + ")"});
        }
        // Starting after i reports each pair once, under the earlier control's id, with the later
        // one in other.
        for (size_t j = i + 1; j < items.size(); ++j) {
            const LayoutItem& b = items[j];
            if (IntersectRect(a.rect, b.rect).IsEmpty() || MayOverlap(a, b) || MayOverlap(b, a))
                continue;
            out.push_back({a.id, b.id, a.text, "overlaps control " + std::to_string(b.id)});
        }
        if (HasCheckedText(a.type))
            CheckText(a, a.text, &out);
        if (IsCombo(a.type)) {
            // Entries are filled in from live windows; a layout made from a definition has none,
            // so nothing is measured here for it.
            for (const std::string& e : a.entries)
                CheckText(a, e, &out);
        }
    }
    return out;
}

std::string DescribeProblem(const LayoutProblem& p) {
    return "control " + std::to_string(p.id) + " \"" + p.text + "\": " + p.what;
}

}  // namespace tk
