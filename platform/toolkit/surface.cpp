/*
 * Paints into a row-by-row pixel array and keeps each write inside it. Resize sets the array and
 * its dimensions together; the other methods index it as y * width_ + x and rely on the two
 * agreeing. Drawing calls first ask Effective for the permitted area and then cut their own shape
 * to it, so a clip set earlier stays in force until it is replaced. Scroll and Pixel look only at
 * the surface bounds.
 */
#include "platform/toolkit/surface.h"

#include <algorithm>
#include <cstdlib>

namespace tk {

Surface::Surface(int32_t width, int32_t height, Color fill) {
    Resize(width, height, fill);
}

void Surface::Resize(int32_t width, int32_t height, Color fill) {
    // Negative sizes become 0, which gives an empty buffer in which the loops below and the
    // drawing calls find nothing to touch.
    width = std::max<int32_t>(width, 0);
    height = std::max<int32_t>(height, 0);
    std::vector<Color> next(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    for (int32_t y = 0; y < std::min(height, height_); ++y) {
        for (int32_t x = 0; x < std::min(width, width_); ++x) {
            // Source and target rows have different lengths, so each side uses its own width:
            // going from 3 to 5 columns, pixel (1,1) moves from index 4 to index 6. The members
            // must therefore keep the old size until the copy is done.
            next[static_cast<size_t>(y) * width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
        }
    }
    pixels_.swap(next);
    width_ = width;
    height_ = height;
}

Rect Surface::Effective() const {
    Rect all{0, 0, width_, height_};
    // A clip that is set but lies wholly off the surface gives an empty result, so nothing is
    // drawn; only an empty clip opens the whole surface.
    return clip_.IsEmpty() ? all : IntersectRect(all, clip_);
}

Color Surface::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kBlack;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::SetPixel(int32_t x, int32_t y, Color c) {
    if (!Effective().Contains({x, y}))
        return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Surface::FillRect(const Rect& r, Color c) {
    Rect e = IntersectRect(r, Effective());
    for (int32_t y = e.top; y < e.bottom; ++y) {
        std::fill_n(pixels_.begin() + static_cast<size_t>(y) * width_ + e.left, e.Width(), c);
    }
}

void Surface::HatchRect(const Rect& r, Color c) {
    Rect e = IntersectRect(r, Effective());
    for (int32_t y = e.top; y < e.bottom; ++y) {
        for (int32_t x = e.left; x < e.right; ++x) {
            // The pattern is fixed to the surface origin, not to r, so neighbouring hatched areas
            // join without a seam: row 0 gets x = 0, 4, 8 and row 1 gets x = 3, 7.
            if (((x + y) & 3) == 0)
                pixels_[static_cast<size_t>(y) * width_ + x] = c;
        }
    }
}

void Surface::Line(Point a, Point b, Color c, int32_t width, bool includeEnd) {
    // Bresenham over 64-bit differences so that far-away points cannot overflow.
    int64_t dx = std::llabs(static_cast<int64_t>(b.x) - a.x),
            dy = -std::llabs(static_cast<int64_t>(b.y) - a.y);
    // dy is negative, so err weighs both axes at once. From (0,0) to (3,1) it starts at 3 - 1 = 2
    // and the walk visits (0,0), (1,0), (2,1), (3,1).
    int64_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1, err = dx + dy;
    int64_t x = a.x, y = a.y;
    int32_t w = std::max<int32_t>(width, 1);
    Rect e = Effective();
    // The walk takes at most max(|dx|, |dy|) steps; the bound keeps it finite whatever happens.
    int64_t guard = dx - dy + 2;
    for (int64_t step = 0; step <= guard; ++step) {
        bool atEnd = x == b.x && y == b.y;
        if (atEnd && !includeEnd)
            break;
        // The pen is a w by w square reaching right and down from the path point, so a thick line
        // is not centred on it.
        for (int32_t i = 0; i < w; ++i) {
            for (int32_t j = 0; j < w; ++j) {
                int64_t px = x + i, py = y + j;
                if (px >= e.left && px < e.right && py >= e.top && py < e.bottom) {
                    pixels_[static_cast<size_t>(py) * width_ + static_cast<size_t>(px)] = c;
                }
            }
        }
        if (atEnd)
            break;
        int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::FrameRect(const Rect& r, Color c, int32_t width) {
    if (r.IsEmpty())
        return;
    int32_t w = std::max<int32_t>(width, 1);
    // The min and max keep each strip inside r: with top 0, bottom 10 and w 2 the strips are rows
    // 0-2 and 8-10, and a w larger than r simply fills it.
    FillRect({r.left, r.top, r.right, std::min(r.bottom, r.top + w)}, c);
    FillRect({r.left, std::max(r.top, r.bottom - w), r.right, r.bottom}, c);
    FillRect({r.left, r.top, std::min(r.right, r.left + w), r.bottom}, c);
    FillRect({std::max(r.left, r.right - w), r.top, r.right, r.bottom}, c);
}

void Surface::Scroll(const Rect& r, int32_t dx, int32_t dy) {
    Rect e = IntersectRect(r, Rect{0, 0, width_, height_});
    if (e.IsEmpty() || (dx == 0 && dy == 0))
        return;
    // Source and target overlap, so reading from the live buffer would pick up pixels already
    // moved.
    std::vector<Color> copy(pixels_);
    for (int32_t y = e.top; y < e.bottom; ++y) {
        for (int32_t x = e.left; x < e.right; ++x) {
            int64_t sx = static_cast<int64_t>(x) - dx, sy = static_cast<int64_t>(y) - dy;
            if (sx >= e.left && sx < e.right && sy >= e.top && sy < e.bottom) {
                pixels_[static_cast<size_t>(y) * width_ + x] =
                    copy[static_cast<size_t>(sy) * width_ + static_cast<size_t>(sx)];
            }
        }
    }
}

void Surface::Blit(const Surface& src, int32_t x, int32_t y) {
    Rect e = Effective();
    for (int32_t sy = 0; sy < src.height_; ++sy) {
        for (int32_t sx = 0; sx < src.width_; ++sx) {
            int64_t px = static_cast<int64_t>(x) + sx, py = static_cast<int64_t>(y) + sy;
            if (px >= e.left && px < e.right && py >= e.top && py < e.bottom) {
                pixels_[static_cast<size_t>(py) * width_ + static_cast<size_t>(px)] =
                    src.pixels_[static_cast<size_t>(sy) * src.width_ + sx];
            }
        }
    }
}

}  // namespace tk
