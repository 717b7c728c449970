// bench/render_ops.cpp - the benchmarks' pixels and our operations on them.
#include "render_ops.h"

#include <immintrin.h>

#include <algorithm>
#include <random>

#include "render/blitters.h"
#include "platform/vector_path.h"
#include "render/render.h"

namespace zyn::bench {

namespace {

// The result only points into pixels and owns nothing: resizing the vector afterwards would leave
// the surface with a stale address.
Surface Wrap(std::vector<uint32_t>& pixels, int32_t w, int32_t h, uint8_t hasAlpha, uint8_t mask) {
    Surface s{};
    s.width = w;
    s.height = h;
    s.pixels = pixels.data();
    s.hasAlpha = hasAlpha;
    s.alphaIsMask = mask;
    return s;
}

}  // namespace

// Copies into the existing buffer instead of replacing the vector, so surfaces and library images
// that point at targetPixels see the restored pixels.
void FramePixels::ResetTarget() { std::copy(targetStart.begin(), targetStart.end(), targetPixels.begin()); }

void MakeFramePixels(FramePixels& f, int32_t w, int32_t h) {
    f.width = w;
    f.height = h;
    const size_t n = size_t(w) * size_t(h);
    // The seed depends on the size alone, so a frame size gets the same pixels in each run: 640 x
    // 480 gives 640 * 31 + 480 = 20320.
    std::mt19937 rng(uint32_t(w * 31 + h));
    f.alphaPixels.resize(n);
    f.opaquePixels.resize(n);
    f.maskPixels.resize(n);
    f.targetStart.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(rng());
        f.alphaPixels[i] = v;
        f.opaquePixels[i] = v | 0xFF000000u;
        // Bit 24, the lowest bit of the random alpha, decides between the two mask values:
        // 0x81123456 becomes 0xFF123456 and 0x80123456 becomes 0x00123456.
        f.maskPixels[i] = (v & 0x00FFFFFFu) | ((v >> 24) & 1 ? 0xFF000000u : 0u);
        f.targetStart[i] = static_cast<uint32_t>(rng()) | 0xFF000000u;
    }
    // This assignment gives targetPixels its buffer, so it has to come before the Wrap calls that
    // take the address.
    f.targetPixels = f.targetStart;
    f.alpha = Wrap(f.alphaPixels, w, h, 1, 0);
    f.opaque = Wrap(f.opaquePixels, w, h, 0, 0);
    f.mask = Wrap(f.maskPixels, w, h, 1, 1);
    f.target = Wrap(f.targetPixels, w, h, 0, 0);
}

void MakeSpritePlaces(SpritePlaces& s) {
    std::mt19937 rng(7);
    s.spritePixels.resize(SpritePlaces::kSide * SpritePlaces::kSide);
    for (uint32_t& p : s.spritePixels) p = static_cast<uint32_t>(rng());
    s.sprite = Wrap(s.spritePixels, SpritePlaces::kSide, SpritePlaces::kSide, 1, 0);
    for (int i = 0; i < SpritePlaces::kDraws; ++i) {
        // The remainder is taken by hand because the standard fixes mt19937's output but not that
        // of its distributions. x runs from 0 to 608, and 608 + 32 = 640 still fits; y runs from 0
        // to 448. Separate statements keep x drawn before y.
        const int32_t x = int32_t(rng() % (640 - SpritePlaces::kSide + 1));
        const int32_t y = int32_t(rng() % (480 - SpritePlaces::kSide + 1));
        s.places.emplace_back(x, y);
    }
}

// The order matters: kSpriteOp in the header refers to entry 2, so a row inserted above
// blend_alpha would change what the sprite benchmark draws.
const OurOp kOurOps[9] = {
    {"copy", 1, 0, 1.0f, OurOp::opaque},
    {"fill", 1, 0, 1.0f, OurOp::fill},
    {"blend_alpha", 2, 4, 1.0f, OurOp::alphaSource},  // per-pixel weights
    {"blend_opaque", 2, 4, 0.5f, OurOp::opaque},      // constant weight 127
    {"blended_fill", 2, 4, 0.5f, OurOp::fill},
    {"add", 1, 1, 1.0f, OurOp::alphaSource},
    {"scaled_add", 2, 1, 0.75f, OurOp::alphaSource},  // per-pixel weights
    {"alpha_test", 2, 4, 0.5f, OurOp::alphaTest},     // the cell without MMX
    {"mask_blend", 2, 4, 1.0f, OurOp::mask},
};

// Sets drawing state that outlives the call. DrawOurs and DrawSprites rely on it, so this must run
// first, with the same op that is then drawn.
void StartOurs(Surface& target, const OurOp& op, VectorPath path) {
    UseVectorPath(path);
    SetFrameBuffer(&target);
    SetBlendMode(op.mode, op.variant);
    SetAlpha(op.alpha);
    // The small addition keeps float error from losing a step: 0x33 / 255 + 0.001 times 255 is
    // about 51.26, which gives 0x33 whether cut off or rounded. The four values together are
    // kFillColour.
    SetColor(0x33 / 255.0f + 0.001f, 0x66 / 255.0f + 0.001f, 0x99 / 255.0f + 0.001f, 1.0f);
}

void DrawOurs(FramePixels& f, const OurOp& op, int32_t w, int32_t h) {
    // A fill also ends up with the opaque surface here, but its branch below does not use src.
    Surface* src = op.source == OurOp::alphaSource || op.source == OurOp::alphaTest ? &f.alpha
                   : op.source == OurOp::mask                                ? &f.mask
                                                                             : &f.opaque;
    const Rect area{0, 0, w, h};
    if (op.source == OurOp::fill)
        FillRect(0, 0, w, h);
    else if (op.source == OurOp::alphaTest)
        BlitAlphaTest(*src, area, f.target, area);
    else
        DrawBitmapRegion(src, 0, 0, 0, 0, w, h);
}

// Draws in list order, and places may overlap, so later sprites blend over the results of earlier
// ones.
void DrawSprites(SpritePlaces& s) {
    for (const auto& [x, y] : s.places) DrawBitmap(&s.sprite, x, y);
}

namespace {

// The target attribute allows AVX2 in this one function whatever the file is built for, so it may
// run only after the processor check in StoreLoop.
__attribute__((target("avx2"))) void StoreLoopAvx2(uint32_t* p, size_t n, uint32_t v) {
    const __m256i x = _mm256_set1_epi32(int(v));
    size_t i = 0;
    // Unaligned stores let p start at any pixel. With n = 21 this loop writes 16 pixels and the
    // next one the last 5.
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), x);
    for (; i < n; ++i) p[i] = v;
}
__attribute__((target("sse2"))) void StoreLoopSse2(uint32_t* p, size_t n, uint32_t v) {
    const __m128i x = _mm_set1_epi32(int(v));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    for (; i < n; ++i) p[i] = v;
}
// The OR makes each stored value depend on both loads, so neither read can be left out. It changes
// the target once; repeated passes with the same source store the same values again.
__attribute__((target("avx2"))) void ReadTwoWriteOneAvx2(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(a, b));
    }
    for (; i < n; ++i) d[i] |= s[i];
}
__attribute__((target("sse2"))) void ReadTwoWriteOneSse2(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(a, b));
    }
    for (; i < n; ++i) d[i] |= s[i];
}

}  // namespace

void StoreLoop(uint32_t* p, size_t n, uint32_t v) {
    // The processor is asked on the first call only; later calls go straight through the stored
    // pointer.
    static const auto loop = plat::CpuHas(plat::CpuFeature::avx2) ? StoreLoopAvx2 : StoreLoopSse2;
    loop(p, n, v);
}

void ReadTwoWriteOne(uint32_t* d, const uint32_t* s, size_t n) {
    static const auto loop = plat::CpuHas(plat::CpuFeature::avx2) ? ReadTwoWriteOneAvx2 : ReadTwoWriteOneSse2;
    loop(d, s, n);
}

}  // namespace zyn::bench
