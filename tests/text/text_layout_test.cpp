// Text layout: which glyph lands where in each layout. Every glyph of the
// test font is one pixel whose colour names its code, so the target shows
// exactly the glyphs drawn and their pen positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <vector>

#include <zynor/host.h>

#include "render/render.h"
#include "render/text.h"

namespace zyn {
namespace {

// Picture() sees only what lands inside this area, so expected positions must fit it: the lowest
// row used is y = 33, a start of 3 plus one line step.
constexpr int kWidth = 320;
constexpr int kHeight = 80;
constexpr int kLineStep = 30;

// One glyph found on the target: its pixel position and the character code read from its colour.
// Ordering is by y, then x, the same order in which Picture() scans, so a sorted expectation
// compares directly with a picture.
struct Drawn {
    int x, y, code;
    bool operator==(const Drawn&) const = default;
    bool operator<(const Drawn& o) const { return std::tie(y, x, code) < std::tie(o.y, o.x, o.code); }
};

// GoogleTest calls this for failure messages. The code prints as a number, so 'a' at the origin
// shows as (0,0 '97').
void PrintTo(const Drawn& d, std::ostream* os) { *os << "(" << d.x << "," << d.y << " '" << d.code << "')"; }

// Puts the code in bits 8 to 15, where Picture() reads it back: 'a' (0x61) gives 0xFF006101. The
// fixed bits keep the value non-zero even for code 0, since zero means an untouched pixel.
uint32_t CodeColour(int code) { return 0xFF000001u | uint32_t(code) << 8; }

// Every glyph advances 10 except the space (5); offsets 0.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitRenderer();
        SelectDefaultBlendMode();  // opaque copy: a glyph pixel lands unchanged
        pixels_.assign(kWidth * kHeight, 0);
        target_.width = kWidth;
        target_.height = kHeight;
        target_.pixels = pixels_.data();
        ASSERT_TRUE(SetRenderTarget(&target_));
        font_ = std::make_unique<BitmapFont>();
        font_->lineStep = kLineStep;
        for (int code = 0; code < 256; ++code) {
            glyphPixels_[code] = CodeColour(code);
            Glyph& g = font_->glyphs[code];
            g.advance = code == ' ' ? 5 : 10;
            g.surface.width = 1;
            g.surface.height = 1;
            // The surface points into the fixture's own array, so glyphPixels_ has to live as long
            // as the font is drawn with.
            g.surface.pixels = &glyphPixels_[code];
        }
    }
    // The layout outlasts a draw call, so a test that sets one would otherwise pass it on to the
    // next.
    void TearDown() override { SetTextLayout(0, 0); }

    std::vector<Drawn> Picture() const {
        std::vector<Drawn> drawn;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (uint32_t p = pixels_[y * kWidth + x]) drawn.push_back({x, y, int(p >> 8 & 0xFF)});
        return drawn;
    }

    Surface target_{};
    std::vector<uint32_t> pixels_;
    uint32_t glyphPixels_[256];
    std::unique_ptr<BitmapFont> font_;
};

// One call and its outcome: the layout set, the start position and text, the value DrawText
// returns, and the glyphs left on the target.
struct LayoutCase {
    const char* name;
    int32_t flags, width;
    int32_t x, y;
    const char* text;
    int32_t result;
    std::vector<Drawn> drawn;
};

// Expected glyphs of one line at a fixed step. A space advances only 5, so text going on after one
// needs a second Row joined at the right x. The cast keeps codes above 127 positive.
std::vector<Drawn> Row(int x, int y, const char* glyphs, int step = 10) {
    std::vector<Drawn> out;
    for (const char* c = glyphs; *c; ++c, x += step) out.push_back({x, y, (unsigned char)*c});
    return out;
}

std::vector<Drawn> Join(std::vector<Drawn> a, const std::vector<Drawn>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Wrapping compares the pen before the space plus the next word with the width: "aaa bb" gives 30
// + 20 = 50, which breaks at 50 but not at 51, though the kept space then brings the result to 55.
// A space dropped at a break is not counted. Centring subtracts half the measured width, rounded
// down: "abc " is 35 wide, so it starts at 100 - 17 = 83.
const LayoutCase kLayoutCases[] = {
    {"plain_line_feed_skipped", 0, 0, 0, 0, "a\nb", 20, Row(0, 0, "ab")},
    {"wrap50_breaks_at_space", TEXT_WRAP, 50, 0, 0, "aaa bbb", 60,
     Join(Row(0, 0, "aaa"), Row(0, kLineStep, "bbb"))},
    {"wrap_breaks_when_word_just_reaches_width", TEXT_WRAP, 50, 0, 0, "aaa bb", 50,
     Join(Row(0, 0, "aaa"), Row(0, kLineStep, "bb"))},
    {"wrap51_keeps_space", TEXT_WRAP, 51, 0, 0, "aaa bb", 55,
     Join(Join(Row(0, 0, "aaa"), {{30, 0, ' '}}), Row(35, 0, "bb"))},
    {"wrap100_keeps_space", TEXT_WRAP, 100, 0, 0, "aaa bbb", 65,
     Join(Join(Row(0, 0, "aaa"), {{30, 0, ' '}}), Row(35, 0, "bbb"))},
    {"wrap_offsets_by_x_y", TEXT_WRAP, 50, 7, 3, "aaa bbb", 60,
     Join(Row(7, 3, "aaa"), Row(7, 3 + kLineStep, "bbb"))},
    {"wrap_skips_line_feeds_after_glyph", TEXT_WRAP, 100, 0, 0, "a\n\nb", 20, Row(0, 0, "ab")},
    {"wrap_draws_leading_line_feed", TEXT_WRAP, 100, 0, 0, "\nab", 30, Row(0, 0, "\nab")},
    {"wrap_draws_line_feed_after_break", TEXT_WRAP, 50, 0, 0, "aaa \nbbb", 70,
     Join(Row(0, 0, "aaa"), Row(0, kLineStep, "\nbbb"))},
    {"centre_ab", TEXT_CENTER, 0, 100, 0, "ab", 20, Row(90, 0, "ab")},
    {"centre_abc_space", TEXT_CENTER, 0, 100, 0, "abc ", 35, Row(83, 0, "abc ")},
    {"centre_counts_line_feed_width", TEXT_CENTER, 0, 100, 0, "a\nb", 20, Row(85, 0, "ab")},
    {"centre_with_width_and_wrap_off", TEXT_CENTER, 100, 100, 0, "ab", 20, Row(90, 0, "ab")},
    {"centre_when_wrap_width_zero", TEXT_WRAP | TEXT_CENTER, 0, 100, 0, "ab", 20, Row(90, 0, "ab")},
    {"flags0_width100_nothing", 0, 100, 0, 0, "ab", 0, {}},
    {"wrap_width0_nothing", TEXT_WRAP, 0, 0, 0, "ab", 0, {}},
    {"wrap_negative_width_nothing", TEXT_WRAP, -5, 0, 0, "ab", 0, {}},
    {"meaningless_flag_nothing", 0x40, 0, 0, 0, "ab", 0, {}},
    {"code_233", 0, 0, 0, 0, "\xE9", 10, {{0, 0, 233}}},
};

class TextLayoutCases : public TextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextLayoutCases, DrawsTheExpectedGlyphs) {
    const LayoutCase& c = GetParam();
    SetTextLayout(c.flags, c.width);
    // Passed through "%s" so the case text is never read as a format.
    EXPECT_EQ(DrawText(font_.get(), c.x, c.y, "%s", c.text), c.result);
    std::vector<Drawn> expected = c.drawn;
    // Cases list glyphs in reading order, which Join may leave out of scan order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Picture(), expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextLayoutCases, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TextTest, FormatsArgumentsIntoThePlainLayout) {
    EXPECT_EQ(DrawText(font_.get(), 10, 20, "%d", 42), 20);
    EXPECT_EQ(Picture(), (std::vector<Drawn>{{10, 20, '4'}, {20, 20, '2'}}));
}

TEST_F(TextTest, LayoutStaysForLaterCalls) {
    SetTextLayout(TEXT_CENTER, 0);
    DrawText(font_.get(), 100, 0, "ab");
    EXPECT_EQ(DrawText(font_.get(), 100, 10, "ab"), 20);
    EXPECT_EQ(Picture(), Join(Row(90, 0, "ab"), Row(90, 10, "ab")));
    EXPECT_EQ(GetTextLayout().textFlags, TEXT_CENTER);
}

// 'a' lands at (2,5), while 'b' stays at x = 10 rather than 12. The expectation lists 'b' first
// because row 0 is scanned before row 5.
TEST_F(TextTest, OffsetsMoveTheGlyphButNotThePen) {
    font_->glyphs[int{'a'}].xOffset = 2;
    font_->glyphs[int{'a'}].yOffset = 5;
    EXPECT_EQ(DrawText(font_.get(), 0, 0, "ab"), 20);
    EXPECT_EQ(Picture(), (std::vector<Drawn>{{10, 0, 'b'}, {2, 5, 'a'}}));
}

// The result counts all 1023 advances, 10230 in total, although the target is only 320 wide.
TEST_F(TextTest, TextLongerThanTheBufferIsCutAt1023Characters) {
    const std::string text(2000, 'a');
    EXPECT_EQ(DrawText(font_.get(), 0, 0, "%s", text.c_str()), 1023 * 10);
}

TEST_F(TextTest, NullFontOrTextDrawsNothing) {
    EXPECT_EQ(DrawText(nullptr, 0, 0, "ab"), 0);
    EXPECT_EQ(DrawTextLayout(font_.get(), 0, 0, nullptr), 0);
    EXPECT_EQ(TextWidth(nullptr, "ab"), 0);
    EXPECT_TRUE(Picture().empty());
}

// In the plain call 'c' would start at INT32_MAX + 5. Centring takes 15 from INT32_MIN + 5,
// putting the start below the range. Skipped glyphs still count, so both calls return 30.
TEST_F(TextTest, PenPositionsNearTheIntegerLimitsDoNotWrapAround) {
    // Glyphs past the int32 range are skipped instead of landing on screen.
    EXPECT_EQ(DrawText(font_.get(), INT32_MAX - 15, 0, "abc"), 30);
    SetTextLayout(TEXT_CENTER, 0);
    EXPECT_EQ(DrawText(font_.get(), INT32_MIN + 5, 0, "abc"), 30);
    EXPECT_TRUE(Picture().empty());
}

// Measuring counts a line feed as a full glyph, 30 for "a\nb", while drawing the same text in the
// plain layout skips it and returns 20.
TEST_F(TextTest, Measuring) {
    EXPECT_EQ(TextWidth(font_.get(), "ab cd"), 45);
    EXPECT_EQ(TextWidth(font_.get(), "a\nb"), 30);
    EXPECT_EQ(TextWidth(font_.get(), ""), 0);
}

}  // namespace
}  // namespace zyn
