// The fixed metrics of the headless backend, and the dialog-unit conversion that every
// backend shares. Geometry tests read these constants instead of hard-coding pixels.
//
// Headless text: every character of every font is kCharWidth pixels wide; a font has
// leading 0, ascent 10 and descent 3, so a line is 13 pixels high.
#pragma once

#include <cstdint>

namespace tk::metrics {

// The virtual screen of the headless backend.
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;

// Headless font metrics (all fonts, all sizes).
inline constexpr int32_t kCharWidth = 7;
inline constexpr int32_t kLeading = 0;
inline constexpr int32_t kAscent = 10;
inline constexpr int32_t kDescent = 3;
inline constexpr int32_t kLineHeight = kLeading + kAscent + kDescent;  // 13

// Headless control metrics.
inline constexpr int32_t kScrollBarThickness = 16;
inline constexpr int32_t kStaticTextLineHeight = 13;

// Headless frame of top-level windows: the caption bar and the border around the client
// area, and the menu bar of the task window.
inline constexpr int32_t kCaptionHeight = 20;
inline constexpr int32_t kBorderWidth = 4;
inline constexpr int32_t kMenuBarHeight = 20;
// Headless frame of document windows.
inline constexpr int32_t kInnerCaptionHeight = 18;
inline constexpr int32_t kInnerBorderWidth = 3;

// Dialog units: definitions may give rectangles in dialog units, which become pixels
// with the base units 6 x 13 (x = dlu * 6 / 4, y = dlu * 13 / 8, rounded down).
// This conversion is the same in every backend, so that layouts computed from a
// definition agree on screen and in tests.
inline constexpr int32_t kDluBaseX = 6;
inline constexpr int32_t kDluBaseY = 13;
constexpr int32_t DluToPixelX(int32_t dlu) {
    return dlu * kDluBaseX / 4;
}
constexpr int32_t DluToPixelY(int32_t dlu) {
    return dlu * kDluBaseY / 8;
}

}  // namespace tk::metrics
