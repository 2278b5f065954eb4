// A drawing surface: a rectangle of 0x00RRGGBB pixels with a small software rasteriser.
//
// Every custom-drawn window owns one of the size of its client area. All operations clip
// to the surface and to the current clip rectangle; nothing ever writes outside the pixel
// buffer whatever coordinates are given.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolkit/tktypes.h"

namespace tk {

class Surface {
public:
    Surface() = default;
    Surface(int32_t width, int32_t height, Color fill = kWhite);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Changes the size, keeping the pixels that stay inside; new pixels get `fill`.
    void Resize(int32_t width, int32_t height, Color fill = kWhite);

    // The clip rectangle, in surface coordinates; an empty rectangle means the whole surface.
    void SetClip(const Rect& clip) { clip_ = clip; }
    const Rect& Clip() const { return clip_; }

    Color Pixel(int32_t x, int32_t y) const;  // kBlack outside the surface
    void SetPixel(int32_t x, int32_t y, Color c);
    void FillRect(const Rect& r, Color c);
    // A hatch: the pixels of r on every fourth diagonal get `c`, the rest is left alone.
    void HatchRect(const Rect& r, Color c);
    // A line from a to b. The end point b is drawn only when `includeEnd` is set.
    void Line(Point a, Point b, Color c, int32_t width = 1, bool includeEnd = false);
    // The outline of r, `width` pixels thick, inside r.
    void FrameRect(const Rect& r, Color c, int32_t width = 1);
    // Moves the pixels of r by (dx, dy) within r; the strip uncovered keeps its old pixels.
    void Scroll(const Rect& r, int32_t dx, int32_t dy);
    // Copies the whole of `src` with its top-left corner at (x, y).
    void Blit(const Surface& src, int32_t x, int32_t y);

    const std::vector<Color>& Pixels() const { return pixels_; }

private:
    Rect Effective() const;  // the clip within the surface
    int32_t width_ = 0;
    int32_t height_ = 0;
    Rect clip_;
    std::vector<Color> pixels_;
};

}  // namespace tk
