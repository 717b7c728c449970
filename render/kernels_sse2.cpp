// render/kernels_sse2.cpp - the kernels four pixels at a time with SSE2: the
// baseline of x86-64, and on 32-bit x86 compiled with -msse2 and reached only
// when the processor has it (everything here has internal linkage). The few
// pixels before the destination's 16-byte boundary and after the last full
// vector of a run go through the scalar formulas.
#include <emmintrin.h>

#include <cstdint>

#include "render/kernel_loops.h"
#include "render/kernels.h"
#include "render/pixel_ops.h"

namespace zyn {

namespace {

using V = __m128i;

inline V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }

inline Count HeadPixels(const uint32_t* dst, Count n) {
    if (n < 16) return 0;
    return Count(((16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15) / 4);
}

// Op::operator() works on four pixels, Op::One on one.
template <class Op>
[[gnu::always_inline]] inline void Run(uint32_t* d, const uint32_t* s, Count n, const Op& op, NextRow next) {
    Count i = 0;
    for (Count head = HeadPixels(d, n); i < head; ++i) d[i] = op.One(s[i], d[i]);
    i = FetchingSteps(d, s, i, n, next, [&](Count k) ZYN_ALWAYS_INLINE {
        for (Count j = k; j < k + 16; j += 4) Store(d + j, op(Load(s + j), Load(d + j)));
    });
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4) Store(d + i, op(Load(s + i), Load(d + i)));
    for (; i < n; ++i) d[i] = op.One(s[i], d[i]);
}

template <class Op>
void Rows(const PixelRect& r, const Op& op) {
    EachRun(r.dst, r.src, r.dstPitchWords, r.srcPitchWords, r.width, r.height,
            [&](uint32_t* d, const uint32_t* s, Count n, NextRow next) ZYN_ALWAYS_INLINE { Run(d, s, n, op, next); });
}

// Fills read no source: the destination stands in for it.
template <class Op>
void FillRows(uint32_t* d, int32_t pitchWords, int32_t w, int32_t h, const Op& op) {
    EachRun(d, d, pitchWords, pitchWords, w, h,
            [&](uint32_t* row, const uint32_t*, Count n, NextRow next) ZYN_ALWAYS_INLINE { Run(row, row, n, op, next); });
}

inline V Select(V mask, V yes, V no) { return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no)); }

// The channels in 16-bit lanes without shuffles: B and R from the even
// bytes, G and A from the odd ones.
inline V EvenBytes(V v) { return _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF)); }
inline V OddBytes(V v) { return _mm_srli_epi16(v, 8); }
// The complement of the even bytes' mask: one constant for both (i686 has 8 vector registers).
inline V HighBytes(V v) { return _mm_andnot_si128(_mm_set1_epi32(0x00FF00FF), v); }

// Weights per 16-bit lane: w on B and R, w on G and 0 on A, so that the
// alpha lane keeps the destination.
struct Weights {
    V br, ga;
};
inline Weights ConstWeights(uint32_t a255) { return {_mm_set1_epi32(int32_t(a255 | a255 << 16)), _mm_set1_epi32(int32_t(a255))}; }
// (alpha * a255) >> 8 per pixel, as the high half of (alpha << 8) * a255;
// scale holds a255 in every 16-bit lane.
inline Weights PixelWeights(V s, V scale) {
    V ga = _mm_mulhi_epu16(_mm_srli_epi32(_mm_and_si128(s, _mm_set1_epi32(int32_t(0xFF000000u))), 16), scale);
    return {_mm_or_si128(ga, _mm_slli_epi32(ga, 16)), ga};
}

// (s * w + d * (256 - w)) >> 8 per channel, written as (d * 256 + (s - d) * w) >> 8:
// the true sum lies in 0..65280, so the 16-bit lanes may wrap on the way.
inline V Mix(V s, V d, const Weights& w) {
    V br = _mm_mullo_epi16(_mm_sub_epi16(EvenBytes(s), EvenBytes(d)), w.br);
    br = _mm_srli_epi16(_mm_add_epi16(br, _mm_slli_epi16(d, 8)), 8);
    V ga = _mm_mullo_epi16(_mm_sub_epi16(OddBytes(s), OddBytes(d)), w.ga);
    ga = HighBytes(_mm_add_epi16(ga, HighBytes(d)));
    return _mm_or_si128(br, ga);
}
// (s * w) >> 8 per channel, 0 on alpha, from w on B and R: each channel is
// moved to the high byte of its 16-bit lane (green alone in its lane, so
// alpha meets no weight), and the high half of the product is the result.
inline V Scale(V s, V wBr) {
    V br = _mm_mulhi_epu16(_mm_slli_epi16(s, 8), wBr);
    V g = _mm_mulhi_epu16(_mm_and_si128(s, _mm_set1_epi32(0x0000FF00)), wBr);
    return _mm_or_si128(br, _mm_slli_epi16(g, 8));
}

struct AddOp {
    V operator()(V s, V d) const { return _mm_adds_epu8(s, d); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::Add(s, d); }
};
struct MaskCopyOp {
    V operator()(V s, V d) const { return Select(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_setzero_si128()), d, s); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::MaskCopy(s, d); }
};
struct AlphaTestOp {
    V operator()(V s, V d) const { return Select(_mm_cmpgt_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(128)), s, d); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::AlphaTest(s, d); }
};
struct BlendConstOp {
    uint32_t a255;
    Weights w = ConstWeights(a255);
    V operator()(V s, V d) const { return Mix(s, d, w); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::Blend(s, d, a255); }
};
struct BlendAlphaOp {
    uint32_t a255;
    V scale = _mm_set1_epi16(int16_t(a255));
    V operator()(V s, V d) const { return Mix(s, d, PixelWeights(s, scale)); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::Blend(s, d, px::PixelWeight(s, a255)); }
};
struct ScaledAddConstOp {
    uint32_t a255;
    Weights w = ConstWeights(a255);
    V operator()(V s, V d) const { return _mm_adds_epu8(d, Scale(s, w.br)); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::ScaledAdd(s, d, a255); }
};
struct ScaledAddAlphaOp {
    uint32_t a255;
    V scale = _mm_set1_epi16(int16_t(a255));
    V operator()(V s, V d) const { return _mm_adds_epu8(d, Scale(s, PixelWeights(s, scale).br)); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::ScaledAdd(s, d, px::PixelWeight(s, a255)); }
};
// The colour's products are the same for every pixel: only d is multiplied.
struct BlendFillOp {
    uint32_t colour, a255;
    Weights w = ConstWeights(a255);
    V c = _mm_set1_epi32(int32_t(colour)), c256 = _mm_set1_epi16(256);
    V colourBr = _mm_mullo_epi16(EvenBytes(c), w.br), colourGa = _mm_mullo_epi16(OddBytes(c), w.ga);
    V invBr = _mm_sub_epi16(c256, w.br), invGa = _mm_sub_epi16(c256, w.ga);
    V operator()(V, V d) const {
        V br = _mm_add_epi16(colourBr, _mm_mullo_epi16(EvenBytes(d), invBr));
        V ga = _mm_add_epi16(colourGa, _mm_mullo_epi16(OddBytes(d), invGa));
        return _mm_or_si128(_mm_srli_epi16(br, 8), HighBytes(ga));
    }
    uint32_t One(uint32_t, uint32_t d) const { return px::Blend(colour, d, a255); }
};

void Add(const PixelRect& r) { Rows(r, AddOp{}); }
void MaskCopy(const PixelRect& r) { Rows(r, MaskCopyOp{}); }
void AlphaTest(const PixelRect& r) { Rows(r, AlphaTestOp{}); }
void BlendConst(const PixelRect& r, uint32_t a255) { Rows(r, BlendConstOp{a255}); }
void BlendAlpha(const PixelRect& r, uint32_t a255) { Rows(r, BlendAlphaOp{a255}); }
void ScaledAddConst(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddConstOp{a255}); }
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddAlphaOp{a255}); }
// A plain store loop; it reads nothing.
void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    const V colour = _mm_set1_epi32(int32_t(color));
    auto run = [&](uint32_t* d, Count n) {
        Count i = 0;
        for (Count head = HeadPixels(d, n); i < head; ++i) d[i] = color;
        for (; i + 4 <= n; i += 4) Store(d + i, colour);
        for (; i < n; ++i) d[i] = color;
    };
    if (w == pitchWords) return run(dst, Count{w} * h);
    for (int32_t y = 0; y < h; ++y, dst += pitchWords) run(dst, w);
}
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    FillRows(dst, pitchWords, w, h, BlendFillOp{color, a255});
}

}  // namespace

const BlitKernels kSse2Kernels{"sse2",     CopyRows,       Add,  MaskCopy, AlphaTest, BlendConst,
                               BlendAlpha, ScaledAddConst, ScaledAddAlpha, Fill,      BlendFill};

}  // namespace zyn
