// GDI of the USER layer: line ends, the colour/monochrome rules of the blits, raster
// operations, replication, device context save and restore, object lifetimes, DrawText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/metrics.h"
#include "platform/user/user.h"
#include "platform/user/usertest.h"

namespace {

using namespace user;

constexpr COLORREF kGray192 = RGB(192, 192, 192);
constexpr COLORREF kGray128 = RGB(128, 128, 128);
constexpr COLORREF kWhiteRef = RGB(255, 255, 255);
constexpr COLORREF kBlackRef = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

class UserGdiTest : public ::testing::Test {
protected:
    void SetUp() override { test::Reset(); }
    void TearDown() override {
        for (HDC dc : dcs_) {
            SelectObject(dc, old_[dc]);
            DeleteDC(dc);
        }
        for (HGDIOBJ b : bitmaps_)
            DeleteObject(b);
        EXPECT_EQ(test::LiveGdiObjects(), 0);
        EXPECT_EQ(test::LiveDcs(), 0);
        test::Reset();
    }

    // A memory context over a new bitmap, filled with `fill` (colour bitmaps) or black.
    HDC Memory(int w, int h, bool mono, COLORREF fill = kWhiteRef) {
        HDC dc = CreateCompatibleDC(kNoDc);
        HBITMAP bmp = CreateBitmap(w, h, 1, mono ? 1 : 24, nullptr);
        old_[dc] = SelectObject(dc, bmp);
        dcs_.push_back(dc);
        bitmaps_.push_back(bmp);
        if (!mono) {
            HBRUSH b = CreateSolidBrush(fill);
            RECT r{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        return dc;
    }

    std::vector<COLORREF> Row(HDC dc, int y, int w) {
        std::vector<COLORREF> out;
        for (int x = 0; x < w; ++x)
            out.push_back(GetPixel(dc, x, y));
        return out;
    }

    std::vector<HDC> dcs_;
    std::vector<HGDIOBJ> bitmaps_;
    std::map<HDC, HGDIOBJ> old_;
};

using platform_UserGdi = UserGdiTest;

TEST_F(platform_UserGdi, LinesLeaveOutTheirEndPoint) {
    HDC dc = Memory(8, 3, false);
    MoveTo(dc, 0, 0);
    LineTo(dc, 5, 0);
    EXPECT_EQ(Row(dc, 0, 8), (std::vector<COLORREF>{kBlackRef, kBlackRef, kBlackRef, kBlackRef,
                                                    kBlackRef, kWhiteRef, kWhiteRef, kWhiteRef}));
    // A polyline draws each joint once and leaves out its last point.
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 0, 2);
    LineTo(dc, 3, 2);
    LineTo(dc, 3, 1);
    EXPECT_EQ(Row(dc, 2, 5), (std::vector<COLORREF>{kRed, kRed, kRed, kRed, kWhiteRef}));
    EXPECT_EQ(GetPixel(dc, 3, 1), kWhiteRef);
    // MoveTo answers the old position, x low and y high.
    EXPECT_EQ(MoveTo(dc, 1, 1), static_cast<DWORD>(MAKELPARAM(3, 1)));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(platform_UserGdi, ColourAndMonochromeBlitsFollowTheBackgroundColours) {
    // The grayed button's recipe: colour to mask with the source background, OR in the
    // white pixels, then the mask to colour with the destination's colours.
    HDC src = Memory(4, 1, false);
    SetPixel(src, 0, 0, kGray192);
    SetPixel(src, 1, 0, kWhiteRef);
    SetPixel(src, 2, 0, kBlackRef);
    SetPixel(src, 3, 0, kRed);
    HDC mask = Memory(4, 1, true);
    EXPECT_TRUE(PatBlt(mask, 0, 0, 4, 1, WHITENESS));
    SetBkColor(src, kGray192);
    EXPECT_TRUE(StretchBlt(mask, 0, 0, 4, 1, src, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(Row(mask, 0, 4), (std::vector<COLORREF>{kWhiteRef, kBlackRef, kBlackRef, kBlackRef}));
    SetBkColor(src, kWhiteRef);
    EXPECT_TRUE(StretchBlt(mask, 0, 0, 4, 1, src, 0, 0, 4, 1, SRCPAINT));
    EXPECT_EQ(Row(mask, 0, 4), (std::vector<COLORREF>{kWhiteRef, kWhiteRef, kBlackRef, kBlackRef}));
    HDC dst = Memory(4, 1, false);
    SetBkColor(dst, kGray192);
    SetTextColor(dst, kGray128);
    EXPECT_TRUE(StretchBlt(dst, 0, 0, 4, 1, mask, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(Row(dst, 0, 4), (std::vector<COLORREF>{kGray192, kGray192, kGray128, kGray128}));
    // A colour that is only near the background counts as another colour.
    SetPixel(src, 0, 0, RGB(191, 191, 191));
    SetBkColor(src, kGray192);
    StretchBlt(mask, 0, 0, 4, 1, src, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(mask, 0, 0), kBlackRef);
    // Colours drawn on a monochrome bitmap become black or white.
    EXPECT_EQ(SetPixel(mask, 1, 0, kGray192), kWhiteRef);
    EXPECT_EQ(SetPixel(mask, 1, 0, RGB(100, 0, 0)), kBlackRef);
}

TEST_F(platform_UserGdi, RasterOperationsCombinePatternSourceAndDestination) {
    const COLORREF p = RGB(0xF0, 0xF0, 0x00), s = RGB(0x0F, 0x3C, 0xFF), d = RGB(0x33, 0x66, 0x99);
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, s}, {SRCPAINT, s | d}, {SRCAND, s & d},
        {PATCOPY, p}, {BLACKNESS, 0},    {WHITENESS, 0xFFFFFF},
    };
    HDC src = Memory(1, 1, false, s);
    for (const Case& c : cases) {
        HDC dst = Memory(1, 1, false, d);
        HBRUSH brush = CreateSolidBrush(p);
        HGDIOBJ old = SelectObject(dst, brush);
        EXPECT_TRUE(StretchBlt(dst, 0, 0, 1, 1, src, 0, 0, 1, 1, c.rop));
        EXPECT_EQ(GetPixel(dst, 0, 0), c.expected) << std::hex << c.rop;
        SelectObject(dst, old);
        DeleteObject(brush);
    }
    // PatBlt takes only operations without a source.
    EXPECT_FALSE(PatBlt(src, 0, 0, 1, 1, SRCCOPY));
}

TEST_F(platform_UserGdi, StretchBltReplicatesPixelsAndSkipsWhatLiesOutsideTheSource) {
    HDC src = Memory(2, 2, false);
    SetPixel(src, 0, 0, kRed);
    SetPixel(src, 1, 1, kBlackRef);
    HDC dst = Memory(5, 4, false, kGray192);
    EXPECT_TRUE(StretchBlt(dst, 0, 0, 4, 4, src, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(Row(dst, 0, 5), (std::vector<COLORREF>{kRed, kRed, kWhiteRef, kWhiteRef, kGray192}));
    EXPECT_EQ(Row(dst, 1, 5), (std::vector<COLORREF>{kRed, kRed, kWhiteRef, kWhiteRef, kGray192}));
    EXPECT_EQ(Row(dst, 3, 5),
              (std::vector<COLORREF>{kWhiteRef, kWhiteRef, kBlackRef, kBlackRef, kGray192}));
    // A source rectangle past the bitmap's right edge: only the part inside is copied.
    HDC dst2 = Memory(3, 1, false, kGray192);
    EXPECT_TRUE(StretchBlt(dst2, 0, 0, 3, 1, src, 1, 1, 3, 1, SRCCOPY));
    EXPECT_EQ(Row(dst2, 0, 3), (std::vector<COLORREF>{kBlackRef, kGray192, kGray192}));
    EXPECT_FALSE(StretchBlt(dst2, 0, 0, -3, 1, src, 0, 0, 1, 1, SRCCOPY));
}

TEST_F(platform_UserGdi, SaveAndRestoreBringBackTheWholeState) {
    HDC dc = Memory(4, 1, false);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    EXPECT_EQ(SaveDC(dc), 1);
    HGDIOBJ black = SelectObject(dc, pen);
    SetTextColor(dc, kRed);
    SetBkColor(dc, kGray128);
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 2, 0);
    EXPECT_EQ(SaveDC(dc), 2);
    EXPECT_TRUE(RestoreDC(dc, 1));  // drops level 2 too
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(SetTextColor(dc, kBlackRef), kBlackRef);
    EXPECT_EQ(SetBkColor(dc, kWhiteRef), kWhiteRef);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
    LineTo(dc, 1, 0);  // from (0, 0) again, with the black pen
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlackRef);
    EXPECT_EQ(SelectObject(dc, black), black);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(platform_UserGdi, SelectedObjectsAreNotDeletedAndStaleHandlesAreCaught) {
    int64_t before = test::LiveGdiObjects();
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    EXPECT_EQ(test::LiveGdiObjects(), before + 1);
    HDC dc = Memory(1, 1, false);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    SaveDC(dc);
    SelectObject(dc, old);
    EXPECT_FALSE(DeleteObject(pen));  // still held by the saved state
    RestoreDC(dc, -1);
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(test::LiveGdiObjects(), before + 1);  // the test bitmap
    int64_t stale = test::StaleHandleUses();
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(dc, pen), kNoObject);
    EXPECT_EQ(test::StaleHandleUses(), stale + 2);
    // Stock objects outlive any attempt to delete them.
    EXPECT_TRUE(DeleteObject(GetStockObject(LTGRAY_BRUSH)));
    HBRUSH gray = GetStockObject(LTGRAY_BRUSH);
    RECT r{0, 0, 1, 1};
    EXPECT_TRUE(FillRect(dc, &r, gray));
    EXPECT_EQ(GetPixel(dc, 0, 0), kGray192);
    // A bitmap goes into one memory context at a time.
    HDC other = CreateCompatibleDC(kNoDc);
    EXPECT_EQ(SelectObject(other, bitmaps_.back()), kNoObject);
    EXPECT_TRUE(DeleteDC(other));
}

TEST_F(platform_UserGdi, DrawTextMeasuresLinesAndPrefixes) {
    using tk::metrics::kCharWidth;
    using tk::metrics::kLineHeight;
    struct Case {
        const char* text;
        UINT format;
        int width;
        int lines;
    } cases[] = {
        {"Open", 0, 4, 1},
        {"Save &&as", 0, 8, 1},  // && is one &
        {"&File", 0, 4, 1},      // &F is an underlined F
        {"&&", DT_NOPREFIX, 2, 1},
        {"a\nbc\r\ndef\rgh", 0, 3, 4},  // LF, CR LF and CR each end a line
        {"a\nb", DT_SINGLELINE, 3, 1},
        {"", 0, 0, 0},
    };
    HDC dc = Memory(1, 1, false);
    for (const Case& c : cases) {
        RECT r{5, 7, 5, 7};
        int h = DrawText(dc, c.text, -1, &r, c.format | DT_CALCRECT | DT_NOCLIP);
        EXPECT_EQ(r.right - r.left, c.width * kCharWidth) << c.text;
        EXPECT_EQ(r.bottom - r.top, c.lines * kLineHeight) << c.text;
        EXPECT_EQ(h, c.lines * kLineHeight) << c.text;
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 7);
    }
    RECT r{0, 0, 0, 0};
    DrawText(dc, "Open", 2, &r, DT_CALCRECT);
    EXPECT_EQ(r.right, 2 * kCharWidth);
}

TEST_F(platform_UserGdi, DrawTextDrawsInItsRectangleUnlessToldNotToClip) {
    // Headless glyphs are boxes: x+1 .. x+5 and baseline-8 .. baseline-1 of each 7-pixel cell.
    HDC dc = Memory(20, 14, false);
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 10, 13};
    DrawText(dc, "ab", -1, &r, DT_LEFT);
    EXPECT_EQ(GetPixel(dc, 3, 5), kBlackRef);
    EXPECT_EQ(GetPixel(dc, 9, 5), kBlackRef);
    EXPECT_EQ(GetPixel(dc, 11, 5), kWhiteRef);  // clipped at the rectangle's right
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhiteRef);   // transparent: the cell stays
    DrawText(dc, "ab", -1, &r, DT_NOCLIP);
    EXPECT_EQ(GetPixel(dc, 11, 5), kBlackRef);
    // Opaque text fills its cells with the background colour; the prefix underlines.
    HDC dc2 = Memory(20, 14, false);
    SetBkColor(dc2, kRed);
    SetTextColor(dc2, kGray128);
    RECT r2{0, 0, 20, 14};
    DrawText(dc2, "&ab", -1, &r2, 0);
    EXPECT_EQ(GetPixel(dc2, 0, 0), kRed);
    EXPECT_EQ(GetPixel(dc2, 13, 12), kRed);
    EXPECT_EQ(GetPixel(dc2, 3, 5), kGray128);
    EXPECT_EQ(GetPixel(dc2, 0, 11), kGray128);  // the underline under "a", baseline + 1
    EXPECT_EQ(GetPixel(dc2, 6, 11), kGray128);
    EXPECT_EQ(GetPixel(dc2, 7, 11), kRed);
    EXPECT_EQ(GetPixel(dc2, 0, 13), kWhiteRef);  // below the line
}

}  // namespace
