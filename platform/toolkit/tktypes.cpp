/*
 * Does the rectangle arithmetic and the sorting of window kinds that the drawing and window code
 * rely on.
 */
#include "platform/toolkit/tktypes.h"

#include <algorithm>

namespace tk {

Rect UnionRect(const Rect& a, const Rect& b) {
    // Without this test an all-zero rectangle would stretch the union to the origin.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

Rect IntersectRect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.IsEmpty())
        return {};
    return r;
}

Rect OffsetRect(const Rect& r, int32_t dx, int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool IsControlType(WinType t) {
    // Depends on the enum order: window kinds must stay before kPushButton.
    return t >= WinType::kPushButton;
}

bool IsTopLevelType(WinType t) {
    return t == WinType::kTask || t == WinType::kPopup || t == WinType::kDialog ||
           t == WinType::kTopLevel;
}

}  // namespace tk
