// platform/common/surface_copy.h - the pixel moves behind the display's copies
// and the SDL backend's presentation: rows copied whole, and the
// nearest-pixel stretch stepped in integers (no division per pixel). Pure
// functions on plain views of pixel memory; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display.h"

namespace zyn::plat {

// Pixel memory: rows pitchBytes apart, bytesPerPixel 1..4.
struct PixelView {
    uint8_t* pixels = nullptr;
    ptrdiff_t pitchBytes = 0;
    int bytesPerPixel = 4;

    uint8_t* At(int x, int y) const {
        return pixels + static_cast<ptrdiff_t>(y) * pitchBytes + static_cast<ptrdiff_t>(x) * bytesPerPixel;
    }
};

// Copies a width x height block from src at (sx, sy) to dest at (dx, dy).
void CopyPixelRows(const PixelView& dest, int dx, int dy, const PixelView& src, int sx, int sy, int width, int height);

// Fills the part `clip` of destRect with the nearest pixels of srcRect: the
// pixel x, y of destRect shows source pixel
// (srcRect.left + (x - destRect.left) * srcWidth / destWidth, likewise for y),
// rounded down. clip lies inside destRect and inside dest's memory; both
// rectangles are non-empty.
void StretchPixels(const PixelView& dest, const WinRect& destRect, const WinRect& clip, const PixelView& src,
                   const WinRect& srcRect);

// What two rectangles share (an empty rectangle at the corner when nothing),
// and whether a rectangle holds no pixel.
WinRect Intersect(const WinRect& a, const WinRect& b);
bool Empty(const WinRect& r);

// srcRect onto destRect within clip: rows copied where the sizes agree,
// else the nearest-pixel stretch. The same rules as StretchPixels.
void CopyOrStretch(const PixelView& dest, const WinRect& destRect, const WinRect& clip, const PixelView& src,
                   const WinRect& srcRect);

}  // namespace zyn::plat
