// tests/render/kernel_identity_test.cpp - the scalar kernels against the
// formulas written out per channel, and every vector kernel against the
// scalar ones over random surfaces: every alpha, every weight, widths 1..67,
// every alignment of both rectangles, strides that differ.
#include <cmath>
#include <functional>
#include <random>

#include "platform/vector_path.h"
#include "render_test_support.h"

namespace zyn::test {
namespace {

// Pixels with random colours whose alphas run through every value 0..255,
// the thresholds 0, 128, 129 and 255 among them.
std::vector<uint32_t> RandomPixels(size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = (rng() & 0x00FFFFFFu) | uint32_t((i * 37 + seed) & 0xFF) << 24;
    return v;
}

uint32_t Byte(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }
uint32_t Word(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

// The formulas, channel by channel, as the blend modes define them.
uint32_t BlendTruth(uint32_t s, uint32_t d, uint32_t w) {
    auto c = [&](int i) { return (Byte(s, i) * w + Byte(d, i) * (256 - w)) / 256; };
    return Word(c(0), c(1), c(2), Byte(d, 3));
}
uint32_t ScaledAddTruth(uint32_t s, uint32_t d, uint32_t w) {
    auto c = [&](int i) { return std::min(255u, Byte(d, i) + Byte(s, i) * w / 256); };
    return Word(c(0), c(1), c(2), Byte(d, 3));
}
uint32_t AddTruth(uint32_t s, uint32_t d) {
    auto c = [&](int i) { return std::min(255u, Byte(s, i) + Byte(d, i)); };
    return Word(c(0), c(1), c(2), c(3));
}
uint32_t Weight(uint32_t s, uint32_t a255) { return Byte(s, 3) * a255 / 256; }

TEST(ScalarKernels, MatchTheFormulasForEveryAlphaAndWeight) {
    const BlitKernels& k = ScalarKernels();
    const std::vector<uint32_t> src = RandomPixels(512, 1), dst0 = RandomPixels(512, 2);
    const PixelRect base{nullptr, src.data(), 512, 512, 512, 1};
    for (uint32_t a255 = 0; a255 < 256; ++a255) {
        struct Op {
            const char* name;
            std::function<void(const PixelRect&)> run;
            std::function<uint32_t(uint32_t, uint32_t)> truth;
        } ops[] = {
            {"blendConst", [&](const PixelRect& r) { k.blendConst(r, a255); },
             [&](uint32_t s, uint32_t d) { return BlendTruth(s, d, a255); }},
            {"blendAlpha", [&](const PixelRect& r) { k.blendAlpha(r, a255); },
             [&](uint32_t s, uint32_t d) { return BlendTruth(s, d, Weight(s, a255)); }},
            {"scaledAddConst", [&](const PixelRect& r) { k.scaledAddConst(r, a255); },
             [&](uint32_t s, uint32_t d) { return ScaledAddTruth(s, d, a255); }},
            {"scaledAddAlpha", [&](const PixelRect& r) { k.scaledAddAlpha(r, a255); },
             [&](uint32_t s, uint32_t d) { return ScaledAddTruth(s, d, Weight(s, a255)); }},
            {"blendFill", [&](const PixelRect& r) { k.blendFill(r.dst, 512, 512, 1, src[a255], a255); },
             [&](uint32_t, uint32_t d) { return BlendTruth(src[a255], d, a255); }},
        };
        for (const Op& op : ops) {
            std::vector<uint32_t> dst = dst0;
            PixelRect r = base;
            r.dst = dst.data();
            op.run(r);
            for (size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], op.truth(src[i], dst0[i])) << op.name << " a255=" << a255 << " pixel " << i;
        }
    }
    struct Plain {
        const char* name;
        void (*run)(const PixelRect&);
        std::function<uint32_t(uint32_t, uint32_t)> truth;
    } plain[] = {
        {"copy", k.copy, [](uint32_t s, uint32_t) { return s; }},
        {"add", k.add, AddTruth},
        {"maskCopy", k.maskCopy, [](uint32_t s, uint32_t d) { return Byte(s, 3) != 0 ? s : d; }},
        {"alphaTest", k.alphaTest, [](uint32_t s, uint32_t d) { return Byte(s, 3) > 128 ? s : d; }},
    };
    for (const Plain& op : plain) {
        std::vector<uint32_t> dst = dst0;
        PixelRect r = base;
        r.dst = dst.data();
        op.run(r);
        for (size_t i = 0; i < dst.size(); ++i) ASSERT_EQ(dst[i], op.truth(src[i], dst0[i])) << op.name << " pixel " << i;
    }
}

// One kernel call in a form both tables can run.
struct KernelOp {
    const char* name;
    std::function<void(const BlitKernels&, const PixelRect&, uint32_t a255, uint32_t colour)> run;
    bool weighted;
};

const KernelOp kOps[] = {
    {"copy", [](const BlitKernels& k, const PixelRect& r, uint32_t, uint32_t) { k.copy(r); }, false},
    {"add", [](const BlitKernels& k, const PixelRect& r, uint32_t, uint32_t) { k.add(r); }, false},
    {"maskCopy", [](const BlitKernels& k, const PixelRect& r, uint32_t, uint32_t) { k.maskCopy(r); }, false},
    {"alphaTest", [](const BlitKernels& k, const PixelRect& r, uint32_t, uint32_t) { k.alphaTest(r); }, false},
    {"blendConst", [](const BlitKernels& k, const PixelRect& r, uint32_t a, uint32_t) { k.blendConst(r, a); }, true},
    {"blendAlpha", [](const BlitKernels& k, const PixelRect& r, uint32_t a, uint32_t) { k.blendAlpha(r, a); }, true},
    {"scaledAddConst", [](const BlitKernels& k, const PixelRect& r, uint32_t a, uint32_t) { k.scaledAddConst(r, a); }, true},
    {"scaledAddAlpha", [](const BlitKernels& k, const PixelRect& r, uint32_t a, uint32_t) { k.scaledAddAlpha(r, a); }, true},
    {"fill", [](const BlitKernels& k, const PixelRect& r, uint32_t, uint32_t c) { k.fill(r.dst, r.dstPitchWords, r.width, r.height, c); }, false},
    {"blendFill", [](const BlitKernels& k, const PixelRect& r, uint32_t a, uint32_t c) { k.blendFill(r.dst, r.dstPitchWords, r.width, r.height, c, a); }, true},
};

class VectorIdentityTest : public testing::TestWithParam<VectorPath> {
protected:
    static constexpr int32_t kSrcPitch = 83, kDstPitch = 97, kRows = 3;

    // Runs op on a width x 3 rectangle at the given word offsets in both
    // stores, through the path's table and through the scalar one; the whole
    // destination store (outside the rectangle too) must come out the same.
    void Compare(const KernelOp& op, int32_t width, int32_t srcOffset, int32_t dstOffset, uint32_t a255) {
        const std::vector<uint32_t> src = RandomPixels(kSrcPitch * kRows + 16, uint32_t(width * 131 + srcOffset));
        const std::vector<uint32_t> dst0 = RandomPixels(kDstPitch * kRows + 16, uint32_t(width * 7 + dstOffset + 3));
        std::vector<uint32_t> want = dst0, got = dst0;
        const uint32_t colour = src[size_t(a255 + width) % src.size()];
        PixelRect r{nullptr, src.data() + srcOffset, kDstPitch, kSrcPitch, width, kRows};
        r.dst = want.data() + dstOffset;
        op.run(ScalarKernels(), r, a255, colour);
        r.dst = got.data() + dstOffset;
        op.run(KernelsFor(GetParam()), r, a255, colour);
        ASSERT_EQ(got, want) << op.name << " width " << width << " offsets " << srcOffset << "/" << dstOffset
                             << " a255 " << a255;
    }
};

TEST_P(VectorIdentityTest, EveryWidthAtEveryAlignment) {
    for (const KernelOp& op : kOps)
        for (int32_t width = 1; width <= 67; ++width)
            for (int32_t so = 0; so < 8; ++so)
                for (int32_t d = 0; d < 8; ++d) Compare(op, width, so, d, op.weighted ? uint32_t(width * 29 + so + d) & 0xFF : 0);
}

TEST_P(VectorIdentityTest, EveryWeight) {
    for (const KernelOp& op : kOps) {
        if (!op.weighted) continue;
        for (uint32_t a255 = 0; a255 < 256; ++a255)
            for (int32_t width : {1, 3, 7, 8, 9, 15, 16, 17, 31, 33, 40, 64, 67})
                Compare(op, width, int32_t(a255 % 8), int32_t((a255 / 8) % 8), a255);
    }
}

TEST_P(VectorIdentityTest, LongRowsOfEveryAlpha) {
    // Rows long enough for the loops that fetch ahead, within the row and
    // into the next one, and gapless rows that make one long run; every
    // alpha in the source.
    struct Shape {
        int32_t pitch, width, rows;
    };
    for (const Shape& shape : {Shape{1031, 1027, 2}, Shape{523, 523, 5}, Shape{1057, 1057, 1}})
        for (const KernelOp& op : kOps)
            for (uint32_t a255 : {0u, 1u, 127u, 128u, 191u, 254u, 255u}) {
                const size_t words = size_t(shape.pitch) * size_t(shape.rows) + 8;
                std::vector<uint32_t> src = RandomPixels(words, a255), dst0 = RandomPixels(words, a255 + 1);
                std::vector<uint32_t> want = dst0, got = dst0;
                PixelRect r{nullptr, src.data() + 1, shape.pitch, shape.pitch, shape.width, shape.rows};
                r.dst = want.data() + 3;
                op.run(ScalarKernels(), r, a255, 0x80FF7F01u);
                r.dst = got.data() + 3;
                op.run(KernelsFor(GetParam()), r, a255, 0x80FF7F01u);
                ASSERT_EQ(got, want) << op.name << " a255 " << a255 << " width " << shape.width;
            }
}

// A build for x86, 64-bit or 32-bit, carries every path the processor offers,
// so that the identity tests below run them all.
TEST(VectorPaths, EveryPathTheProcessorOffersIsBuiltIn) {
#if defined(__i386__) || defined(__x86_64__)
    EXPECT_EQ(VectorPathAvailable(VectorPath::sse2), plat::CpuHas(plat::CpuFeature::sse2));
    EXPECT_EQ(VectorPathAvailable(VectorPath::avx2), plat::CpuHas(plat::CpuFeature::avx2));
    EXPECT_EQ(VectorPathAvailable(VectorPath::avx512), plat::CpuHas(plat::CpuFeature::avx512));
#else
    GTEST_SKIP() << "no x86 vector paths on this processor";
#endif
}

std::vector<VectorPath> VectorPaths() {
    std::vector<VectorPath> paths;
    for (VectorPath p : AvailablePaths())
        if (p != VectorPath::scalar) paths.push_back(p);
    return paths;
}

INSTANTIATE_TEST_SUITE_P(Paths, VectorIdentityTest, testing::ValuesIn(VectorPaths()), PathName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VectorIdentityTest);

// Whole draws through the services: each vector path against the scalar one,
// for every mode, both flags, random positions and regions, and at every
// global alpha on each side of a step of A.
class DrawIdentityTest : public testing::TestWithParam<VectorPath> {};

// Smallest float a with trunc(a * 255) >= step.
float FirstAlphaOfStep(uint32_t step) {
    float a = float(step) / 255.0f;
    while (std::trunc(double(a) * 255.0) >= step) a = std::nextafter(a, 0.0f);
    while (std::trunc(double(a) * 255.0) < step) a = std::nextafter(a, 2.0f);
    return a;
}

TEST_P(DrawIdentityTest, EveryGlobalAlphaStepGivesItsWeight) {
    TestSurface frame(8, 1, 0xFF000000u);
    StartRenderer(frame, GetParam());
    TestSurface white(8, 1, 0xFFFFFFFFu);
    ASSERT_TRUE(SetBlendMode(2, 4));
    for (uint32_t step = 1; step < 256; ++step) {
        const float first = FirstAlphaOfStep(step);
        for (float a : {std::nextafter(first, 0.0f), first}) {
            const uint32_t A = uint32_t(std::trunc(double(a) * 255.0));
            std::fill(frame->pixels, frame->pixels + 8, 0xFF000000u);
            SetAlpha(a);
            DrawBitmap(white.get(), 0, 0);
            const uint32_t c = A == 255 ? 255 : (255 * A) / 256;  // a = 1 copies
            for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(frame.At(x, 0), Word(c, c, c, 255)) << "a=" << a << " A=" << A;
        }
    }
}

TEST_P(DrawIdentityTest, RandomDrawsMatchTheScalarPath) {
    std::mt19937 rng(42);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    const float alphas[] = {0.0f, 0.001f, 0.25f, 0.5f, 0.75f, 0.999f, 1.0f};
    const std::pair<int32_t, int32_t> modes[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {2, 4}};
    for (bool mmx : {true, false})
        for (int round = 0; round < 300; ++round) {
            const int32_t sw = pick(1, 70), sh = pick(1, 9), tw = pick(1, 90), th = pick(1, 12);
            TestSurface src(sw, sh);
            const std::vector<uint32_t> pixels = RandomPixels(size_t(sw) * sh, uint32_t(round));
            std::copy(pixels.begin(), pixels.end(), src->pixels);
            src->hasAlpha = uint8_t(pick(0, 1));
            src->alphaIsMask = uint8_t(pick(0, 1));
            const std::vector<uint32_t> before = RandomPixels(size_t(tw) * th, uint32_t(round + 1000));
            const auto [mode, variant] = modes[pick(0, 5)];
            const float a = alphas[pick(0, 6)];
            const int32_t x = pick(-sw, tw), y = pick(-sh, th);
            const int32_t sx = pick(0, sw - 1), sy = pick(0, sh - 1), ex = pick(sx, sw), ey = pick(sy, sh);
            const bool region = pick(0, 1) == 1;
            const int32_t fx = pick(-5, tw), fy = pick(-5, th), fw = pick(0, tw + 5), fh = pick(0, th + 5);
            const uint32_t colour = pixels[0];

            std::vector<uint32_t> results[2];
            for (int pass = 0; pass < 2; ++pass) {
                TestSurface target(tw, th);
                std::copy(before.begin(), before.end(), target->pixels);
                WithEnv("ZYNOR_NO_MMX", mmx ? nullptr : "1", [&] {
                    StartRenderer(target, pass == 0 ? VectorPath::scalar : GetParam());
                });
                ASSERT_TRUE(SetBlendMode(mode, variant));
                SetAlpha(a);
                SetColorWord(colour);
                if (region)
                    DrawBitmapRegion(src.get(), x, y, sx, sy, ex, ey);
                else
                    DrawBitmap(src.get(), x, y);
                FillRect(fx, fy, fw, fh);
                results[pass] = target.Pixels();
                ASSERT_TRUE(target.GuardsIntact());
            }
            ASSERT_EQ(results[1], results[0]) << "round " << round << " mode " << mode << "," << variant << " a=" << a
                                              << " mmx " << mmx;
        }
}

INSTANTIATE_TEST_SUITE_P(Paths, DrawIdentityTest, testing::ValuesIn(AvailablePaths()), PathName);

}  // namespace
}  // namespace zyn::test
