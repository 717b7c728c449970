// render/kernels_avx2.cpp - the kernels eight pixels at a time with AVX2.
// Compiled with -mavx2 and reached only when the processor offers AVX2, so
// everything here has internal linkage: no AVX2 copy of a shared inline
// function may stand in for the baseline one. Row ends use masked loads and
// stores instead of a scalar tail, which keeps short sprite rows cheap.
#include <immintrin.h>

#include <cstdint>

#include "render/kernel_loops.h"
#include "render/kernels.h"

namespace zyn {

namespace {

using V = __m256i;

inline V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V FirstLanes(Count count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(int32_t(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline V MaskedLoad(const uint32_t* p, V mask) { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask); }
inline void MaskedStore(uint32_t* p, V mask, V v) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v); }

// Pixels before the first 32-byte boundary of the destination; only worth
// aligning for runs long enough to amortise the extra masked step.
inline Count HeadPixels(const uint32_t* dst, Count n) {
    if (n < 64) return 0;
    return Count(((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4);
}

// One run of n pixels; Op works on eight at a time (masked lanes hold 0).
template <class Op>
[[gnu::always_inline]] inline void Run(uint32_t* d, const uint32_t* s, Count n, const Op& op, NextRow next) {
    Count i = HeadPixels(d, n);
    if (i > 0) {
        V m = FirstLanes(i);
        MaskedStore(d, m, op(MaskedLoad(s, m), MaskedLoad(d, m)));
    }
    i = FetchingSteps(d, s, i, n, next, [&](Count k) ZYN_ALWAYS_INLINE {
        // Both source loads before the first store: measurably faster.
        const V s0 = Load(s + k), s1 = Load(s + k + 8), d0 = Load(d + k), d1 = Load(d + k + 8);
        Store(d + k, op(s0, d0));
        Store(d + k + 8, op(s1, d1));
    });
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8) Store(d + i, op(Load(s + i), Load(d + i)));
    if (i < n) {
        V m = FirstLanes(n - i);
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
inline V EvenBytes(V v) { return _mm256_and_si256(v, _mm256_set1_epi32(0x00FF00FF)); }
inline V OddBytes(V v) { return _mm256_srli_epi16(v, 8); }
// The complement of the even bytes' mask: one constant for both (i686 has 8 vector registers).
inline V HighBytes(V v) { return _mm256_andnot_si256(_mm256_set1_epi32(0x00FF00FF), v); }

// Weights per 16-bit lane: w on B and R, w on G and 0 on A, so that the
// alpha lane keeps the destination.
struct Weights {
    V br, ga;
};
inline Weights ConstWeights(uint32_t a255) {
    return {_mm256_set1_epi32(int32_t(a255 | a255 << 16)), _mm256_set1_epi32(int32_t(a255))};
}
// (alpha * a255) >> 8 per pixel: the alpha byte is spread into the high
// byte of both 16-bit lanes by a byte shuffle (the shuffle port is idle
// here), and the high half of the product with a255 is the weight.
struct PixelWeights {
    V scale;
    V Br(V s) const {
        const V spread = _mm256_setr_epi8(-1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15,
                                          -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15);
        return _mm256_mulhi_epu16(_mm256_shuffle_epi8(s, spread), scale);
    }
    Weights Of(V s) const {
        V br = Br(s);
        return {br, _mm256_srli_epi32(br, 16)};  // w in both halves: the low one alone, by a shift
    }
};

// (s * w + d * (256 - w)) >> 8 per channel, written as (d * 256 + (s - d) * w) >> 8:
// the true sum lies in 0..65280, so the 16-bit lanes may wrap on the way.
inline V Mix(V s, V d, const Weights& w) {
    V br = _mm256_mullo_epi16(_mm256_sub_epi16(EvenBytes(s), EvenBytes(d)), w.br);
    br = _mm256_srli_epi16(_mm256_add_epi16(br, _mm256_slli_epi16(d, 8)), 8);
    V ga = _mm256_mullo_epi16(_mm256_sub_epi16(OddBytes(s), OddBytes(d)), w.ga);
    ga = HighBytes(_mm256_add_epi16(ga, HighBytes(d)));
    return _mm256_or_si256(br, ga);
}
// (s * w) >> 8 per channel, 0 on alpha, from w on B and R: each channel is
// moved to the high byte of its 16-bit lane (green alone in its lane, so
// alpha meets no weight), and the high half of the product is the result.
inline V Scale(V s, V wBr) {
    V br = _mm256_mulhi_epu16(_mm256_slli_epi16(s, 8), wBr);
    V g = _mm256_mulhi_epu16(_mm256_and_si256(s, _mm256_set1_epi32(0x0000FF00)), wBr);
    return _mm256_or_si256(br, _mm256_slli_epi16(g, 8));
}

struct AddOp {
    V operator()(V s, V d) const { return _mm256_adds_epu8(s, d); }
};
struct MaskCopyOp {
    V operator()(V s, V d) const {
        V clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_setzero_si256());
        return _mm256_blendv_epi8(s, d, clear);
    }
};
struct AlphaTestOp {
    V operator()(V s, V d) const {
        V over = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(128));
        return _mm256_blendv_epi8(d, s, over);
    }
};
struct BlendConstOp {
    Weights w;
    V operator()(V s, V d) const { return Mix(s, d, w); }
};
// With a constant weight the byte pairs (s, d) of each channel meet signed
// byte weights: below 128, 256 d + w (s - d); above 128, 256 s + (256 - w)
// (d - s), whose alpha is then taken back from d. No sum leaves 0..65280 and
// no product leaves the signed 16-bit range, so nothing saturates.
template <bool baseIsSource>
struct BlendConstPairsOp {
    V weights;  // per channel byte pair (s, d); 0, 0 on alpha
    V operator()(V s, V d) const {
        V lo = _mm256_unpacklo_epi8(s, d), hi = _mm256_unpackhi_epi8(s, d);
        auto mix = [&](V pair) {
            V base;
            if constexpr (baseIsSource)
                base = _mm256_slli_epi16(pair, 8);
            else
                base = _mm256_and_si256(pair, _mm256_set1_epi16(int16_t(0xFF00)));
            return _mm256_srli_epi16(_mm256_add_epi16(base, _mm256_maddubs_epi16(pair, weights)), 8);
        };
        V out = _mm256_packus_epi16(mix(lo), mix(hi));
        if constexpr (baseIsSource) out = _mm256_blendv_epi8(out, d, _mm256_set1_epi32(int32_t(0xFF000000u)));
        return out;
    }
};
struct BlendAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const { return Mix(s, d, weights.Of(s)); }
};
struct ScaledAddConstOp {
    Weights w;
    V operator()(V s, V d) const { return _mm256_adds_epu8(d, Scale(s, w.br)); }
};
struct ScaledAddAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const { return _mm256_adds_epu8(d, Scale(s, weights.Br(s))); }
};
struct FillOp {
    V colour;
    V operator()(V) const { return colour; }
};
// The colour's products are the same for every pixel: only d is multiplied.
struct BlendFillOp {
    V colourBr, colourGa, invBr, invGa;
    V operator()(V d) const {
        V br = _mm256_add_epi16(colourBr, _mm256_mullo_epi16(EvenBytes(d), invBr));
        V ga = _mm256_add_epi16(colourGa, _mm256_mullo_epi16(OddBytes(d), invGa));
        return _mm256_or_si256(_mm256_srli_epi16(br, 8), HighBytes(ga));
    }
};

void Add(const PixelRect& r) { Rows(r, AddOp{}); }
void MaskCopy(const PixelRect& r) { Rows(r, MaskCopyOp{}); }
void AlphaTest(const PixelRect& r) { Rows(r, AlphaTestOp{}); }
void BlendConst(const PixelRect& r, uint32_t a255) {
    if (a255 == 128) return Rows(r, BlendConstOp{ConstWeights(a255)});  // 128 fits no signed byte
    const bool baseIsSource = a255 > 128;
    const int8_t w = int8_t(baseIsSource ? 256 - a255 : a255);
    const int8_t sw = int8_t(baseIsSource ? -w : w), dw = int8_t(baseIsSource ? w : -w);
    const V weights = _mm256_setr_epi8(sw, dw, sw, dw, sw, dw, 0, 0, sw, dw, sw, dw, sw, dw, 0, 0,
                                       sw, dw, sw, dw, sw, dw, 0, 0, sw, dw, sw, dw, sw, dw, 0, 0);
    if (baseIsSource)
        Rows(r, BlendConstPairsOp<true>{weights});
    else
        Rows(r, BlendConstPairsOp<false>{weights});
}
void BlendAlpha(const PixelRect& r, uint32_t a255) { Rows(r, BlendAlphaOp{{_mm256_set1_epi16(int16_t(a255))}}); }
void ScaledAddConst(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddConstOp{ConstWeights(a255)}); }
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddAlphaOp{{_mm256_set1_epi16(int16_t(a255))}}); }
void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    FillRows(dst, pitchWords, w, h, FillOp{_mm256_set1_epi32(int32_t(color))});
}
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    const Weights wt = ConstWeights(a255);
    const V c = _mm256_set1_epi32(int32_t(color)), c256 = _mm256_set1_epi16(256);
    FillRows(dst, pitchWords, w, h,
             BlendFillOp{_mm256_mullo_epi16(EvenBytes(c), wt.br), _mm256_mullo_epi16(OddBytes(c), wt.ga),
                         _mm256_sub_epi16(c256, wt.br), _mm256_sub_epi16(c256, wt.ga)});
}

}  // namespace

const BlitKernels kAvx2Kernels{"avx2",     CopyRows,       Add,  MaskCopy, AlphaTest, BlendConst,
                               BlendAlpha, ScaledAddConst, ScaledAddAlpha, Fill,      BlendFill};

}  // namespace zyn
