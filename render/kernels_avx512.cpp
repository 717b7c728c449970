// render/kernels_avx512.cpp - the kernels sixteen pixels at a time with
// AVX-512 (F and BW). Compiled with those instruction sets and reached only
// when the processor offers them, so everything here has internal linkage.
// The blends spend most of their time in arithmetic while the frame fits in
// the cache; twice the width of AVX2 brings them near the memory limit. Run
// ends and heads are masked loads and stores (masked lanes never fault).
#include <immintrin.h>

#include <cstdint>

#include "render/kernel_loops.h"
#include "render/kernels.h"

namespace zyn {

namespace {

using V = __m512i;
using Mask = __mmask16;

inline V Load(const uint32_t* p) { return _mm512_loadu_si512(p); }
inline void Store(uint32_t* p, V v) { _mm512_storeu_si512(p, v); }
inline Mask FirstLanes(Count count) { return Mask((1u << count) - 1); }
inline V MaskedLoad(const uint32_t* p, Mask m) { return _mm512_maskz_loadu_epi32(m, p); }
inline void MaskedStore(uint32_t* p, Mask m, V v) { _mm512_mask_storeu_epi32(p, m, v); }

// Pixels before the first 64-byte boundary of the destination (a store that
// splits a cache line costs twice); only for runs long enough to pay for the
// extra masked step.
inline Count HeadPixels(const uint32_t* dst, Count n) {
    if (n < 128) return 0;
    return Count(((64 - (reinterpret_cast<uintptr_t>(dst) & 63)) & 63) / 4);
}

// One run of n pixels; Op works on sixteen at a time (masked lanes hold 0).
template <class Op>
[[gnu::always_inline]] inline void Run(uint32_t* d, const uint32_t* s, Count n, const Op& op, NextRow next) {
    Count i = HeadPixels(d, n);
    if (i > 0) {
        const Mask m = FirstLanes(i);
        MaskedStore(d, m, op(MaskedLoad(s, m), MaskedLoad(d, m)));
    }
    // Two lines of each image a step, both sources loaded before the first
    // store: at 1920 x 1080 a tenth faster than one line a step.
    i = FetchingSteps<32>(d, s, i, n, next, [&](Count k) ZYN_ALWAYS_INLINE {
        const V s0 = Load(s + k), s1 = Load(s + k + 16), d0 = Load(d + k), d1 = Load(d + k + 16);
        Store(d + k, op(s0, d0));
        Store(d + k + 16, op(s1, d1));
    });
    for (; i + 16 <= n; i += 16) Store(d + i, op(Load(s + i), Load(d + i)));
    if (i < n) {
        const Mask m = FirstLanes(n - i);
        MaskedStore(d + i, m, op(MaskedLoad(s + i, m), MaskedLoad(d + i, m)));
    }
}

template <class Op>
void Rows(const PixelRect& r, const Op& op) {
    EachRun(r.dst, r.src, r.dstPitchWords, r.srcPitchWords, r.width, r.height,
            [&](uint32_t* d, const uint32_t* s, Count n, NextRow next) ZYN_ALWAYS_INLINE { Run(d, s, n, op, next); });
}

// Fills read no source: the destination stands in for it.
template <class Op>
void FillRows(uint32_t* d, int32_t pitchWords, int32_t w, int32_t h, const Op& op) {
    auto fillOp = [&op](V, V dst) { return op(dst); };
    EachRun(d, d, pitchWords, pitchWords, w, h,
            [&](uint32_t* row, const uint32_t*, Count n, NextRow next) ZYN_ALWAYS_INLINE { Run(row, row, n, fillOp, next); });
}

// The channels in 16-bit lanes without shuffles: B and R from the even
// bytes, G and A from the odd ones.
inline V EvenBytes(V v) { return _mm512_and_si512(v, _mm512_set1_epi32(0x00FF00FF)); }
inline V OddBytes(V v) { return _mm512_srli_epi16(v, 8); }
inline V HighBytes(V v) { return _mm512_and_si512(v, _mm512_set1_epi32(int32_t(0xFF00FF00u))); }

// Weights per 16-bit lane: w on B and R, w on G and 0 on A, so that the
// alpha lane keeps the destination.
struct Weights {
    V br, ga;
};
inline Weights ConstWeights(uint32_t a255) {
    return {_mm512_set1_epi32(int32_t(a255 | a255 << 16)), _mm512_set1_epi32(int32_t(a255))};
}
// (alpha * a255) >> 8 per pixel: the alpha byte spread into the high byte of
// both 16-bit lanes by a byte shuffle, and the high half of its product with
// a255 is the weight.
struct PixelWeights {
    V scale;
    V Br(V s) const {
        const V spread = _mm512_set4_epi32(0x0F800F80, 0x0B800B80, 0x07800780, 0x03800380);
        return _mm512_mulhi_epu16(_mm512_shuffle_epi8(s, spread), scale);
    }
    Weights Of(V s) const {
        const V br = Br(s);
        return {br, _mm512_and_si512(br, _mm512_set1_epi32(0xFFFF))};
    }
};

// (s * w + d * (256 - w)) >> 8 per channel, written as (d * 256 + (s - d) * w) >> 8:
// the true sum lies in 0..65280, so the 16-bit lanes may wrap on the way.
inline V Mix(V s, V d, const Weights& w) {
    V br = _mm512_mullo_epi16(_mm512_sub_epi16(EvenBytes(s), EvenBytes(d)), w.br);
    br = _mm512_srli_epi16(_mm512_add_epi16(br, _mm512_slli_epi16(d, 8)), 8);
    V ga = _mm512_mullo_epi16(_mm512_sub_epi16(OddBytes(s), OddBytes(d)), w.ga);
    ga = HighBytes(_mm512_add_epi16(ga, HighBytes(d)));
    return _mm512_or_si512(br, ga);
}
// (s * w) >> 8 per channel, 0 on alpha, from w on B and R: each channel is
// moved to the high byte of its 16-bit lane (green alone in its lane, so
// alpha meets no weight), and the high half of the product is the result.
inline V Scale(V s, V wBr) {
    const V br = _mm512_mulhi_epu16(_mm512_slli_epi16(s, 8), wBr);
    const V g = _mm512_mulhi_epu16(_mm512_and_si512(s, _mm512_set1_epi32(0x0000FF00)), wBr);
    return _mm512_or_si512(br, _mm512_slli_epi16(g, 8));
}

struct AddOp {
    V operator()(V s, V d) const { return _mm512_adds_epu8(s, d); }
};
struct MaskCopyOp {
    V operator()(V s, V d) const {
        return _mm512_mask_mov_epi32(d, _mm512_test_epi32_mask(s, _mm512_set1_epi32(int32_t(0xFF000000u))), s);
    }
};
// Alpha above 128 is a word above 0x80FFFFFF.
struct AlphaTestOp {
    V operator()(V s, V d) const {
        return _mm512_mask_mov_epi32(d, _mm512_cmpgt_epu32_mask(s, _mm512_set1_epi32(int32_t(0x80FFFFFFu))), s);
    }
};
struct BlendConstOp {
    Weights w;
    V operator()(V s, V d) const { return Mix(s, d, w); }
};
struct BlendAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const { return Mix(s, d, weights.Of(s)); }
};
struct ScaledAddConstOp {
    Weights w;
    V operator()(V s, V d) const { return _mm512_adds_epu8(d, Scale(s, w.br)); }
};
struct ScaledAddAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const { return _mm512_adds_epu8(d, Scale(s, weights.Br(s))); }
};
struct FillOp {
    V colour;
    V operator()(V) const { return colour; }
};
// The colour's products are the same for every pixel: only d is multiplied.
struct BlendFillOp {
    V colourBr, colourGa, invBr, invGa;
    V operator()(V d) const {
        const V br = _mm512_add_epi16(colourBr, _mm512_mullo_epi16(EvenBytes(d), invBr));
        const V ga = _mm512_add_epi16(colourGa, _mm512_mullo_epi16(OddBytes(d), invGa));
        return _mm512_or_si512(_mm512_srli_epi16(br, 8), HighBytes(ga));
    }
};

void Add(const PixelRect& r) { Rows(r, AddOp{}); }
void MaskCopy(const PixelRect& r) { Rows(r, MaskCopyOp{}); }
void AlphaTest(const PixelRect& r) { Rows(r, AlphaTestOp{}); }
void BlendConst(const PixelRect& r, uint32_t a255) { Rows(r, BlendConstOp{ConstWeights(a255)}); }
void BlendAlpha(const PixelRect& r, uint32_t a255) { Rows(r, BlendAlphaOp{{_mm512_set1_epi16(int16_t(a255))}}); }
void ScaledAddConst(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddConstOp{ConstWeights(a255)}); }
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddAlphaOp{{_mm512_set1_epi16(int16_t(a255))}}); }
void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    FillRows(dst, pitchWords, w, h, FillOp{_mm512_set1_epi32(int32_t(color))});
}
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    const Weights wt = ConstWeights(a255);
    const V c = _mm512_set1_epi32(int32_t(color)), c256 = _mm512_set1_epi16(256);
    FillRows(dst, pitchWords, w, h,
             BlendFillOp{_mm512_mullo_epi16(EvenBytes(c), wt.br), _mm512_mullo_epi16(OddBytes(c), wt.ga),
                         _mm512_sub_epi16(c256, wt.br), _mm512_sub_epi16(c256, wt.ga)});
}

}  // namespace

const BlitKernels kAvx512Kernels{"avx512",   CopyRows,       Add,  MaskCopy, AlphaTest, BlendConst,
                                 BlendAlpha, ScaledAddConst, ScaledAddAlpha, Fill,      BlendFill};

}  // namespace zyn
