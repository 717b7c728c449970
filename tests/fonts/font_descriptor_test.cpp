// Font descriptors: the marker scan of the image's bottom row, the lines of
// the descriptor, and what happens to the image and the glyphs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/storage.h"
#include "render/render.h"
#include "tests/fonts/fake_image_tool.h"
#include "tests/fonts/font_test_support.h"

namespace zyn {
namespace {

using test::FakeImage;
using test::FakeImageTool;
using test::OwnedFont;
using test::ScratchDir;

// Pixel (x, y) has bytes R = x, G = y, B = 7, A = 200; markers in the bottom
// row are (255, 255, 255, 255).
FakeImage MarkedImage(int32_t width, int32_t height, const std::vector<int>& markers) {
    // Everything is computed in size_t because width and height are signed 32-bit values. The
    // markers must be columns within the width, since they index the bottom row unchecked.
    FakeImage image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 7;
            p[3] = 200;
        }
    // All four bytes become 255, so a marker column also loses its x and y values; a cut that
    // wrongly included one would fail the pixel comparison.
    for (int m : markers) std::memset(&image.rgba[(size_t(height - 1) * width + m) * 4], 255, 4);
    return image;
}

// The prepared word of image pixel (x, y) above: 0xAARRGGBB.
uint32_t PreparedPixel(int x, int y) { return 200u << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 7u; }

class FontDescriptor : public ::testing::Test {
protected:
    // PrepareSurface turns the decoder's R, G, B, A bytes into the 0xAARRGGBB words that
    // PreparedPixel computes. The hook is global, so it is installed again for each test.
    void SetUp() override { InstallCacheHooks(&PrepareSurface, nullptr); }

    // Writes the text as font.txt in the test's folder, replacing the one from an earlier call,
    // and reads it through the fake tool. The font's own name plays no part in finding the file.
    bool Read(BitmapFont* font, const std::string& text) {
        const std::string path = dir_.Write("font.txt", text);
        return ReadFontDescriptorWith(tool_.table(), font, path.c_str());
    }

    ScratchDir dir_;
    FakeImageTool tool_;
};

// Columns [left, left + width) of every row, as the glyph must hold them.
void ExpectCut(const Glyph& glyph, int left, int width, int height) {
    // The sizes and the store are asserted before the pixels are indexed. A failed assertion
    // returns from this helper only; the calling test goes on.
    ASSERT_EQ(glyph.surface.width, width);
    ASSERT_EQ(glyph.surface.height, height);
    EXPECT_EQ(glyph.advance, width);
    EXPECT_EQ(glyph.xOffset, 0);
    EXPECT_EQ(glyph.yOffset, 0);
    EXPECT_EQ(glyph.surface.hasAlpha, 1);
    ASSERT_NE(glyph.surface.pixels, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(glyph.surface.pixels[y * width + x], PreparedPixel(left + x, y)) << x << "," << y;
}

// Offsets are not looked at; an untouched glyph and one that was never cut look the same here.
bool IsEmpty(const Glyph& glyph) {
    return !glyph.surface.pixels && glyph.surface.width == 0 && glyph.surface.height == 0 &&
           glyph.advance == 0;
}

TEST_F(FontDescriptor, MarkersAt0_6_10CutTwoGlyphsAndStop) {
    // The marker at 11 lies beyond the last code and must not start glyph 34.
    tool_.Add("glyphs.png", MarkedImage(14, 4, {0, 6, 10, 11}));
    // A glyph spans the columns between two neighbouring markers, both excluded. Markers 0 and 6
    // give columns 1 to 5, width 6 - 0 - 1 = 5, and markers 6 and 10 give columns 7 to 9, width 3.
    OwnedFont owned("font.txt");
    ASSERT_TRUE(Read(&owned.font, "glyphs.png\r\n32\r\n33\r\n"));
    ExpectCut(owned.font.glyphs[32], 1, 5, 4);
    ExpectCut(owned.font.glyphs[33], 7, 3, 4);
    for (int code = 0; code < 256; ++code)
        if (code != 32 && code != 33) { EXPECT_TRUE(IsEmpty(owned.font.glyphs[code])) << code; }
    EXPECT_EQ(owned.font.height, 4);
    EXPECT_EQ(owned.font.lineStep, 4);
    EXPECT_EQ(owned.font.baseline, 2);
    EXPECT_EQ(owned.font.description, nullptr);
    // A descriptor has no character map of its own, so each character maps to the glyph of the
    // same code.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(owned.font.charMap[i], i);
    EXPECT_EQ(tool_.outstanding(), 0);  // the image went back
}

// Glyphs copy the picture: they count against the cache's pixel budget, and
// give their bytes back when the font is cleared.
TEST_F(FontDescriptor, GlyphsCountAgainstThePixelBudget) {
    ResetPixelBytesHeld();
    SetPixelBudgetBytes(100);  // glyph 32 takes 5 x 4 x 4 = 80 bytes, glyph 33 48
    tool_.Add("glyphs.png", MarkedImage(14, 4, {0, 6, 10, 11}));
    {
        OwnedFont owned("font.txt");
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Read(&owned.font, "glyphs.png\n32\n33\n"));
        // Glyph 33 would bring the total to 80 + 48 = 128, over 100. Its cut is refused and
        // logged, yet the read succeeds and glyph 32 stays.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "(no pixels for surface) (something failed) ");
        ExpectCut(owned.font.glyphs[32], 1, 5, 4);
        EXPECT_EQ(owned.font.glyphs[33].surface.pixels, nullptr);
        EXPECT_EQ(PixelBytesHeld(), 80u);
    }
    // Leaving the block destroyed the font record, which returned the 80 bytes.
    EXPECT_EQ(PixelBytesHeld(), 0u);
    // The budget outlives the test, so the default is put back for the tests that follow.
    SetPixelBudgetBytes(kDefaultPixelBudgetBytes);
}

TEST_F(FontDescriptor, SingleMarkerDefinesNoGlyphAndSucceeds) {
    // A glyph needs a marker on each side. With column 3 alone nothing is closed, but the height
    // and line step still come from the 6 image rows.
    tool_.Add("one.png", MarkedImage(9, 6, {3}));
    OwnedFont owned("font.txt");
    ASSERT_TRUE(Read(&owned.font, "one.png\r\n65\r\n90\r\n"));
    for (const Glyph& g : owned.font.glyphs) EXPECT_TRUE(IsEmpty(g));
    EXPECT_EQ(owned.font.height, 6);
    EXPECT_EQ(owned.font.lineStep, 6);
    EXPECT_EQ(tool_.outstanding(), 0);
}

TEST_F(FontDescriptor, MarkerIsAlphaAbove250) {
    FakeImage image = MarkedImage(8, 3, {0, 7});
    // Index (2 * 8 + 3) * 4 + 3 is the alpha byte of column 3 in row 2, the bottom row of this 8 x
    // 3 image. The markers are then 0, 5 and 7.
    image.rgba[(2 * 8 + 3) * 4 + 3] = 250;  // stays a glyph pixel
    image.rgba[(2 * 8 + 5) * 4 + 3] = 251;  // a marker
    tool_.Add("a.png", image);
    OwnedFont owned("font.txt");
    ASSERT_TRUE(Read(&owned.font, "a.png\r\n65\r\n66\r\n"));
    EXPECT_EQ(owned.font.glyphs[65].surface.width, 4);  // columns 1..4, bottom row included
    // The glyph starts at image column 1, so its column 2 is image column 3, the pixel whose alpha
    // was set to 250.
    EXPECT_EQ(owned.font.glyphs[65].surface.pixels[2 * 4 + 2] >> 24, 250u);
    EXPECT_EQ(owned.font.glyphs[66].surface.width, 1);  // column 6
}

TEST_F(FontDescriptor, AdjacentMarkersGiveAZeroWidthGlyph) {
    // Markers 0 and 1 enclose 1 - 0 - 1 = 0 columns. The empty cell still uses up code 65, so code
    // 66 gets columns 2 and 3 and not the empty cell.
    tool_.Add("a.png", MarkedImage(6, 2, {0, 1, 4}));
    OwnedFont owned("font.txt");
    // The output is captured to keep the test log quiet; its text is not checked.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Read(&owned.font, "a.png\r\n65\r\n66\r\n"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(owned.font.glyphs[65].surface.width, 0);
    EXPECT_EQ(owned.font.glyphs[65].surface.pixels, nullptr);
    EXPECT_EQ(owned.font.glyphs[65].advance, 0);
    ExpectCut(owned.font.glyphs[66], 2, 2, 2);
}

// A line longer than 510 characters is one line, too long: its first 510
// characters are not a path (here the name of a picture there is), and its
// rest is not the next line. A path of exactly 510 characters is whole.
const std::string kPathOf510 = std::string(506, 'p') + ".png";
// One character over the limit. A reader that cut the line at 510 would find kPathOf510, which the
// failure test also serves, and would wrongly succeed.
const std::string kLongPathLine = kPathOf510 + "x\r\n65\r\n66\r\n";
// The text before the blanks is a valid 65, so a reader that parsed only the first part of the
// line would not notice its length.
const std::string kLongCodeLine = "a.png\r\n65" + std::string(600, ' ') + "\r\n66\r\n";
const std::string kLongLastLine = "a.png\r\n65\r\n66" + std::string(600, '6') + "\r\n";

const std::string kPathOf510Line = kPathOf510 + "\r\n65\r\n66\r\n";

// The image path comes back whole whatever the first line's end.
struct LineCase {
    const char* name;
    const char* text;
    const char* image;
};

// The last entry keeps c_str() pointers, so the strings must be defined above this table: globals
// of one source file are initialized in order. The numbers may have leading blanks, a plus sign
// and trailing blanks.
const LineCase kLineCases[] = {
    {"crlf", "glyphs.png\r\n65\r\n66\r\n", "glyphs.png"},
    {"lone_line_feed", "glyphs.png\n65\n66\n", "glyphs.png"},
    {"one_character_path", "g\r\n65\r\n66\r\n", "g"},
    {"one_character_lf", "g\n65\n66\n", "g"},
    {"blanks_before_numbers", "glyphs.png\r\n  65\r\n +66 \r\n", "glyphs.png"},
    {"path_of_510", kPathOf510Line.c_str(), kPathOf510.c_str()},
};

class FontDescriptorLines : public FontDescriptor, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FontDescriptorLines, ReadTheImagePathAndCodes) {
    const LineCase& c = GetParam();
    tool_.Add(c.image, MarkedImage(7, 2, {0, 3, 6}));
    OwnedFont owned("font.txt");
    ASSERT_TRUE(Read(&owned.font, c.text));
    // Exactly one request with exactly this path; a carriage return left on the line would show up
    // here.
    ASSERT_EQ(tool_.asked(), std::vector<std::string>{c.image});
    ExpectCut(owned.font.glyphs[65], 1, 2, 2);
    ExpectCut(owned.font.glyphs[66], 4, 2, 2);
}

// Test names may hold only letters, digits and underscores, so the case names keep to these.
INSTANTIATE_TEST_SUITE_P(Lines, FontDescriptorLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FontDescriptor, CodesOutsideTheTableUseTheirCellAndStoreNothing) {
    // Five markers make four one-column cells, at columns 1, 3, 5 and 7. Codes run from the first
    // to the last line, one cell each.
    tool_.Add("a.png", MarkedImage(9, 2, {0, 2, 4, 6, 8}));
    OwnedFont low("low.txt");
    ASSERT_TRUE(Read(&low.font, "a.png\r\n-1\r\n1\r\n"));  // -1 takes column 1
    ExpectCut(low.font.glyphs[0], 3, 1, 2);
    ExpectCut(low.font.glyphs[1], 5, 1, 2);
    EXPECT_TRUE(IsEmpty(low.font.glyphs[2]));

    OwnedFont high("high.txt");
    // Codes 254 and 255 take columns 1 and 3. Codes 256 and 257 would take the last two cells, but
    // the table ends at 255.
    ASSERT_TRUE(Read(&high.font, "a.png\r\n254\r\n300\r\n"));
    ExpectCut(high.font.glyphs[254], 1, 1, 2);
    ExpectCut(high.font.glyphs[255], 3, 1, 2);

    OwnedFont huge("huge.txt");
    // Both numbers exceed the 64-bit range. The read must still succeed, store no glyph and return
    // the image.
    ASSERT_TRUE(Read(&huge.font, "a.png\r\n99999999999999999999\r\n-99999999999999999999\r\n"));
    for (const Glyph& g : huge.font.glyphs) EXPECT_TRUE(IsEmpty(g));
    EXPECT_EQ(tool_.outstanding(), 0);
}

TEST_F(FontDescriptor, MissingCodeLinesCountAsZero) {
    tool_.Add("a.png", MarkedImage(5, 2, {0, 2, 4}));
    OwnedFont owned("font.txt");
    // First and last code both read as 0, so glyph 0 takes column 1 and the second cell, at column
    // 3, is left over.
    ASSERT_TRUE(Read(&owned.font, "a.png\r\n"));
    ExpectCut(owned.font.glyphs[0], 1, 1, 2);
    EXPECT_TRUE(IsEmpty(owned.font.glyphs[1]));
}

struct FailureCase {
    const char* name;
    const char* text;  // null: no descriptor file
    FakeImage image;   // served as "a.png"
    const char* log = "";
};

// Each entry breaks one thing. An image without rows or columns still has a store, which must be
// released; the one without pixels must not be released, as that would leave outstanding() at -1.
// The long-line strings must be defined above, since their pointers are taken here.
const FailureCase kFailureCases[] = {
    {"no_descriptor", nullptr, MarkedImage(5, 2, {0, 4})},
    {"empty_descriptor", "", MarkedImage(5, 2, {0, 4})},
    {"image_missing", "b.png\r\n65\r\n66\r\n", MarkedImage(5, 2, {0, 4})},
    {"empty_path", "\r\n65\r\n66\r\n", MarkedImage(5, 2, {0, 4})},
    {"image_without_pixels", "a.png\r\n65\r\n66\r\n", FakeImage{5, 2, {}, true}},
    {"image_without_rows", "a.png\r\n65\r\n66\r\n", FakeImage{5, 0, {}}},
    {"image_without_columns", "a.png\r\n65\r\n66\r\n", FakeImage{0, 4, {}}},
    {"long_image_path", kLongPathLine.c_str(), MarkedImage(5, 2, {0, 4}), "(line too long) "},
    {"long_first_code", kLongCodeLine.c_str(), MarkedImage(5, 2, {0, 4}), "(line too long) "},
    {"long_last_code", kLongLastLine.c_str(), MarkedImage(5, 2, {0, 4}), "(line too long) "},
};

class FontDescriptorFailures : public FontDescriptor,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FontDescriptorFailures, FailWithNothingKept) {
    const FailureCase& c = GetParam();
    tool_.Add("a.png", c.image);
    // Serves the first 510 characters of the overlong path too, so that case fails because of its
    // length and not because an image is absent.
    tool_.Add(kPathOf510, c.image);
    OwnedFont owned("font.txt");
    testing::internal::CaptureStdout();
    // Read would create the descriptor, so the case without one calls the reader directly on a
    // path that was never written.
    const bool read = c.text ? Read(&owned.font, c.text)
                             : ReadFontDescriptorWith(tool_.table(), &owned.font,
                                                      dir_.Path("absent.txt").c_str());
    EXPECT_FALSE(read);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    EXPECT_TRUE(test::HoldsNameOnly(owned.font));
    EXPECT_EQ(tool_.outstanding(), 0);
}

INSTANTIATE_TEST_SUITE_P(Descriptors, FontDescriptorFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Fails like a preparation that could not be done and leaves the pixels as they were cut.
bool RefusePreparation(Surface*) { return false; }

TEST_F(FontDescriptor, FailedPreparationIsLoggedOnceAndTheFontLoads) {
    // Replaces the hook from SetUp; the next test's SetUp installs the real one again.
    InstallCacheHooks(&RefusePreparation, nullptr);
    tool_.Add("a.png", MarkedImage(7, 2, {0, 3, 6}));
    OwnedFont owned("font.txt");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Read(&owned.font, "a.png\r\n65\r\n66\r\n"));
    // Both glyphs are refused, but the message appears a single time.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(something failed) ");
    // Cut but not prepared: the bytes stay in decoder order.
    ASSERT_NE(owned.font.glyphs[65].surface.pixels, nullptr);
    // Image pixel (1, 0) has bytes 1, 0, 7, 200. Read as a little-endian word that is alpha, blue,
    // green, red from the top; preparation would have swapped the 7 and the 1.
    EXPECT_EQ(owned.font.glyphs[65].surface.pixels[0], 200u << 24 | 7u << 16 | 0u << 8 | 1u);
    EXPECT_EQ(tool_.outstanding(), 0);
}

}  // namespace
}  // namespace zyn
