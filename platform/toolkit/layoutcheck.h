// The layout check: the controls of a window or dialog that do not fit, measured with the
// backend's own text widths and with the room each kind of control leaves its text as the
// backend draws it (Backend::GetTextRoom).
//
// Three faults are reported:
//   - a control that does not lie inside the window's client area;
//   - two controls overlap, unless one is a group box and the other lies inside it, or one is
//     a child window (a list) lying inside a placeholder made to receive it (a frame, or a
//     static text without text);
//   - a text is wider or taller than the room its control leaves it: a static text, the
//     caption of a button, check box, radio button or group box, and every entry of a combo
//     box. The '&' that marks a mnemonic is not drawn and not measured ("&&" is one '&').
// Edits and list boxes hold the user's data, which they scroll; their texts are not checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/tktypes.h"
#include "platform/toolkit/windef.h"

namespace tk {

struct LayoutItem {
    WinType type = WinType::kNone;
    int32_t id = 0;  // the control id (0 for a child window)
    Rect rect;       // in the window's client coordinates
    std::string text;
    std::vector<std::string> entries;  // combo boxes
    FontDesc font;
};

// A window's client area (origin 0,0) and what lies in it.
struct Layout {
    Rect client;
    std::vector<LayoutItem> items;
};

struct LayoutProblem {
    int32_t id = 0;
    int32_t other = 0;  // the other control of an overlap
    std::string text;   // the text that does not fit, or the first control's text
    std::string what;   // "overlaps control 111", "text 52 x 13 in 48 x 14"
};

// The controls and child windows of a live window, in creation order; with visibleOnly, only
// those shown.
Layout LayoutOfWindow(Window w, bool visibleOnly);
// The controls of a definition (item 0 gives the client area) in the font given to them,
// combo boxes with their list closed.
Layout LayoutOfDefinition(const WinDef& def, const FontDesc& font);

std::vector<LayoutProblem> CheckLayout(const Layout& layout);

// The text as drawn: the '&' of a mnemonic removed, "&&" as '&'.
std::string ShownText(const std::string& text);

// "control 110 \"Modem:\": text 52 x 13 in 48 x 14"
std::string DescribeProblem(const LayoutProblem& p);

}  // namespace tk
