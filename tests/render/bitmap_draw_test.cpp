// tests/render/bitmap_draw_test.cpp - clipping of DrawBitmap and
// DrawBitmapRegion, and the results of every blend mode on both processor
// assignments, each on every vector path.
#include "render/blitters.h"
#include "render_test_support.h"

namespace zyn::test {
namespace {

// Must differ from every Marker a test draws. Marker(255, 0) would be this same word, but the
// widest source here has 130 columns, so a drawn pixel is never taken for background.
constexpr uint32_t kBackground = 0xFF0000FFu;

// Source pixel words that name their own column and row.
uint32_t Marker(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x); }

// Runs each test once per vector path. Tests draw into the shared target, and the guard check
// after each one catches writes outside its pixels even where the test compares none.
class BitmapDrawTest : public testing::TestWithParam<VectorPath> {
protected:
    void SetUp() override { StartRenderer(target, GetParam()); }
    void TearDown() override {
        EXPECT_TRUE(target.GuardsIntact()) << "wrote outside the target";
        WithEnv("ZYNOR_NO_MMX", nullptr, [] {});
    }
    // Re-initialises with or without the MMX assignment, keeping the path.
    void UseAssignment(bool mmx) {
        // The renderer is started inside the callback, while the variable is set, because the
        // assignment is chosen at start-up. Callers set blend mode, alpha and colour only after
        // this call.
        WithEnv("ZYNOR_NO_MMX", mmx ? nullptr : "1", [&] { StartRenderer(target, GetParam()); });
    }
    // A 1-row source of the given pixels drawn over a 1-row background.
    uint32_t DrawOne(uint32_t src, uint32_t dst, uint8_t hasAlpha, uint8_t mask = 0) {
        // Uses whatever blend mode and global alpha the caller has set. Only target pixel (0, 0)
        // is written, and it is reset to dst first, so calls do not affect each other.
        TestSurface s(1, 1, src);
        s->hasAlpha = hasAlpha;
        s->alphaIsMask = mask;
        target.At(0, 0) = dst;
        DrawBitmap(s.get(), 0, 0);
        return target.At(0, 0);
    }
    TestSurface target{100, 100, kBackground};
};

// Regions and expected rectangles are half-open: sx 2 to ex 7 is five columns, and drawn at x = 40
// it covers 40 to 44, written as 40, 45. Since a negative ex selects DrawBitmap, no case can pass
// one to DrawBitmapRegion.
struct ClipCase {
    const char* what;
    int32_t w, h;                // source size
    int32_t x, y;                // destination
    int32_t sx, sy, ex, ey;      // region; ex < 0 means the whole bitmap by DrawBitmap
    int32_t dl, dt, dr, db;      // expected destination rectangle (empty: nothing)
};

// Destinations off the target are clipped, but a region that is empty or reaches outside its
// bitmap draws nothing at all instead of being trimmed. The INT32_MIN and INT32_MAX positions
// catch edge sums done in 32 bits, where INT32_MAX + 10 would overflow.
const ClipCase kClipCases[] = {
    {"inside", 10, 10, 20, 30, 0, 0, -1, -1, 20, 30, 30, 40},
    {"top-left outside", 10, 10, -3, -2, 0, 0, -1, -1, 0, 0, 7, 8},
    {"right edge passed by 4", 10, 10, 94, 5, 0, 0, -1, -1, 94, 5, 100, 15},
    {"bottom edge passed by 3", 10, 10, 5, 93, 0, 0, -1, -1, 5, 93, 15, 100},
    {"left edge at the width", 10, 10, 100, 5, 0, 0, -1, -1, 0, 0, 0, 0},
    {"top edge at the height", 10, 10, 5, 100, 0, 0, -1, -1, 0, 0, 0, 0},
    {"ends exactly at column 0", 10, 10, -10, 5, 0, 0, -1, -1, 0, 0, 0, 0},
    {"one column left", 10, 10, -9, -9, 0, 0, -1, -1, 0, 0, 1, 1},
    {"larger than the target", 130, 120, -7, -9, 0, 0, -1, -1, 0, 0, 100, 100},
    {"far outside", 10, 10, INT32_MIN, INT32_MAX, 0, 0, -1, -1, 0, 0, 0, 0},
    {"region inside", 10, 10, 40, 50, 2, 3, 7, 9, 40, 50, 45, 56},
    {"region top-left outside", 10, 10, -2, -1, 2, 3, 7, 9, 0, 0, 3, 5},
    {"region past the right edge", 10, 10, 97, 0, 1, 0, 9, 4, 97, 0, 100, 4},
    {"region ex beyond the width", 10, 10, 0, 0, 0, 0, 11, 10, 0, 0, 0, 0},
    {"region ey beyond the height", 10, 10, 0, 0, 0, 0, 10, 11, 0, 0, 0, 0},
    {"region ex = sx", 10, 10, 0, 0, 4, 0, 4, 10, 0, 0, 0, 0},
    {"region ex < sx", 10, 10, 0, 0, 6, 0, 4, 10, 0, 0, 0, 0},
    {"region sx < 0", 10, 10, 0, 0, -1, 0, 4, 10, 0, 0, 0, 0},
    {"region sy < 0", 10, 10, 0, 0, 0, -1, 4, 10, 0, 0, 0, 0},
    {"region at the far right", 10, 10, INT32_MAX, 0, 0, 0, 10, 10, 0, 0, 0, 0},
};

TEST_P(BitmapDrawTest, ClipsSourceAndDestinationTogether) {
    for (const ClipCase& c : kClipCases) {
        // Clears the previous case's picture, since every target pixel is compared below.
        std::fill(target.surface.pixels, target.surface.pixels + 100 * 100, kBackground);
        TestSurface src(c.w, c.h);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) src.At(x, y) = Marker(x, y);
        if (c.ex < 0)
            DrawBitmap(src.get(), c.x, c.y);
        else
            DrawBitmapRegion(src.get(), c.x, c.y, c.sx, c.sy, c.ex, c.ey);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) {
                // For "region top-left outside", target (0, 0) must show source (2 + 0 + 2, 3 + 0
                // + 1) = (4, 4), so clipping has to advance the source by as much as the
                // destination. An all-zero rectangle makes this false everywhere.
                const bool inside = x >= c.dl && x < c.dr && y >= c.dt && y < c.db;
                // Destination (x, y) shows source (sx + x - X, sy + y - Y).
                const uint32_t want = inside ? Marker(int32_t(int64_t{c.sx} + x - c.x), int32_t(int64_t{c.sy} + y - c.y))
                                             : kBackground;
                ASSERT_EQ(target.At(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_P(BitmapDrawTest, DrawsNothingWithoutASourceOrATarget) {
    TestSurface src(4, 4, 0xFFFFFFFFu);
    // Has a size but a null pixel pointer, so checking the dimensions alone would not stop the
    // draw.
    Surface noPixels{};
    noPixels.width = 4;
    noPixels.height = 4;
    // A shallow copy that shares src's pixels; only the width makes it undrawable.
    Surface zeroWidth = src.surface;
    zeroWidth.width = 0;
    for (Surface* s : {static_cast<Surface*>(nullptr), &noPixels, &zeroWidth}) {
        DrawBitmap(s, 0, 0);
        DrawBitmapRegion(s, 0, 0, 0, 0, 1, 1);
    }
    EXPECT_EQ(target.At(0, 0), kBackground);

    // Detaches the target while the fixture still owns its pixels, so the last check can show that
    // none of the calls below kept drawing to it.
    SetFrameBuffer(nullptr);  // before the first display set-up
    ASSERT_EQ(GetDrawState().currentTarget, nullptr);
    for (auto [mode, variant] : {std::pair{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 4}}) {
        ASSERT_TRUE(SetBlendMode(mode, variant));
        DrawBitmap(src.get(), 0, 0);
        DrawBitmapRegion(src.get(), 0, 0, 0, 0, 2, 2);
        FillRect(0, 0, 10, 10);
        DrawLine(0, 0, 0, 10, 10);
    }
    EXPECT_EQ(target.At(0, 0), kBackground);
}

// alpha is the global alpha. hasAlpha brings in the source pixel's own alpha, and alphaIsMask,
// which is used together with it, makes that alpha a keep-or-skip test.
struct PixelCase {
    const char* what;
    bool mmx;
    int32_t mode, variant;
    float alpha;
    uint8_t hasAlpha, alphaIsMask;
    uint32_t src, dst, expected;
};

// The blend results fit a weight w = A * alpha >> 8 and then d + ((s - d) * w >> 8), with A = 255
// * a cut to a whole number. For the first row w = 255 * 128 >> 8 = 127, so red becomes 255 * 127
// >> 8 = 126 (7E) and blue falls from 255 to 128 (80). Scaled add fits d + (s * w >> 8): 16 + (128
// * 127 >> 8) = 79 (4F).
const PixelCase kPixelCases[] = {
    // Blend: weights from the global alpha and the source's alpha.
    {"blend a=1 per-pixel w=127", true, 2, 4, 1.0f, 1, 0, 0x80FF0000u, 0xFF0000FFu, 0xFF7E0080u},
    {"blend a=1 opaque w=254", true, 2, 4, 1.0f, 1, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFFDFDFDu},
    {"blend a=0.5 no alpha A=127", true, 2, 4, 0.5f, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFF7E7E7Eu},
    {"blend keeps the target's alpha", true, 2, 4, 0.5f, 0, 0, 0xFFFFFFFFu, 0x12000000u, 0x127E7E7Eu},
    {"blend a=1 no alpha copies", true, 2, 4, 1.0f, 0, 0, 0x00123456u, 0xFF000000u, 0x00123456u},
    {"blend a=1 mask copies alpha 255", true, 2, 4, 1.0f, 1, 1, 0xFF123456u, 0xFF000000u, 0xFF123456u},
    {"blend a=1 mask keeps alpha 0", true, 2, 4, 1.0f, 1, 1, 0x00123456u, 0xFF000000u, 0xFF000000u},
    {"blend a=1 mask tests one byte", true, 2, 4, 1.0f, 1, 1, 0x01123456u, 0xFF000000u, 0x01123456u},
    {"blend a=0.5 mask blends", true, 2, 4, 0.5f, 1, 1, 0xFFFFFFFFu, 0xFF000000u, 0xFF7D7D7Du},
    {"blend a=0 draws nothing", true, 2, 4, 0.0f, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
    {"blend a below 1/255 weighs 0", true, 2, 4, 0.003f, 0, 0, 0xFFFFFFFFu, 0xFF102030u, 0xFF102030u},
    // Scaled add keeps the target's alpha and saturates.
    {"scaled add a=0.5 no alpha", true, 2, 1, 0.5f, 0, 0, 0xFF808080u, 0xFF101010u, 0xFF4F4F4Fu},
    {"scaled add per-pixel", true, 2, 1, 1.0f, 1, 0, 0x80FF8000u, 0x10F00000u, 0x10FF3F00u},
    {"scaled add a=1 no alpha adds all", true, 2, 1, 1.0f, 0, 0, 0x80C0C0C0u, 0x80808080u, 0xFFFFFFFFu},
    {"scaled add a=0 draws nothing", true, 2, 1, 0.0f, 0, 0, 0xFF808080u, 0xFF101010u, 0xFF101010u},
    // Add ignores the global alpha and the flags.
    {"add saturates alpha too", true, 1, 1, 0.5f, 1, 0, 0x80C0C0C0u, 0x80808080u, 0xFFFFFFFFu},
    {"add at a=0", true, 1, 1, 0.0f, 0, 0, 0x01020304u, 0x10203040u, 0x11223344u},
    // Copy ignores the global alpha and the flags.
    {"copy at a=0", true, 1, 0, 0.0f, 1, 0, 0x00ABCDEFu, 0xFF000000u, 0x00ABCDEFu},
    {"none", true, 0, 1, 1.0f, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
    // Without MMX the three arithmetic cells test alpha against 128.
    {"no MMX blend alpha 129", false, 2, 4, 0.5f, 1, 0, 0x81ABCDEFu, 0xFF000000u, 0x81ABCDEFu},
    {"no MMX blend alpha 128", false, 2, 4, 0.5f, 1, 0, 0x80ABCDEFu, 0xFF000000u, 0xFF000000u},
    {"no MMX blend opaque at a=0.5", false, 2, 4, 0.5f, 0, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu},
    {"no MMX a=1 no alpha copies", false, 2, 4, 1.0f, 0, 0, 0x00ABCDEFu, 0xFF000000u, 0x00ABCDEFu},
    {"no MMX add alpha 200", false, 1, 1, 0.3f, 1, 0, 0xC8101010u, 0xFF808080u, 0xC8101010u},
    {"no MMX scaled add alpha 100", false, 2, 1, 0.3f, 1, 0, 0x64101010u, 0xFF808080u, 0xFF808080u},
    {"no MMX a=0 draws nothing", false, 2, 4, 0.0f, 1, 0, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u},
};

// The assignment comes first because it restarts the renderer; mode and alpha follow. A wrong
// pixel is only reported, so the remaining cases still run, but a refused mode ends the test.
TEST_P(BitmapDrawTest, EachModeGivesItsPixel) {
    for (const PixelCase& c : kPixelCases) {
        UseAssignment(c.mmx);
        ASSERT_TRUE(SetBlendMode(c.mode, c.variant));
        SetAlpha(c.alpha);
        EXPECT_EQ(DrawOne(c.src, c.dst, c.hasAlpha, c.alphaIsMask), c.expected) << c.what;
    }
}

// Without MMX, mode (2, 4) at a = 0.5 copies exactly the pixels whose alpha
// exceeds 128, over a row with every alpha value.
TEST_P(BitmapDrawTest, WithoutMmxBlendCopiesExactlyTheAlphasAbove128) {
    UseAssignment(false);
    // Left at zero, which is the value expected wherever a pixel is skipped.
    TestSurface wide(256, 2);
    TestSurface src(256, 1);
    src->hasAlpha = 1;
    // The column number is the alpha and the colour is constant, so a failing column names the
    // alpha at fault. Column 128 must stay 0 and column 129 must become 0x81C0FFEE.
    for (uint32_t a = 0; a < 256; ++a) src.At(int32_t(a), 0) = a << 24 | 0x00C0FFEEu;
    SetRenderTarget(wide.get());
    ASSERT_TRUE(SetBlendMode(2, 4));
    SetAlpha(0.5f);
    DrawBitmap(src.get(), 0, 1);
    for (uint32_t a = 0; a < 256; ++a)
        EXPECT_EQ(wide.At(int32_t(a), 1), a > 128 ? (a << 24 | 0x00C0FFEEu) : 0u) << "alpha " << a;
}

TEST_P(BitmapDrawTest, BoxPaintsTheClippedRectangleBlackAndKeepsTheColour) {
    // White at half alpha, so that neither the source's colour nor its alpha can pass for the
    // opaque black expected.
    TestSurface src(10, 10, 0x80FFFFFFu);
    for (bool mmx : {true, false}) {
        UseAssignment(mmx);
        std::fill(target.surface.pixels, target.surface.pixels + 100 * 100, kBackground);
        ASSERT_TRUE(SetBlendMode(0, 0));
        // The 0.8 must not thin the box: it still paints in full, unlike after SetAlpha(0.5f)
        // below.
        SetColor(0.2f, 0.4f, 0.6f, 0.8f);
        // Read back as the packed word before drawing, because the box is black and the caller's
        // colour must survive it.
        const uint32_t colour = GetDrawState().drawColor;
        // Clipped to columns 95 to 99 and rows 0 to 6: five of the ten columns fit, and three rows
        // lie above the target.
        DrawBitmap(src.get(), 95, -3);
        EXPECT_EQ(GetDrawState().drawColor, colour);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x)
                ASSERT_EQ(target.At(x, y), x >= 95 && y < 7 ? 0xFF000000u : kBackground) << x << "," << y;
        // Below a = 1 the fill in mode 0 draws nothing.
        SetAlpha(0.5f);
        DrawBitmap(src.get(), 10, 10);
        EXPECT_EQ(target.At(10, 10), kBackground);
        EXPECT_EQ(GetDrawState().drawColor, colour);
        // Puts full alpha back, so the next pass does not rely on the restart resetting it.
        SetAlpha(1.0f);
    }
}

// A source that is its own target is copied pixel by pixel from the left:
// drawn one column to the right, each row repeats its first pixel.
TEST_P(BitmapDrawTest, SourceOverlappingTheTargetIsReadInPixelOrder) {
    // At alpha 1 mode (2, 4) is expected to copy just as (1, 0) does, so both must give the same
    // smear.
    for (auto [mode, variant] : {std::pair{1, 0}, {2, 4}}) {
        // Rewritten on each pass because the previous mode has smeared the rows.
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) target.At(x, y) = Marker(x, y);
        ASSERT_TRUE(SetBlendMode(mode, variant));
        SetAlpha(1.0f);
        // Column 1 takes column 0, then column 2 reads the new column 1, and so on to column 99. A
        // blitter that loaded several pixels before storing would leave Marker(x - 1, y) in
        // places, so vector paths must keep this order too.
        DrawBitmap(target.get(), 1, 0);
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(target.At(x, y), Marker(0, y)) << x << "," << y;
    }
}

// Repeats every test above for each path AvailablePaths returns, with PathName supplying the
// suffix that tells them apart in the results.
INSTANTIATE_TEST_SUITE_P(Paths, BitmapDrawTest, testing::ValuesIn(AvailablePaths()), PathName);

}  // namespace
}  // namespace zyn::test
