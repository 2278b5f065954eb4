// Windows: their table, creation and destruction, geometry, window longs, synchronous
// messages, the default window procedure, and the handler through which the toolkit core
// delivers its events to our windows as messages.
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/toolkit/core.h"
#include "platform/user/gdi.h"
#include "platform/user/handles.h"
#include "platform/user/internal.h"

namespace user {
namespace detail {
namespace {

struct WndState {
    HandleTable<Wnd> table;
    std::unordered_map<tk::Window, uint16_t> byCore;
    HWND desktop{};
};

WndState& W() {
    static WndState s;
    return s;
}

int16_t Clamp16(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

RECT ToRECT(const tk::Rect& r) {
    return {Clamp16(r.left), Clamp16(r.top), Clamp16(r.right), Clamp16(r.bottom)};
}

bool IsTopLevel(const Wnd& w) {
    return (w.style & WS_CHILD) == 0;
}

// The core node's rectangle: the window rectangle, less a frame the backend draws, in the
// coordinates of the parent node.
tk::Rect CoreRect(const Wnd& w) {
    if (!IsTopLevel(w)) {
        Wnd* p = GetWnd(w.parent);
        tk::Point o = p != nullptr ? ClientOrigin(*p) : tk::Point{};
        return tk::OffsetRect(w.rect, o.x, o.y);
    }
    tk::Rect r{w.rect.left + w.frame.left, w.rect.top + w.frame.top, w.rect.right - w.frame.right,
               w.rect.bottom - w.frame.bottom};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

// The window rectangle back from the core node's (after the backend resized it).
tk::Rect RectFromCore(const Wnd& w, const tk::Rect& core) {
    if (!IsTopLevel(w)) {
        Wnd* p = GetWnd(w.parent);
        tk::Point o = p != nullptr ? ClientOrigin(*p) : tk::Point{};
        return tk::OffsetRect(core, -o.x, -o.y);
    }
    return {core.left - w.frame.left, core.top - w.frame.top, core.right + w.frame.right,
            core.bottom + w.frame.bottom};
}

// The pointer-wide window long at `index`, when the window has room for it there.
uint8_t* LongSlot(HWND h, int index) {
    Wnd* w = GetWnd(h);
    if (w == nullptr || index < 0 ||
        static_cast<size_t>(index) + sizeof(intptr_t) > w->extra.size()) {
        return nullptr;
    }
    return w->extra.data() + index;
}

LRESULT CallProc(HWND h, Wnd* w, UINT msg, WPARAM wp, LPARAM lp) {
    ++w->depth;
    LRESULT r = w->cls->wc.lpfnWndProc(h, msg, wp, lp);
    --w->depth;
    if (w->destroyed && w->depth == 0)
        W().table.Recycle(static_cast<uint16_t>(h));
    return r;
}

void SendSize(HWND h, const Wnd& w) {
    tk::Rect c = ClientArea(w);
    SendMessage(h, WM_SIZE, 0,
                MAKELPARAM(static_cast<WORD>(c.Width()), static_cast<WORD>(c.Height())));
}

// The core delivered E_DESTROY (children first): WM_DESTROY, then the handle goes stale.
void OnCoreDestroy(HWND h, Wnd* w) {
    SendMessage(h, WM_DESTROY, 0, 0);
    DropTimersOf(h);
    W().byCore.erase(w->core);
    w->destroyed = true;
    W().table.Kill(static_cast<uint16_t>(h));
    if (w->depth == 0)
        W().table.Recycle(static_cast<uint16_t>(h));
}

void OnCoreSize(HWND h, Wnd* w) {
    tk::core::Node* n = tk::core::Find(w->core);
    if (n == nullptr)
        return;
    w->rect = RectFromCore(*w, n->rect);
    if (w->cls->wc.style & (CS_HREDRAW | CS_VREDRAW))
        w->erase = true;
    DrawBorder(*w);
    SendSize(h, *w);
}

int32_t Handler(tk::Window win, tk::Event* ev) {
    HWND h = HwndOfCore(win);
    Wnd* w = GetWnd(h);
    if (w == nullptr || w->cls == nullptr)
        return 0;
    switch (ev->type) {
        case tk::E_DESTROY:
            OnCoreDestroy(h, w);
            break;
        case tk::E_UPDATE:
            PaintFromCore(h, ev->update.rect);
            break;
        case tk::E_MOUSE_DOWN:
        case tk::E_MOUSE_UP:
        case tk::E_MOUSE_MOVE:
            RouteMouse(h, *ev);
            break;
        case tk::E_TIMER:
            if (UINT id = TimerIdOfCore(h, ev->timer.id))
                SendMessage(h, WM_TIMER, id, 0);
            break;
        case tk::E_CLOSE:
            SendMessage(h, WM_CLOSE, 0, 0);
            break;
        case tk::E_SIZE:
            OnCoreSize(h, w);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

Wnd* GetWnd(HWND h) {
    if (h == kNoWindow)
        return nullptr;
    Wnd* w = W().table.Get(static_cast<uint16_t>(h));
    if (w == nullptr)
        NoteStale(static_cast<uint16_t>(h));
    return w;
}

HWND HwndOfCore(tk::Window w) {
    auto it = W().byCore.find(w);
    return it == W().byCore.end() ? kNoWindow : static_cast<HWND>(it->second);
}

std::vector<HWND> AllWindows() {
    std::vector<std::pair<tk::Window, HWND>> all;
    W().table.ForEach([&](uint16_t h, Wnd& w) {
        if (w.cls != nullptr)
            all.emplace_back(w.core, static_cast<HWND>(h));
    });
    std::sort(all.begin(), all.end());
    std::vector<HWND> out;
    for (auto& a : all)
        out.push_back(a.second);
    return out;
}

tk::Point ClientOrigin(const Wnd& w) {
    return {w.border, w.border};
}

tk::Rect ClientArea(const Wnd& w) {
    tk::Rect r = CoreRect(w);
    return {0, 0, std::max(0, r.Width() - 2 * w.border), std::max(0, r.Height() - 2 * w.border)};
}

tk::Point ClientToScreenPt(const Wnd& w, tk::Point p) {
    tk::Point o = ClientOrigin(w);
    return tk::core::ClientToScreen(w.core, {p.x + o.x, p.y + o.y});
}

void ResetWindows() {
    W() = WndState();
}

}  // namespace detail

using detail::Wnd;

HWND GetDesktopWindow() {
    detail::WndState& s = detail::W();
    tk::Window screen = tk::core::Screen();
    if (s.desktop != kNoWindow && s.table.Get(static_cast<uint16_t>(s.desktop)) != nullptr) {
        return s.desktop;
    }
    Wnd w;
    w.core = screen;
    w.rect = tk::core::GetBackend().ScreenRect();
    w.style = WS_POPUP | WS_VISIBLE;
    uint16_t h = s.table.Add(std::move(w));
    s.table.Get(h)->self = static_cast<HWND>(h);
    s.byCore[screen] = h;
    s.desktop = static_cast<HWND>(h);
    return s.desktop;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int width, int height, HWND parent, uint16_t idOrMenu, HINSTANCE,
                    void*) {
    const detail::WndClass* cls = detail::FindClass(className);
    if (cls == nullptr)
        return kNoWindow;
    bool child = (style & WS_CHILD) != 0;
    Wnd* pw = detail::GetWnd(parent);
    if (child && (pw == nullptr || pw->cls == nullptr))
        return kNoWindow;
    Wnd w;
    w.cls = cls;
    w.style = style;
    w.exStyle = exStyle;
    w.parent = pw != nullptr && pw->cls != nullptr ? parent : kNoWindow;
    w.id = child ? idOrMenu : 0;
    w.rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool captioned = !child && (style & WS_CAPTION) == WS_CAPTION;
    if (captioned) {
        tk::FrameMetrics fm = tk::core::GetBackend().GetFrameMetrics();
        w.frame = {fm.borderWidth, fm.borderWidth + fm.captionHeight, fm.borderWidth,
                   fm.borderWidth};
    } else if (style & WS_BORDER) {
        w.border = 1;
    }
    w.extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
    uint16_t hv = detail::W().table.Add(std::move(w));
    if (hv == 0)
        return kNoWindow;
    HWND h = static_cast<HWND>(hv);
    Wnd* nw = detail::W().table.Get(hv);
    nw->self = h;

    tk::WinType type = child                ? tk::WinType::kChild
                       : (style & WS_POPUP) ? tk::WinType::kPopup
                                            : tk::WinType::kTopLevel;
    uint32_t flags = (style & WS_DISABLED) ? static_cast<uint32_t>(tk::kFlagDisabled) : 0u;
    if (child)
        flags |= tk::kFlagNoFocus;
    if (captioned)
        flags |= tk::kFlagCaption | tk::kFlagCloseBox;
    tk::Window coreParent = pw != nullptr && pw->cls != nullptr ? pw->core : tk::kNullWindow;
    tk::core::Node* node = tk::core::NewNode(type, coreParent, detail::CoreRect(*nw),
                                             title != nullptr ? title : "", flags);
    node->handler = detail::Handler;
    node->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    nw->core = node->id;
    detail::W().byCore[node->id] = hv;
    detail::DrawBorder(*nw);

    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return kNoWindow;
    }
    if (detail::GetWnd(h) == nullptr)
        return kNoWindow;
    if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return h;
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, uint16_t idOrMenu, HINSTANCE inst, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, idOrMenu, inst,
                          param);
}

BOOL DestroyWindow(HWND hwnd) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return FALSE;
    tk::core::Destroy(w->core);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return detail::W().table.Get(static_cast<uint16_t>(hwnd)) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr)
        return FALSE;
    for (tk::core::Node* n = tk::core::Find(w->core); n != nullptr; n = tk::core::Find(n->parent)) {
        if (n->type == tk::WinType::kScreen)
            return TRUE;
        if (!n->visible)
            return FALSE;
    }
    return FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return FALSE;
    tk::core::Node* n = tk::core::Find(w->core);
    if (n == nullptr)
        return FALSE;
    BOOL was = n->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
        if (was) {
            n->visible = false;
            tk::core::Notify(w->core, tk::Change::kVisible);
        }
        return was;
    }
    if (!was) {
        n->visible = true;
        tk::core::Notify(w->core, tk::Change::kVisible);
        detail::InvalidateAll(*w);
    }
    if ((command == SW_SHOW || command == SW_SHOWNORMAL) && detail::IsTopLevel(*w)) {
        tk::core::SetFocus(w->core);
    }
    return was;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return FALSE;
    tk::core::Node* n = tk::core::Find(w->core);
    if (n == nullptr)
        return FALSE;
    tk::Rect old = w->rect;
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    bool sized = old.Width() != w->rect.Width() || old.Height() != w->rect.Height();
    n->rect = detail::CoreRect(*w);
    tk::core::ResizeSurface(n);
    tk::core::Notify(w->core, tk::Change::kGeometry);
    if (sized) {
        detail::DrawBorder(*w);
        detail::SendSize(hwnd, *w);
        w = detail::GetWnd(hwnd);
        if (w == nullptr)
            return TRUE;
    }
    bool redraw = sized && (w->cls->wc.style & (CS_HREDRAW | CS_VREDRAW)) != 0;
    if (repaint || redraw)
        detail::InvalidateAll(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
    if (r == nullptr)
        return FALSE;
    *r = RECT{};
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr)
        return FALSE;
    *r = detail::ToRECT(detail::ClientArea(*w));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
    if (r == nullptr)
        return FALSE;
    *r = RECT{};
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr)
        return FALSE;
    tk::Rect s = w->rect;
    if (!detail::IsTopLevel(*w)) {
        Wnd* p = detail::GetWnd(w->parent);
        if (p == nullptr)
            return FALSE;
        tk::Point o = detail::ClientToScreenPt(*p, {w->rect.left, w->rect.top});
        s = {o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
    }
    *r = detail::ToRECT(s);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || p == nullptr)
        return FALSE;
    tk::Point s = detail::ClientToScreenPt(*w, {p->x, p->y});
    *p = {detail::Clamp16(s.x), detail::Clamp16(s.y)};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || p == nullptr)
        return FALSE;
    tk::Point o = detail::ClientToScreenPt(*w, {0, 0});
    *p = {detail::Clamp16(p->x - o.x), detail::Clamp16(p->y - o.y)};
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Wnd* w = detail::GetWnd(hwnd);
    return w != nullptr ? w->parent : kNoWindow;
}

int GetDlgCtrlID(HWND hwnd) {
    Wnd* w = detail::GetWnd(hwnd);
    return w != nullptr ? w->id : 0;
}

HWND ChildWindowFromPoint(HWND hwnd, POINT p) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || !detail::ClientArea(*w).Contains({p.x, p.y}))
        return kNoWindow;
    tk::core::Node* n = tk::core::Find(w->core);
    if (n == nullptr)
        return kNoWindow;
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
        HWND c = detail::HwndOfCore(*it);
        Wnd* cw = detail::GetWnd(c);
        if (cw != nullptr && !detail::IsTopLevel(*cw) && cw->rect.Contains({p.x, p.y}))
            return c;
    }
    return hwnd;
}

intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value) {
    uint8_t* slot = detail::LongSlot(hwnd, index);
    if (slot == nullptr)
        return 0;
    intptr_t old;
    std::memcpy(&old, slot, sizeof old);
    std::memcpy(slot, &value, sizeof value);
    return old;
}

intptr_t GetWindowLongPtr(HWND hwnd, int index) {
    uint8_t* slot = detail::LongSlot(hwnd, index);
    if (slot == nullptr)
        return 0;
    intptr_t v;
    std::memcpy(&v, slot, sizeof v);
    return v;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return 0;
    return detail::CallProc(hwnd, w, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr || w->cls == nullptr)
        return 0;
    switch (msg) {
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->wc.hbrBackground;
            if (brush == kNoObject)
                return 0;
            RECT r = detail::ToRECT(w->paintArea.IsEmpty() ? detail::ClientArea(*w) : w->paintArea);
            return FillRect(static_cast<HDC>(wParam), &r, brush) != 0 ? 1 : 0;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        default:
            return 0;
    }
}

}  // namespace user
