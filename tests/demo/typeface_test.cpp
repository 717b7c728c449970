// The demo's own typeface: every shape parses and rasterises inside its cell
// at the sizes a game might bake, every printable code has ink of its own,
// and letters stand on one baseline.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "games/demo/stroke_font.h"

namespace zyn::demo {
namespace {

::testing::AssertionResult Rasterize(int pixelSize, float penWidth, int leftPad, baker::RasterFont* font) {
    std::vector<GlyphShape> shapes;
    std::string error;
    if (DemoGlyphShapes(&shapes, &error) && RasterizeStrokeFont(shapes, {pixelSize, penWidth, leftPad}, font, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << pixelSize << " px: " << error;
}

std::vector<int> PrintableCodes() {
    std::vector<int> codes;
    for (int c = 33; c <= 126; ++c) codes.push_back(c);
    for (int c = 0xC0; c <= 0xFF; ++c) codes.push_back(c);
    return codes;
}

int InkRows(const baker::RasterGlyph& g, int row) {
    int sum = 0;
    for (int x = 0; x < g.width; ++x) sum += g.coverage[static_cast<size_t>(row) * g.width + x];
    return sum;
}

TEST(DemoTypeface, EveryCodeHasInkOfItsOwnAtEverySize) {
    // The demo's two sizes, and the smallest and a large one.
    const struct {
        int pixelSize;
        float penWidth;
        int leftPad;
    } sizes[] = {{16, 1.5f, 1}, {11, 1.15f, 0}, {8, 1.0f, 0}, {40, 3.0f, 2}};
    for (const auto& size : sizes) {
        baker::RasterFont font;
        ASSERT_TRUE(Rasterize(size.pixelSize, size.penWidth, size.leftPad, &font));
        std::map<std::vector<uint8_t>, int> seen;
        for (int code : PrintableCodes()) {
            const baker::RasterGlyph& g = font.glyphs[static_cast<size_t>(code)];
            ASSERT_TRUE(g.defined) << code;
            uint32_t ink = 0;
            for (uint8_t a : g.coverage) ink += a;
            EXPECT_GT(ink, 0u) << size.pixelSize << " px, code " << code;
            // The host steps a font-file glyph by its width and one pixel.
            EXPECT_EQ(g.advance, g.width + 1) << code;
            // A copied shape, or an accent that fell off its letter, looks like another code.
            if (size.pixelSize >= 16) {
                const auto [it, fresh] = seen.emplace(g.coverage, code);
                EXPECT_TRUE(fresh) << size.pixelSize << " px: code " << code << " looks like code " << it->second;
            }
        }
        EXPECT_TRUE(font.glyphs[' '].defined);
        EXPECT_GT(font.glyphs[' '].advance, 1);
        EXPECT_TRUE(font.glyphs[' '].coverage.empty());
    }
}

TEST(DemoTypeface, LettersStandOnTheBaseline) {
    for (int pixelSize : {11, 16, 23}) {
        baker::RasterFont font;
        ASSERT_TRUE(Rasterize(pixelSize, 1.3f, 1, &font));
        const int baselineRow = font.ascender - 1;
        for (const char c : std::string("ABCDEFGHIKLMNOPRSTUVWXYZabcdefhiklmnorstuvwxz0123456789")) {
            const baker::RasterGlyph& g = font.glyphs[static_cast<unsigned char>(c)];
            EXPECT_GT(InkRows(g, baselineRow), 0) << pixelSize << " px '" << c << "'";
            EXPECT_EQ(InkRows(g, baselineRow + 1), 0) << pixelSize << " px '" << c << "' reaches below the baseline";
        }
        for (const char c : std::string("gjpqy")) {
            const baker::RasterGlyph& g = font.glyphs[static_cast<unsigned char>(c)];
            EXPECT_GT(InkRows(g, baselineRow + 2), 0) << pixelSize << " px '" << c << "' has no descender";
        }
    }
}

TEST(DemoTypeface, BadPathsAndStylesAreRefused) {
    Path path;
    for (const char* bad : {"L 1 1", "M 1", "Q 1 2", "A 1 2 3 4 5", "M 1 x"}) EXPECT_FALSE(ParsePath(bad, &path)) << bad;
    ASSERT_TRUE(ParsePath("M 0 0 L 1 1 O 2 2 1 1", &path));
    EXPECT_EQ(path.size(), 2u);

    // A stroke above every accent leaves the cell: refused, not clipped.
    std::string error;
    baker::RasterFont font;
    std::vector<GlyphShape> tall(1);
    tall[0].code = 'T';
    ASSERT_TRUE(ParsePath("M 1 0 L 1 20", &tall[0].path));
    EXPECT_FALSE(RasterizeStrokeFont(tall, {16, 1.5f, 1}, &font, &error));
    EXPECT_NE(error.find("code 84"), std::string::npos) << error;
    EXPECT_FALSE(RasterizeStrokeFont({}, {2, 1.0f, 1}, &font, &error));
    EXPECT_FALSE(RasterizeStrokeFont({}, {16, 0.0f, 1}, &font, &error));
}

}  // namespace
}  // namespace zyn::demo
