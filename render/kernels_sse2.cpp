// render/kernels_sse2.cpp - the kernels four pixels at a time with SSE2, the
// x86-64 baseline. The few pixels before the destination's 16-byte boundary
// and after the last full vector of a row go through the scalar formulas.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "render/kernels.h"
#include "render/pixel_ops.h"

namespace zyn {

namespace {

using V = __m128i;

inline V Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }

inline int32_t HeadPixels(const uint32_t* dst, int32_t n) {
    if (n < 16) return 0;
    return static_cast<int32_t>(((16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15) / 4);
}

// Op::operator() works on four pixels, Op::One on one pixel.
template <class Op>
void Rows(const PixelRect& r, const Op& op) {
    uint32_t* d = r.dst;
    const uint32_t* s = r.src;
    for (int32_t y = 0; y < r.height; ++y, d += r.dstPitchWords, s += r.srcPitchWords) {
        int32_t n = r.width, i = 0;
        for (int32_t head = HeadPixels(d, n); i < head; ++i) d[i] = op.One(s[i], d[i]);
        for (; i + 4 <= n; i += 4) Store(d + i, op(Load(s + i), Load(d + i)));
        for (; i < n; ++i) d[i] = op.One(s[i], d[i]);
    }
}

inline V Select(V mask, V yes, V no) { return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no)); }
inline V Lo16(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline V Hi16(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// 16-bit lanes [w, w, w, 0] per pixel: the alpha lane keeps the destination.
inline V ColourWeights(uint32_t a255) {
    return _mm_set1_epi64x(static_cast<int64_t>(a255 | (a255 << 16) | (uint64_t{a255} << 32)));
}
// From a widened pixel pair: (alpha * a255) >> 8 on its colour lanes, 0 on alpha.
inline V PairWeights(V pair16, V colourScale) {
    V alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pair16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_srli_epi16(_mm_mullo_epi16(alpha, colourScale), 8);
}
// (s * w + d * (256 - w)) >> 8 on 16-bit lanes; the sum stays below 65281.
inline V Mix16(V s16, V d16, V w) {
    V inv = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, w), _mm_mullo_epi16(d16, inv)), 8);
}
inline V Scale16(V s16, V w) { return _mm_srli_epi16(_mm_mullo_epi16(s16, w), 8); }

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
    V w = ColourWeights(a255);
    V operator()(V s, V d) const { return _mm_packus_epi16(Mix16(Lo16(s), Lo16(d), w), Mix16(Hi16(s), Hi16(d), w)); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::Blend(s, d, a255); }
};
struct BlendAlphaOp {
    uint32_t a255;
    V scale = ColourWeights(a255);
    V operator()(V s, V d) const {
        V s0 = Lo16(s), s1 = Hi16(s);
        return _mm_packus_epi16(Mix16(s0, Lo16(d), PairWeights(s0, scale)), Mix16(s1, Hi16(d), PairWeights(s1, scale)));
    }
    uint32_t One(uint32_t s, uint32_t d) const { return px::Blend(s, d, px::PixelWeight(s, a255)); }
};
struct ScaledAddConstOp {
    uint32_t a255;
    V w = ColourWeights(a255);
    V operator()(V s, V d) const { return _mm_adds_epu8(d, _mm_packus_epi16(Scale16(Lo16(s), w), Scale16(Hi16(s), w))); }
    uint32_t One(uint32_t s, uint32_t d) const { return px::ScaledAdd(s, d, a255); }
};
struct ScaledAddAlphaOp {
    uint32_t a255;
    V scale = ColourWeights(a255);
    V operator()(V s, V d) const {
        V s0 = Lo16(s), s1 = Hi16(s);
        return _mm_adds_epu8(d, _mm_packus_epi16(Scale16(s0, PairWeights(s0, scale)), Scale16(s1, PairWeights(s1, scale))));
    }
    uint32_t One(uint32_t s, uint32_t d) const { return px::ScaledAdd(s, d, px::PixelWeight(s, a255)); }
};

void CopyRows(const PixelRect& r) {
    uint32_t* d = r.dst;
    const uint32_t* s = r.src;
    for (int32_t y = 0; y < r.height; ++y, d += r.dstPitchWords, s += r.srcPitchWords)
        std::memcpy(d, s, static_cast<size_t>(r.width) * 4);
}
void Add(const PixelRect& r) { Rows(r, AddOp{}); }
void MaskCopy(const PixelRect& r) { Rows(r, MaskCopyOp{}); }
void AlphaTest(const PixelRect& r) { Rows(r, AlphaTestOp{}); }
void BlendConst(const PixelRect& r, uint32_t a255) { Rows(r, BlendConstOp{a255}); }
void BlendAlpha(const PixelRect& r, uint32_t a255) { Rows(r, BlendAlphaOp{a255}); }
void ScaledAddConst(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddConstOp{a255}); }
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddAlphaOp{a255}); }

void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    V colour = _mm_set1_epi32(static_cast<int32_t>(color));
    for (int32_t y = 0; y < h; ++y, dst += pitchWords) {
        int32_t i = 0;
        for (int32_t head = HeadPixels(dst, w); i < head; ++i) dst[i] = color;
        for (; i + 4 <= w; i += 4) Store(dst + i, colour);
        for (; i < w; ++i) dst[i] = color;
    }
}
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    V weights = ColourWeights(a255);
    V colourTerm = _mm_mullo_epi16(Lo16(_mm_set1_epi32(static_cast<int32_t>(color))), weights);
    V inv = _mm_sub_epi16(_mm_set1_epi16(256), weights);
    auto mix = [&](V d16) { return _mm_srli_epi16(_mm_add_epi16(colourTerm, _mm_mullo_epi16(d16, inv)), 8); };
    for (int32_t y = 0; y < h; ++y, dst += pitchWords) {
        int32_t i = 0;
        for (int32_t head = HeadPixels(dst, w); i < head; ++i) dst[i] = px::Blend(color, dst[i], a255);
        for (; i + 4 <= w; i += 4) {
            V d = Load(dst + i);
            Store(dst + i, _mm_packus_epi16(mix(Lo16(d)), mix(Hi16(d))));
        }
        for (; i < w; ++i) dst[i] = px::Blend(color, dst[i], a255);
    }
}

}  // namespace

const BlitKernels kSse2Kernels{"sse2",     CopyRows,       Add,  MaskCopy, AlphaTest, BlendConst,
                               BlendAlpha, ScaledAddConst, ScaledAddAlpha, Fill,      BlendFill};

}  // namespace zyn
