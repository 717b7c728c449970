// A real TrueType font through the baker and back: the fonts the build baked
// from DejaVu Sans at 16 px, checked against FreeType's own metrics and
// coverage, through CacheFont, the image plug-in and DrawText.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "render/render.h"
#include "render/text.h"
#include "tests/fonts/font_test_support.h"

namespace zyn {
namespace {

// Has to equal the size the fonts were baked at; otherwise each metric and coverage comparison
// below is off.
constexpr int kPixelSize = 16;

// FreeType's view of the same font, independent of the baker.
class Reference {
public:
    // Each failure returns early and leaves face_ null, which is what ok() reports; the metrics
    // then stay 0.
    Reference() {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Face(library_, ZYNOR_TEST_TTF, 0, &face_) != 0) return;
        FT_Set_Pixel_Sizes(face_, 0, kPixelSize);
        // FreeType gives these in 64ths of a pixel, and adding 32 before the shift rounds to the
        // nearest whole one: 950 is 14.84 pixels, and (950 + 32) >> 6 gives 15.
        ascender = int((face_->size->metrics.ascender + 32) >> 6);
        // FreeType counts the descender as negative below the baseline. The sign is turned so that
        // ascender plus descender is the cell height: -227 rounds to -4 and is kept as 4.
        descender = -int((face_->size->metrics.descender + 32) >> 6);
        lineStep = int((face_->size->metrics.height + 32) >> 6);
    }
    // The face goes first, because closing the library also destroys the faces that belong to it.
    // Either may be null after a failed constructor.
    ~Reference() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return face_ != nullptr; }

    struct Ink {
        bool defined = false;
        int advance = 0, left = 0, top = 0, width = 0, rows = 0;
        std::vector<uint8_t> coverage;
        // The rows are packed without padding, so width is also the row step. There is no bounds
        // check; callers keep x and y inside the ink.
        uint8_t at(int x, int y) const { return coverage[size_t(y) * width + x]; }
    };

    // Codes 32 to 255 are Latin-1, which has the same numbers in Unicode, so they go to the
    // character map unchanged. Index 0 means the font lacks the character, and the result then
    // stays undefined with zero sizes.
    Ink Glyph(int code) const {
        Ink ink;
        const FT_UInt index = FT_Get_Char_Index(face_, FT_ULong(code));
        if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return ink;
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& b = slot->bitmap;
        ink.defined = true;
        ink.advance = int((slot->advance.x + 32) >> 6);
        ink.left = slot->bitmap_left;
        // Measured upwards from the baseline to the top row of the bitmap, so the row inside a
        // cell is ascender - top.
        ink.top = slot->bitmap_top;
        ink.width = int(b.width);
        ink.rows = int(b.rows);
        EXPECT_EQ(b.pixel_mode, FT_PIXEL_MODE_GRAY);
        // Copied row by row because the bitmap's pitch may exceed its width. The copy is needed as
        // well: the slot belongs to the face, and the next glyph loaded overwrites it.
        for (int y = 0; y < ink.rows; ++y)
            for (int x = 0; x < ink.width; ++x) ink.coverage.push_back(b.buffer[y * b.pitch + x]);
        return ink;
    }

    int ascender = 0, descender = 0, lineStep = 0;

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

class BakedFont : public test::FontCacheTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the body, so the tests can use ref_
        // without asking again.
        ASSERT_TRUE(ref_.ok()) << ZYNOR_TEST_TTF;
        FontCacheTest::SetUp();
    }
    void TearDown() override {
        FontCacheTest::TearDown();
        // Runs after every test here, including those that never load the plug-in, so unloading
        // must cope with nothing being loaded.
        UnloadImageTool();
    }

    Reference ref_;
};

TEST_F(BakedFont, FontFileKeepsTheFontsMetricsAndAdvances) {
    std::string log;
    BitmapFont* font = Cache("fonts/sans16.zft", &log);
    const int height = ref_.ascender + ref_.descender;
    EXPECT_EQ(log, "..caching font 'fonts/sans16.zft' (" + std::to_string(height) + "px)\n");
    EXPECT_EQ(font->height, height);
    EXPECT_EQ(font->lineStep, ref_.lineStep);
    EXPECT_EQ(font->baseline, ref_.ascender);
    ASSERT_NE(font->description, nullptr);
    EXPECT_STREQ(font->description, "DejaVu Sans Book 16px");
    int defined = 0;
    for (int code = 32; code <= 255; ++code) {
        const Reference::Ink ink = ref_.Glyph(code);
        const Glyph& g = font->glyphs[code];
        // The host advances by width + 1: that must be the font's advance.
        EXPECT_EQ(g.advance, ink.defined ? std::max(ink.advance, 1) : 1) << code;
        defined += ink.defined;
    }
    // The range holds 224 codes; without the 33 control codes from 127 to 159 that leaves 191, so
    // 180 allows a few gaps but not an empty font.
    EXPECT_GT(defined, 180);  // Latin-1 minus the control codes
    for (int code = 0; code < 32; ++code) EXPECT_EQ(font->glyphs[code].surface.pixels, nullptr);
}

TEST_F(BakedFont, DrawTextPutsFreeTypesCoverageAtThePenPositions) {
    std::string log;
    BitmapFont* font = Cache("fonts/sans16.zft", &log);
    constexpr int kW = 220, kH = 40, kX = 5, kY = 10;
    // Opaque black, so that the colour left after drawing is the blended glyph alone and a change
    // to the alpha byte would show.
    std::vector<uint32_t> pixels(kW * kH, 0xFF000000u);
    Surface target{};
    target.width = kW;
    target.height = kH;
    target.pixels = pixels.data();
    InitRenderer();
    ASSERT_TRUE(SetRenderTarget(&target));
    ASSERT_TRUE(SetBlendMode(2, 4));
    SetAlpha(1.0f);
    SetTextLayout(0, 0);
    // The escapes are single Latin-1 bytes, not UTF-8, since the font is indexed by byte. The loop
    // below reads them as unsigned char, so 0xF6 becomes 246 and not a negative code.
    const std::string text = "Hello, W\xF6rld 233: \xE9";

    // The expected picture: white at FreeType's coverage, blended as the host
    // blends a glyph pixel with a = 1.0 over black.
    std::vector<int> expected(kW * kH, 0);
    int pen = kX, advances = 0;
    for (unsigned char c : text) {
        const Reference::Ink ink = ref_.Glyph(c);
        for (int y = 0; y < ink.rows; ++y)
            for (int x = 0; x < ink.width; ++x) {
                const int px = pen + ink.left + x, py = kY + ref_.ascender - ink.top + y;
                // Two steps that each round down, like the host's blend: coverage 255 gives (255 *
                // 255) >> 8 = 254, then (255 * 254) >> 8 = 253, so even solid ink never reaches
                // 255.
                const int w = (ink.at(x, y) * 255) >> 8;
                // Ink of neighbouring glyphs may overlap; the stronger value is kept instead of
                // the later one.
                expected[py * kW + px] = std::max(expected[py * kW + px], (255 * w) >> 8);
            }
        pen += ink.advance;
        advances += ink.advance;
    }
    EXPECT_EQ(DrawText(font, kX, kY, "%s", text.c_str()), advances);

    long inkExpected = 0, inkDiff = 0, exact = 0, inked = 0;
    for (int i = 0; i < kW * kH; ++i) {
        const int red = int(pixels[i] >> 16 & 0xFF);
        EXPECT_EQ(pixels[i] >> 24, 0xFFu);  // the target's alpha stays
        inkExpected += expected[i];
        inkDiff += std::abs(red - expected[i]);
        // Pixels black in both pictures are left out. Otherwise the empty background of the
        // 8,800-pixel target would hide a badly drawn glyph in the exact share.
        if (expected[i] || red) {
            ++inked;
            exact += red == expected[i];
        }
    }
    // Also keeps the divisions below from having a zero divisor: any expected ink makes inked
    // positive too.
    ASSERT_GT(inkExpected, 0);
    // Only ink wider than a glyph's advance - 1 may be lost.
    EXPECT_LT(static_cast<double>(inkDiff) / static_cast<double>(inkExpected), 0.02);
    EXPECT_GT(static_cast<double>(exact) / static_cast<double>(inked), 0.97);
}

TEST_F(BakedFont, DescriptorAndMarkerImageThroughThePlugin) {
    // The plug-in is looked for in the working folder.
    const auto saved = std::filesystem::current_path();
    // The working folder is changed just for the load and put back before the assertion, so a
    // failed load can't leave it changed and the relative font path below still resolves.
    std::filesystem::current_path(IMAGE_TOOL_DIR);
    const ImageToolInterface* tool = LoadImageTool();
    std::filesystem::current_path(saved);
    ASSERT_NE(tool, nullptr);

    std::string log;
    BitmapFont* font = Cache("fonts/sans16.fnt", &log);
    const int cellHeight = ref_.ascender + ref_.descender;
    // The marker row below the cells counts in the image height.
    EXPECT_EQ(log, "..caching font 'fonts/sans16.fnt' (" + std::to_string(cellHeight + 1) + "px)\n");
    int compared = 0;
    for (int code = 32; code <= 255; ++code) {
        const Reference::Ink ink = ref_.Glyph(code);
        const Glyph& g = font->glyphs[code];
        ASSERT_EQ(g.advance, ink.defined ? std::max(ink.advance, 1) : 1) << code;
        ASSERT_EQ(g.surface.height, cellHeight + 1);
        const int top = ref_.ascender - ink.top;
        // Ink that sticks out of its cell can't be stored whole, so such glyphs are skipped rather
        // than compared in part; the count at the end ensures that enough remain.
        const bool fits = ink.defined && ink.left >= 0 && ink.left + ink.width <= g.advance &&
                          top >= 0 && top + ink.rows <= cellHeight;
        if (!fits) continue;
        ++compared;
        for (int y = 0; y < g.surface.height; ++y)
            for (int x = 0; x < g.surface.width; ++x) {
                const int ix = x - ink.left, iy = y - top;
                // Outside the ink, alpha must be exactly 0. That covers the extra bottom row as
                // well: a fitting glyph ends above it, so any trace of the marker in a glyph fails
                // here.
                const bool inside = ix >= 0 && ix < ink.width && iy >= 0 && iy < ink.rows;
                const uint32_t alpha = g.surface.pixels[y * g.surface.width + x] >> 24;
                ASSERT_EQ(alpha, inside ? ink.at(ix, iy) : 0u) << code << " at " << x << "," << y;
            }
    }
    EXPECT_GT(compared, 150);
}

}  // namespace
}  // namespace zyn
