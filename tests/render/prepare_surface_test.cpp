// tests/render/prepare_surface_test.cpp - decoded bytes R G B A to pixel
// words, the alpha-mask flag, and surfaces without pixels.
#include <cstring>

#include "render_test_support.h"

namespace zyn::test {
namespace {

Surface SurfaceFromBytes(std::vector<uint8_t>& bytes, int32_t width, int32_t height) {
    Surface s{};
    s.width = width;
    s.height = height;
    s.pixels = reinterpret_cast<uint32_t*>(bytes.data());
    s.hwSurface = 0x1234;
    return s;
}

TEST(PrepareSurface, SwapsFirstAndThirdBytesIntoPixelWords) {
    std::vector<uint8_t> bytes = {0x10, 0x20, 0x30, 0xFF, 0xAA, 0xBB, 0xCC, 0x00, 0x01, 0x02, 0x03, 0x80};
    Surface s = SurfaceFromBytes(bytes, 3, 1);
    EXPECT_TRUE(PrepareSurface(&s));
    EXPECT_EQ(s.pixels[0], 0xFF102030u);
    EXPECT_EQ(s.pixels[1], 0x00AABBCCu);
    EXPECT_EQ(s.pixels[2], 0x80010203u);
    EXPECT_EQ(s.hwSurface, 0u);
}

TEST(PrepareSurface, SetsAlphaIsMaskOnlyWhenEveryAlphaIsZeroOr255) {
    struct Case {
        std::vector<uint8_t> alphas;
        int32_t width, height;
        uint8_t before, expected;
    } cases[] = {
        {{0, 255, 255, 0}, 2, 2, 0, 1},
        {{255, 255, 128, 255}, 2, 2, 1, 0},
        {{0, 1}, 2, 1, 1, 0},
        {{254}, 1, 1, 1, 0},
        {{}, 0, 5, 0, 1},  // no pixels in its rows
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(c.alphas.size() * 4 + 4, 0x55);
        for (size_t i = 0; i < c.alphas.size(); ++i) bytes[i * 4 + 3] = c.alphas[i];
        Surface s = SurfaceFromBytes(bytes, c.width, c.height);
        s.alphaIsMask = c.before;
        PrepareSurface(&s);
        EXPECT_EQ(s.alphaIsMask, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(bytes[c.alphas.size() * 4], 0x55) << "wrote past the store";
    }
}

TEST(PrepareSurface, WithoutPixelsLogsAndKeepsTheMaskFlag) {
    for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
        Surface s{};
        s.width = 4;
        s.height = 4;
        s.alphaIsMask = before;
        s.hwSurface = 99;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(PrepareSurface(&s));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "(no pixels for surface) ");
        EXPECT_EQ(s.alphaIsMask, before);
        EXPECT_EQ(s.hwSurface, 0u);
    }
}

}  // namespace
}  // namespace zyn::test
