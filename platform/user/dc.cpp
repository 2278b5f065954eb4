// Device contexts: their table, state, save and restore, object selection, and what each
// one draws on.
#include "platform/toolkit/core.h"
#include "platform/user/gdi.h"
#include "platform/user/handles.h"
#include "platform/user/internal.h"
#include "platform/user/window.h"

namespace user {
namespace detail {
namespace {

HandleTable<Dc>& Table() {
    static HandleTable<Dc> table;
    return table;
}

DcState FreshState(DcKind kind) {
    DcState st;
    st.pen = StockPen();
    st.brush = StockBrush();
    st.font = StockFont();
    if (kind == DcKind::kMemory)
        st.bitmap = StockBitmap();
    return st;
}

bool Holds(const DcState& st, HGDIOBJ obj) {
    return st.pen == obj || st.brush == obj || st.font == obj || st.bitmap == obj;
}

}  // namespace

Dc* GetDcRec(HDC h) {
    Dc* dc = Table().Get(static_cast<uint16_t>(h));
    if (dc == nullptr && h != kNoDc)
        NoteStale(static_cast<uint16_t>(h));
    return dc;
}

HDC NewWindowDc(HWND wnd, DcKind kind, const tk::Rect& area) {
    Dc dc;
    dc.kind = kind;
    dc.wnd = wnd;
    dc.area = area;
    dc.st = FreshState(kind);
    return static_cast<HDC>(Table().Add(std::move(dc)));
}

void FreeDc(HDC h) {
    Table().Remove(static_cast<uint16_t>(h));
}

bool IsSelectedAnywhere(HGDIOBJ obj) {
    bool found = false;
    Table().ForEach([&](uint16_t, Dc& dc) {
        if (Holds(dc.st, obj))
            found = true;
        for (const DcState& st : dc.saved) {
            if (Holds(st, obj))
                found = true;
        }
    });
    return found;
}

int64_t LiveDcs() {
    return static_cast<int64_t>(Table().LiveCount());
}

void ResetDcs() {
    Table() = HandleTable<Dc>();
}

bool ResolveTarget(Dc& dc, Target* out) {
    if (dc.kind == DcKind::kMemory) {
        GdiObject* bmp = GetObj(dc.st.bitmap, ObjKind::kBitmap);
        if (bmp == nullptr)
            return false;
        out->surface = &bmp->bitmap.px;
        out->ox = out->oy = 0;
        out->clip = {0, 0, bmp->bitmap.px.Width(), bmp->bitmap.px.Height()};
        out->mono = bmp->bitmap.mono;
        return true;
    }
    Wnd* w = GetWnd(dc.wnd);
    if (w == nullptr)
        return false;
    tk::core::Node* n = tk::core::Find(w->core);
    if (n == nullptr || n->destroying)
        return false;
    tk::Point o = ClientOrigin(*w);
    out->surface = &n->surface;
    out->ox = o.x;
    out->oy = o.y;
    out->clip = tk::OffsetRect(tk::IntersectRect(dc.area, ClientArea(*w)), o.x, o.y);
    out->mono = false;
    return true;
}

tk::Color OnTarget(const Target& t, COLORREF c) {
    tk::Color color = ToColor(c);
    return t.mono ? ToMono(color) : color;
}

}  // namespace detail

using detail::Dc;
using detail::DcKind;
using detail::GdiObject;
using detail::ObjKind;

HDC GetDC(HWND hwnd) {
    if (hwnd == kNoWindow)
        hwnd = GetDesktopWindow();
    detail::Wnd* w = detail::GetWnd(hwnd);
    if (w == nullptr)
        return kNoDc;
    return detail::NewWindowDc(hwnd, DcKind::kWindow, detail::ClientArea(*w));
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr || dc->kind != DcKind::kWindow)
        return 0;
    if (hwnd == kNoWindow)
        hwnd = GetDesktopWindow();
    if (dc->wnd != hwnd)
        return 0;
    if (detail::Wnd* w = detail::GetWnd(hwnd))
        tk::core::Notify(w->core, tk::Change::kPainted);
    detail::FreeDc(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    Dc dc;
    dc.kind = DcKind::kMemory;
    dc.st = detail::FreshState(DcKind::kMemory);
    return static_cast<HDC>(detail::Table().Add(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr || dc->kind != DcKind::kMemory)
        return FALSE;
    detail::FreeDc(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return 0;
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr || level == 0)
        return FALSE;
    int64_t size = static_cast<int64_t>(dc->saved.size());
    int64_t index = level < 0 ? size + level : static_cast<int64_t>(level) - 1;
    if (index < 0 || index >= size)
        return FALSE;
    dc->st = dc->saved[static_cast<size_t>(index)];
    dc->saved.resize(static_cast<size_t>(index));
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* dc = detail::GetDcRec(hdc);
    GdiObject* o = detail::GetObj(obj);
    if (dc == nullptr || o == nullptr)
        return kNoObject;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case ObjKind::kPen:
            slot = &dc->st.pen;
            break;
        case ObjKind::kBrush:
            slot = &dc->st.brush;
            break;
        case ObjKind::kFont:
            slot = &dc->st.font;
            break;
        case ObjKind::kBitmap:
            // A bitmap goes into one memory context at a time.
            if (dc->kind != DcKind::kMemory)
                return kNoObject;
            if (dc->st.bitmap != obj && !o->stock && detail::IsSelectedAnywhere(obj)) {
                return kNoObject;
            }
            slot = &dc->st.bitmap;
            break;
    }
    HGDIOBJ old = *slot;
    *slot = obj;
    return old;
}

int GetDeviceCaps(HDC hdc, int index) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return 0;
    bool mono = false;
    if (dc->kind == DcKind::kMemory) {
        GdiObject* bmp = detail::GetObj(dc->st.bitmap, ObjKind::kBitmap);
        mono = bmp != nullptr && bmp->bitmap.mono;
    }
    switch (index) {
        case BITSPIXEL:
            return mono ? 1 : 24;
        case COLORRES:
            return detail::GetCounters().colorRes;
        default:
            return 0;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return 0;
    COLORREF old = dc->st.text;
    dc->st.text = c & 0xFFFFFF;
    return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr)
        return 0;
    COLORREF old = dc->st.bk;
    dc->st.bk = c & 0xFFFFFF;
    return old;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = detail::GetDcRec(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}

}  // namespace user
