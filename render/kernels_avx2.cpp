// render/kernels_avx2.cpp - the kernels eight pixels at a time with AVX2.
// Compiled with -mavx2 and reached only when the processor offers AVX2, so
// everything here has internal linkage: no AVX2 copy of a shared inline
// function may stand in for the baseline one. Row ends use masked loads and
// stores instead of a scalar tail, which keeps short sprite rows cheap.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "render/kernels.h"

namespace zyn {

namespace {

using V = __m256i;

inline V Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
inline V FirstLanes(int32_t count) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline V MaskedLoad(const uint32_t* p, V mask) { return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask); }
inline void MaskedStore(uint32_t* p, V mask, V v) { _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, v); }

// Pixels before the first 32-byte boundary of the destination; only worth
// aligning for rows long enough to amortise the extra masked step.
inline int32_t HeadPixels(const uint32_t* dst, int32_t n) {
    if (n < 32) return 0;
    return static_cast<int32_t>(((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4);
}

template <class Op>
void Row(uint32_t* d, const uint32_t* s, int32_t n, const Op& op) {
    int32_t i = HeadPixels(d, n);
    if (i > 0) {
        V m = FirstLanes(i);
        MaskedStore(d, m, op(MaskedLoad(s, m), MaskedLoad(d, m)));
    }
    for (; i + 8 <= n; i += 8) Store(d + i, op(Load(s + i), Load(d + i)));
    if (i < n) {
        V m = FirstLanes(n - i);
        MaskedStore(d + i, m, op(MaskedLoad(s + i, m), MaskedLoad(d + i, m)));
    }
}

template <class Op>
void Rows(const PixelRect& r, const Op& op) {
    uint32_t* d = r.dst;
    const uint32_t* s = r.src;
    for (int32_t y = 0; y < r.height; ++y, d += r.dstPitchWords, s += r.srcPitchWords) Row(d, s, r.width, op);
}

// Fills read no source; the same row shape with the destination alone.
template <class Op>
void FillRows(uint32_t* d, int32_t pitchWords, int32_t w, int32_t h, const Op& op) {
    for (int32_t y = 0; y < h; ++y, d += pitchWords) {
        int32_t i = HeadPixels(d, w);
        if (i > 0) {
            V m = FirstLanes(i);
            MaskedStore(d, m, op(MaskedLoad(d, m)));
        }
        for (; i + 8 <= w; i += 8) Store(d + i, op(Load(d + i)));
        if (i < w) {
            V m = FirstLanes(w - i);
            MaskedStore(d + i, m, op(MaskedLoad(d + i, m)));
        }
    }
}

// 16-bit lanes [w, w, w, 0] per pixel: the alpha lane keeps the destination.
inline V ColourWeights(uint32_t a255) {
    return _mm256_set1_epi64x(static_cast<int64_t>(a255 | (a255 << 16) | (uint64_t{a255} << 32)));
}

// Per-pixel weights (alpha * a255) >> 8 for the low and high pixel pairs of
// each 128-bit lane, already spread over the colour lanes of that pair.
struct PixelWeights {
    V alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1,
                                 3, -1, 3, -1, 3, -1, -1, -1, 7, -1, 7, -1, 7, -1, -1, -1);
    V alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1,
                                 11, -1, 11, -1, 11, -1, -1, -1, 15, -1, 15, -1, 15, -1, -1, -1);
    V scale;
    explicit PixelWeights(uint32_t a255) : scale(_mm256_set1_epi16(static_cast<int16_t>(a255))) {}
    V Lo(V s) const { return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(s, alphaLo), scale), 8); }
    V Hi(V s) const { return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_shuffle_epi8(s, alphaHi), scale), 8); }
};

// (s * w + d * (256 - w)) >> 8 on 16-bit lanes; the sum stays below 65281.
inline V Mix16(V s16, V d16, V w) {
    V inv = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, w), _mm256_mullo_epi16(d16, inv)), 8);
}
inline V Lo16(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
inline V Hi16(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }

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
    V w;
    V operator()(V s, V d) const { return _mm256_packus_epi16(Mix16(Lo16(s), Lo16(d), w), Mix16(Hi16(s), Hi16(d), w)); }
};
struct BlendAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const {
        return _mm256_packus_epi16(Mix16(Lo16(s), Lo16(d), weights.Lo(s)), Mix16(Hi16(s), Hi16(d), weights.Hi(s)));
    }
};
inline V Scale16(V s16, V w) { return _mm256_srli_epi16(_mm256_mullo_epi16(s16, w), 8); }
struct ScaledAddConstOp {
    V w;
    V operator()(V s, V d) const {
        return _mm256_adds_epu8(d, _mm256_packus_epi16(Scale16(Lo16(s), w), Scale16(Hi16(s), w)));
    }
};
struct ScaledAddAlphaOp {
    PixelWeights weights;
    V operator()(V s, V d) const {
        return _mm256_adds_epu8(d, _mm256_packus_epi16(Scale16(Lo16(s), weights.Lo(s)), Scale16(Hi16(s), weights.Hi(s))));
    }
};
struct FillOp {
    V colour;
    V operator()(V) const { return colour; }
};
// colour * w is the same for every pixel, so only the destination is multiplied.
struct BlendFillOp {
    V colourTerm, inv;
    V Mix(V d16) const { return _mm256_srli_epi16(_mm256_add_epi16(colourTerm, _mm256_mullo_epi16(d16, inv)), 8); }
    V operator()(V d) const { return _mm256_packus_epi16(Mix(Lo16(d)), Mix(Hi16(d))); }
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
void BlendConst(const PixelRect& r, uint32_t a255) { Rows(r, BlendConstOp{ColourWeights(a255)}); }
void BlendAlpha(const PixelRect& r, uint32_t a255) { Rows(r, BlendAlphaOp{PixelWeights(a255)}); }
void ScaledAddConst(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddConstOp{ColourWeights(a255)}); }
void ScaledAddAlpha(const PixelRect& r, uint32_t a255) { Rows(r, ScaledAddAlphaOp{PixelWeights(a255)}); }
void Fill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color) {
    FillRows(dst, pitchWords, w, h, FillOp{_mm256_set1_epi32(static_cast<int32_t>(color))});
}
void BlendFill(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255) {
    V weights = ColourWeights(a255);
    V colourTerm = _mm256_mullo_epi16(Lo16(_mm256_set1_epi32(static_cast<int32_t>(color))), weights);
    V inv = _mm256_sub_epi16(_mm256_set1_epi16(256), weights);
    FillRows(dst, pitchWords, w, h, BlendFillOp{colourTerm, inv});
}

}  // namespace

const BlitKernels kAvx2Kernels{"avx2",       CopyRows,       Add,  MaskCopy, AlphaTest, BlendConst,
                                BlendAlpha,   ScaledAddConst, ScaledAddAlpha, Fill,      BlendFill};

}  // namespace zyn
