// render/kernels_scalar.cpp - the reference loops: one pixel at a time, left
// to right, rows from the top, reading each source pixel just before writing
// its destination. That order is also what makes a source that overlaps its
// target well defined, so overlapping blits always come here.
#include <cstring>

#include "render/kernels.h"
#include "render/pixel_ops.h"

namespace zyn {

namespace {

// EachPixel walks both surfaces and hands each source and destination word to a formula from
// pixel_ops.h, whose result replaces the destination. Weighted kernels capture a255 in a lambda,
// and the fills loop over the destination alone. ScalarKernels gathers these functions into one
// table, while CopyRows has external linkage and serves the SSE2 table.
template <class Op>
void EachPixel(const PixelRect& r, Op op) {
    uint32_t* dstRow = r.dst;
    const uint32_t* srcRow = r.src;
    for (int32_t y = 0; y < r.height; ++y) {
        for (int32_t x = 0; x < r.width; ++x) dstRow[x] = op(srcRow[x], dstRow[x]);
        // Pitches count 32-bit words, not bytes, so this addition lands on the next row.
        dstRow += r.dstPitchWords;
        srcRow += r.srcPitchWords;
    }
}

void Copy(const PixelRect& r) {
    EachPixel(r, [](uint32_t s, uint32_t) { return s; });
}
void Add(const PixelRect& r) { EachPixel(r, px::Add); }
void MaskCopy(const PixelRect& r) { EachPixel(r, px::MaskCopy); }
void AlphaTest(const PixelRect& r) { EachPixel(r, px::AlphaTest); }

// Weights are out of 256, so a255 = 255 is not quite opaque: source 255 over 0 gives 255 * 255 >>
// 8 = 254.
void BlendConst(const PixelRect& r, uint32_t a255) {
    EachPixel(r, [a255](uint32_t s, uint32_t d) { return px::Blend(s, d, a255); });
}
// Source alpha 128 at a255 = 255 weighs 128 * 255 >> 8 = 127; alpha 0 leaves the destination
// unchanged.
void BlendAlpha(const PixelRect& r, uint32_t a255) {
    EachPixel(r, [a255](uint32_t s, uint32_t d) { return px::Blend(s, d, px::PixelWeight(s, a255)); });
}
void ScaledAddConst(const PixelRect& r, uint32_t a255) {
    EachPixel(r, [a255](uint32_t s, uint32_t d) { return px::ScaledAdd(s, d, a255); });
}
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) {
    EachPixel(r, [a255](uint32_t s, uint32_t d) { return px::ScaledAdd(s, d, px::PixelWeight(s, a255)); });
}

void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    for (int32_t y = 0; y < h; ++y, dst += pitchWords)
        for (int32_t x = 0; x < w; ++x) dst[x] = color;
}
// The colour's own alpha byte is ignored, and the destination keeps its alpha.
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    for (int32_t y = 0; y < h; ++y, dst += pitchWords)
        for (int32_t x = 0; x < w; ++x) dst[x] = px::Blend(color, dst[x], a255);
}

}  // namespace

// Source and destination must not overlap, as memcpy requires.
void CopyRows(const PixelRect& r) {
    // One memcpy is right only when neither side has a gap between rows; otherwise it would
    // overwrite pixels beyond the rectangle.
    if (r.width == r.dstPitchWords && r.width == r.srcPitchWords) {
        std::memcpy(r.dst, r.src, size_t(r.width) * size_t(r.height) * 4);
        return;
    }
    uint32_t* d = r.dst;
    const uint32_t* s = r.src;
    for (int32_t y = 0; y < r.height; ++y, d += r.dstPitchWords, s += r.srcPitchWords)
        std::memcpy(d, s, size_t(r.width) * 4);
}

const BlitKernels& ScalarKernels() {
    // Entries are positional, and several share a signature, so a swapped pair would still
    // compile.
    static const BlitKernels kernels{"scalar",       Copy,           Add,           MaskCopy,
                                     AlphaTest,      BlendConst,     BlendAlpha,    ScaledAddConst,
                                     ScaledAddAlpha, Fill,           BlendFill};
    return kernels;
}

}  // namespace zyn
