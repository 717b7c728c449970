// platform/common/surface_copy.cpp - row copies and the nearest-pixel stretch.
// A pixel copy of a size known at compile time is a plain move; the stretch
// steps its source position by the exact quotient and remainder, so it picks
// the very pixels the division per pixel would, and a source row shown on
// several destination rows is produced once and copied.
#include "platform/common/surface_copy.h"

#include <algorithm>
#include <cstring>

namespace zyn::plat {
namespace {

// srcStart + floor(k * srcSize / destSize) for k = first, first + 1, ...
class NearestSteps {
public:
    NearestSteps(int srcStart, int srcSize, int destSize, int first)
        : whole_(srcSize / destSize), part_(srcSize % destSize), size_(destSize) {
        const int64_t at = static_cast<int64_t>(first) * srcSize;
        pos_ = srcStart + static_cast<int>(at / destSize);
        rem_ = static_cast<int>(at % destSize);
    }
    int Pos() const { return pos_; }
    void Next() {
        pos_ += whole_;
        rem_ += part_;
        if (rem_ >= size_) {
            rem_ -= size_;
            ++pos_;
        }
    }

private:
    int whole_, part_, size_;
    int pos_ = 0, rem_ = 0;
};

template <int kBytes>
void StretchRow(uint8_t* out, const uint8_t* in, NearestSteps columns, int count) {
    for (int i = 0; i < count; ++i, out += kBytes, columns.Next())
        std::memcpy(out, in + static_cast<ptrdiff_t>(columns.Pos()) * kBytes, kBytes);
}

using RowFn = void (*)(uint8_t*, const uint8_t*, NearestSteps, int);

RowFn RowFor(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return StretchRow<1>;
    case 2: return StretchRow<2>;
    case 3: return StretchRow<3>;
    default: return StretchRow<4>;
    }
}

}  // namespace

void CopyPixelRows(const PixelView& dest, int dx, int dy, const PixelView& src, int sx, int sy, int width, int height) {
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(dest.bytesPerPixel);
    uint8_t* out = dest.At(dx, dy);
    const uint8_t* in = src.At(sx, sy);
    if (dest.pitchBytes == src.pitchBytes && static_cast<size_t>(dest.pitchBytes) == rowBytes) {
        std::memcpy(out, in, rowBytes * static_cast<size_t>(height));
        return;
    }
    for (int row = 0; row < height; ++row, out += dest.pitchBytes, in += src.pitchBytes) std::memcpy(out, in, rowBytes);
}

void StretchPixels(const PixelView& dest, const WinRect& d, const WinRect& clip, const PixelView& src, const WinRect& s) {
    const int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    const int count = clip.right - clip.left;
    const size_t rowBytes = static_cast<size_t>(count) * static_cast<size_t>(dest.bytesPerPixel);
    const NearestSteps columns(s.left, sw, dw, clip.left - d.left);
    const RowFn row = RowFor(dest.bytesPerPixel);
    NearestSteps rows(s.top, sh, dh, clip.top - d.top);
    const uint8_t* shown = nullptr;  // the last destination row made, and its source row
    int shownSource = -1;
    for (int y = clip.top; y < clip.bottom; ++y, rows.Next()) {
        uint8_t* out = dest.At(clip.left, y);
        if (rows.Pos() == shownSource) {
            std::memcpy(out, shown, rowBytes);
            continue;
        }
        const uint8_t* in = src.At(0, rows.Pos());
        if (sw == dw)
            std::memcpy(out, in + static_cast<ptrdiff_t>(columns.Pos()) * src.bytesPerPixel, rowBytes);
        else
            row(out, in, columns, count);
        shown = out;
        shownSource = rows.Pos();
    }
}

WinRect Intersect(const WinRect& a, const WinRect& b) {
    WinRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool Empty(const WinRect& r) { return r.right <= r.left || r.bottom <= r.top; }

void CopyOrStretch(const PixelView& dest, const WinRect& d, const WinRect& clip, const PixelView& src, const WinRect& s) {
    if (d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top)
        CopyPixelRows(dest, clip.left, clip.top, src, s.left + clip.left - d.left, s.top + clip.top - d.top,
                      clip.right - clip.left, clip.bottom - clip.top);
    else
        StretchPixels(dest, d, clip, src, s);
}

}  // namespace zyn::plat
