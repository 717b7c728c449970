// tests/render/draw_state_test.cpp - colour packing, the drawing-state
// services and the blitter table of both processor assignments.
#include <cmath>
#include <limits>

#include "render/blitters.h"
#include "render_test_support.h"

namespace zyn::test {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(PackColor, TakesTheLowByteOfEachArgument) {
    struct Case {
        int32_t c1, c2, c3, c4;
        uint32_t expected;
    } cases[] = {
        {0x11, 0x22, 0x33, 0x44, 0x44112233u},
        {0, 0, 0, 0, 0u},
        {255, 255, 255, 255, 0xFFFFFFFFu},
        {0x1AB, -1, 0x200, -256, 0x00ABFF00u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackColor(c.c1, c.c2, c.c3, c.c4), c.expected) << std::hex << c.c1 << " " << c.c2;
}

TEST(SetColor, TruncatesWithoutClamping) {
    struct Case {
        float r, g, b, a;
        uint32_t expected;
    } cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00u},  // red 255, green 127
        {0.5f, 0.0f, 0.0f, 1.0f, 0xFF7F0000u},
        {0.0f, 0.0f, 0.0f, 1.0f, 0xFF000000u},
        {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7Fu},
        {0.999f, 0.004f, 0.003f, 0.0f, 0x00FE0100u},  // 254.7, 1.02, 0.77
        {2.0f, 0.0f, 0.0f, 1.0f, 0xFFFE0000u},        // 510: low byte only
        {-0.5f, 0.0f, 0.0f, 1.0f, 0xFF810000u},       // -127 toward zero
        {kNaN, kInf, -kInf, 1.0f, 0xFF000000u},       // no int32 holds them: 0x80000000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetColor(c.r, c.g, c.b, c.a), c.expected) << c.r << " " << c.g << " " << c.b << " " << c.a;
        EXPECT_EQ(GetDrawState().drawColor, c.expected);
    }
}

TEST(SetAlpha, KeepsTheGlobalAlphaWithinZeroToOne) {
    struct Case {
        float in, expected;
    } cases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.25f, 0.25f}, {kNaN, 0.0f}, {-kInf, 0.0f}, {kInf, 1.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SetAlpha(c.in);
        EXPECT_EQ(GetDrawState().globalAlpha, c.expected) << c.in;
    }
}

class DrawStateTest : public testing::Test {
protected:
    void SetUp() override { StartRenderer(frame, VectorPath::scalar); }
    TestSurface frame{16, 8};
};

TEST_F(DrawStateTest, SetRenderTargetRefusesSurfacesThatCannotBeDrawnInto) {
    TestSurface good(4, 4);
    uint32_t word = 0;
    struct Case {
        const char* what;
        int32_t width, height;
        uint32_t* pixels;
    } refused[] = {{"width 0", 0, 4, &word}, {"height 0", 4, 0, &word}, {"negative width", -1, 4, &word},
                   {"no pixels", 4, 4, nullptr}};
    for (const Case& c : refused) {
        ASSERT_TRUE(SetRenderTarget(good.get()));
        Surface bad{};
        bad.width = c.width;
        bad.height = c.height;
        bad.pixels = c.pixels;
        EXPECT_FALSE(SetRenderTarget(&bad)) << c.what;
        EXPECT_EQ(GetDrawState().currentTarget, good.get()) << c.what;
    }
    EXPECT_TRUE(SetRenderTarget(nullptr));
    EXPECT_EQ(GetDrawState().currentTarget, frame.get());
    Surface empty{};
    EXPECT_FALSE(SetRenderTarget(&empty));
    EXPECT_EQ(GetDrawState().currentTarget, frame.get());
}

TEST_F(DrawStateTest, SetBlendModeTakesFilledCellsAndRefusesEmptyOnes) {
    struct Case {
        int32_t mode, variant;
        bool accepted;
    } cases[] = {{0, 0, true},  {0, 1, true},   {1, 0, true},  {1, 1, true},
                 {2, 1, true},  {2, 4, true},   {2, 2, false}, {31, 31, false},
                 {-1, 0, false}, {32, 0, false}, {0, 2, false}, {INT32_MAX, INT32_MAX, false},
                 // A pair outside the table even where mode * 32 + variant
                 // names a filled cell.
                 {0, 32, false}, {1, 36, false}, {-1, 33, false}, {1, -31, false},
                 {0, 68, false}, {-1, 64, false}, {2, -63, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(SetBlendMode(1, 0));
        testing::internal::CaptureStdout();
        const bool result = SetBlendMode(c.mode, c.variant);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.accepted) << c.mode << "," << c.variant;
        const DrawState& s = GetDrawState();
        if (c.accepted) {
            EXPECT_EQ(out, "");
            EXPECT_EQ(s.blendMode, c.mode);
            EXPECT_EQ(s.blendVariant, c.variant);
            EXPECT_EQ(s.blitter, s.blitterTable[c.mode * 32 + c.variant]);
        } else {
            EXPECT_EQ(out, "WARN: Tried to set an invalide blend mode!\n");
            EXPECT_EQ(s.blendMode, 1);
            EXPECT_EQ(s.blendVariant, 0);
            EXPECT_EQ(s.blitter, &BlitCopy);
        }
    }
}

TEST_F(DrawStateTest, SetFrameBufferMakesItTheTarget) {
    TestSurface other(4, 4), next(8, 8);
    ASSERT_TRUE(SetRenderTarget(other.get()));
    SetFrameBuffer(next.get());
    EXPECT_EQ(GetFrameBuffer(), next.get());
    EXPECT_EQ(GetDrawState().currentTarget, next.get());
}

struct Assignment {
    const char* noMmx;  // value of ZYNOR_NO_MMX, or null
    bool hasMmx;
    Blitter add, scaledAdd, blend;
    const char* logTail;
};

TEST(InitRenderer, FillsExactlyTheSixCellsOfTheAssignmentInForce) {
    const Assignment assignments[] = {
        {nullptr, true, BlitAdd, BlitScaledAdd, BlitBlend, "\n"},
        {"0", true, BlitAdd, BlitScaledAdd, BlitBlend, "\n"},
        {"1", false, BlitAlphaTest, BlitAlphaTest, BlitAlphaTest, ", without MMX\n"},
    };
    for (const Assignment& a : assignments) {
        WithEnv("ZYNOR_NO_MMX", a.noMmx, [&] {
            testing::internal::CaptureStdout();
            InitRenderer();
            const std::string out = testing::internal::GetCapturedStdout();
            const DrawState& s = GetDrawState();
            EXPECT_EQ(out, std::string("> blitters: ") + VectorPathName(ChooseVectorPath()) + a.logTail);
            EXPECT_EQ(s.hasMmx, a.hasMmx);
            std::vector<std::pair<int, Blitter>> expected = {{0, BlitBox},       {1, BlitNone},          {32, BlitCopy},
                                                             {33, a.add},        {65, a.scaledAdd},      {68, a.blend}};
            for (int cell = 0; cell < 1024; ++cell) {
                Blitter want = nullptr;
                for (auto& [index, blitter] : expected)
                    if (index == cell) want = blitter;
                EXPECT_EQ(s.blitterTable[cell], want) << "cell " << cell << " ZYNOR_NO_MMX=" << (a.noMmx ? a.noMmx : "");
            }
        });
    }
}

TEST(InitRenderer, TakesTheBestVectorPathUnlessAskedForAnother) {
    const VectorPath best = VectorPathAvailable(VectorPath::avx512) ? VectorPath::avx512
                            : VectorPathAvailable(VectorPath::avx2) ? VectorPath::avx2
                            : VectorPathAvailable(VectorPath::sse2) ? VectorPath::sse2
                                                                    : VectorPath::scalar;
    struct Case {
        const char* asked;
        VectorPath expected;
    } cases[] = {{nullptr, best}, {"scalar", VectorPath::scalar}, {"bogus", best}};
    for (const Case& c : cases) {
        WithEnv("ZYNOR_BLITTERS", c.asked, [&] {
            testing::internal::CaptureStdout();
            InitRenderer();
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(GetDrawState().vectorPath, c.expected) << (c.asked ? c.asked : "(unset)");
            EXPECT_STREQ(ActiveKernels().name, VectorPathName(c.expected));
        });
    }
}

}  // namespace
}  // namespace zyn::test
