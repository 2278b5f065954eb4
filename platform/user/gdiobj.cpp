// GDI objects: pens, brushes, fonts and bitmaps, the stock objects, and the font mapping
// onto the toolkit's font families.
#include <algorithm>
#include <cstring>

#include "platform/charset/asciicase.h"
#include "platform/user/gdi.h"
#include "platform/user/handles.h"
#include "platform/user/internal.h"

namespace user {
namespace detail {
namespace {

struct ObjState {
    HandleTable<GdiObject> table;
    HGDIOBJ stock[17] = {};
    HGDIOBJ stockBitmap{};
    bool made = false;
};

ObjState& O() {
    static ObjState s;
    return s;
}

HGDIOBJ AddObject(GdiObject obj) {
    return static_cast<HGDIOBJ>(O().table.Add(std::move(obj)));
}

GdiObject Stock(ObjKind kind, COLORREF color, int style) {
    GdiObject o;
    o.kind = kind;
    o.stock = true;
    o.color = color;
    o.style = style;
    return o;
}

void MakeStock() {
    ObjState& s = O();
    if (s.made)
        return;
    s.made = true;
    s.stock[WHITE_BRUSH] = AddObject(Stock(ObjKind::kBrush, RGB(255, 255, 255), 0));
    s.stock[LTGRAY_BRUSH] = AddObject(Stock(ObjKind::kBrush, RGB(192, 192, 192), 0));
    s.stock[GRAY_BRUSH] = AddObject(Stock(ObjKind::kBrush, RGB(128, 128, 128), 0));
    s.stock[DKGRAY_BRUSH] = AddObject(Stock(ObjKind::kBrush, RGB(64, 64, 64), 0));
    s.stock[BLACK_BRUSH] = AddObject(Stock(ObjKind::kBrush, RGB(0, 0, 0), 0));
    s.stock[NULL_BRUSH] = AddObject(Stock(ObjKind::kBrush, 0, 1));
    s.stock[WHITE_PEN] = AddObject(Stock(ObjKind::kPen, RGB(255, 255, 255), PS_SOLID));
    s.stock[BLACK_PEN] = AddObject(Stock(ObjKind::kPen, RGB(0, 0, 0), PS_SOLID));
    s.stock[NULL_PEN] = AddObject(Stock(ObjKind::kPen, 0, PS_NULL));
    s.stock[SYSTEM_FONT] = AddObject(Stock(ObjKind::kFont, 0, 0));
    GdiObject bmp = Stock(ObjKind::kBitmap, 0, 0);
    bmp.bitmap.mono = true;
    bmp.bitmap.px.Resize(1, 1, tk::kBlack);
    s.stockBitmap = AddObject(std::move(bmp));
}

tk::FontFamily FamilyOf(const LOGFONT& lf) {
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    static const struct {
        const char* face;
        tk::FontFamily family;
    } kFaces[] = {
        {"Helvetica", tk::FontFamily::kHelvetica},     {"Arial", tk::FontFamily::kHelvetica},
        {"MS Sans Serif", tk::FontFamily::kHelvetica}, {"Courier", tk::FontFamily::kFixed},
        {"Courier New", tk::FontFamily::kFixed},       {"Times", tk::FontFamily::kTimes},
        {"Times New Roman", tk::FontFamily::kTimes},   {"Tms Rmn", tk::FontFamily::kTimes},
    };
    for (const auto& f : kFaces) {
        if (charset::EqualNoCase(face, f.face))
            return f.family;
    }
    if ((lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return tk::FontFamily::kFixed;
    switch (lf.lfPitchAndFamily & 0xF0) {
        case FF_SWISS:
            return tk::FontFamily::kHelvetica;
        case FF_ROMAN:
            return tk::FontFamily::kTimes;
        case FF_MODERN:
            return tk::FontFamily::kFixed;
        default:
            return tk::FontFamily::kSystem;
    }
}

}  // namespace

GdiObject* GetObj(HGDIOBJ h) {
    MakeStock();
    GdiObject* o = O().table.Get(static_cast<uint16_t>(h));
    if (o == nullptr && h != kNoObject)
        NoteStale(static_cast<uint16_t>(h));
    return o;
}

GdiObject* GetObj(HGDIOBJ h, ObjKind kind) {
    GdiObject* o = GetObj(h);
    return o != nullptr && o->kind == kind ? o : nullptr;
}

HGDIOBJ StockPen() {
    MakeStock();
    return O().stock[BLACK_PEN];
}

HGDIOBJ StockBrush() {
    MakeStock();
    return O().stock[WHITE_BRUSH];
}

HGDIOBJ StockFont() {
    MakeStock();
    return O().stock[SYSTEM_FONT];
}

HGDIOBJ StockBitmap() {
    MakeStock();
    return O().stockBitmap;
}

int64_t LiveObjects() {
    int64_t n = 0;
    O().table.ForEach([&](uint16_t, GdiObject& o) { n += o.stock ? 0 : 1; });
    return n;
}

void ResetObjects() {
    O() = ObjState();
}

tk::Color ToColor(COLORREF c) {
    return tk::MakeColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

COLORREF ToColorRef(tk::Color c) {
    return RGB(static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
               static_cast<int>(c & 255));
}

tk::Color ToMono(tk::Color c) {
    int sum = static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255));
    return sum >= 3 * 128 ? tk::kWhite : tk::kBlack;
}

}  // namespace detail

using detail::GdiObject;
using detail::ObjKind;

HGDIOBJ GetStockObject(int index) {
    detail::MakeStock();
    if (index < 0 || index >= static_cast<int>(std::size(detail::O().stock)))
        return kNoObject;
    return detail::O().stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    detail::MakeStock();
    GdiObject o;
    o.kind = ObjKind::kPen;
    o.style = style == PS_NULL ? PS_NULL : PS_SOLID;
    o.width = std::max(width, 1);
    o.color = color & 0xFFFFFF;
    return detail::AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    detail::MakeStock();
    GdiObject o;
    o.kind = ObjKind::kBrush;
    o.color = color & 0xFFFFFF;
    return detail::AddObject(std::move(o));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (lf == nullptr)
        return kNoObject;
    detail::MakeStock();
    GdiObject o;
    o.kind = ObjKind::kFont;
    o.font.family = detail::FamilyOf(*lf);
    // Heights are pixels; the toolkit's sizes are points at 96 dots per inch.
    int px = lf->lfHeight < 0 ? -lf->lfHeight : lf->lfHeight;
    o.font.size = px == 0 ? tk::FontDesc{}.size : std::max(1, (px * 3 + 2) / 4);
    o.font.style = static_cast<uint8_t>((lf->lfWeight >= 600 ? tk::kBold : 0) |
                                        (lf->lfItalic ? tk::kItalic : 0) |
                                        (lf->lfUnderline ? tk::kUnderline : 0));
    return detail::AddObject(std::move(o));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096 || bits != nullptr) {
        return kNoObject;
    }
    detail::MakeStock();
    GdiObject o;
    o.kind = ObjKind::kBitmap;
    o.bitmap.mono = planes == 1 && bitsPerPixel == 1;
    o.bitmap.px.Resize(width, height, tk::kBlack);
    return detail::AddObject(std::move(o));
}

BOOL DeleteObject(HGDIOBJ obj) {
    GdiObject* o = detail::GetObj(obj);
    if (o == nullptr)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (detail::IsSelectedAnywhere(obj))
        return FALSE;
    detail::O().table.Remove(static_cast<uint16_t>(obj));
    return TRUE;
}

}  // namespace user
