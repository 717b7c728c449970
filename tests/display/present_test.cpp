// Presentation on the headless backend: what reaches the screen at each
// depth and pitch, in a window and in full screen, and the lock, restore and
// lost-surface paths with their log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/display_state.h"
#include "host/window_proc.h"
#include "platform/soft/display_system.h"
#include "platform/soft/window_system.h"
#include "tests/display/headless_fixture.h"

namespace zyn {
namespace {

using test::LogOf;
using test::VideoParams;

constexpr int32_t kW = 64;
constexpr int32_t kH = 48;

uint32_t Pattern(int32_t x, int32_t y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 13) & 0xFF) << 8 |
           static_cast<uint32_t>(((x + y) * 3) & 0xFF);
}

// The display bytes of one frame pixel, from the formats' definitions.
std::vector<uint8_t> DisplayBytes(uint32_t p, int32_t bpp) {
    const uint8_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF, a = static_cast<uint8_t>(p >> 24);
    if (bpp == 32) return {b, g, r, a};
    if (bpp == 24) return {b, g, r};
    const uint16_t w = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
}

std::vector<uint8_t> ScreenBytes(int32_t x, int32_t y) {
    const plat::SurfaceObject* primary = plat::PrimarySurface();
    const int bytes = primary->format.BytesPerPixel();
    const uint8_t* p = primary->store.data() + static_cast<size_t>(y) * primary->pitchBytes + static_cast<size_t>(x) * bytes;
    return std::vector<uint8_t>(p, p + bytes);
}

class Presentation : public test::HeadlessTest {
protected:
    void Open(Options extra, bool windowed, int32_t bpp = 32) {
        extra.push_back({"modes", std::to_string(kW) + "x" + std::to_string(kH) + "x" + std::to_string(bpp) + "@60"});
        Start(extra, VideoParams{kW, kH, bpp, windowed});
        bool ok = false;
        LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        ASSERT_TRUE(ok);
        Surface* frame = GetFrameBuffer();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) frame->pixels[y * kW + x] = Pattern(x, y);
    }
    std::string Present() {
        return LogOf([] { PresentFrame(GetHostCore().table); });
    }
    // Every frame pixel at the screen position it should land on.
    void ExpectFrameAt(int32_t left, int32_t top, int32_t bpp) {
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                ASSERT_EQ(ScreenBytes(left + x, top + y), DisplayBytes(Pattern(x, y), bpp)) << x << "," << y;
    }
};

struct KnownPixel {
    int32_t bpp;
    uint32_t pixel;
    std::vector<uint8_t> bytes;
};

TEST_F(Presentation, KnownPixelsReachTheScreenAtEachDepth) {
    const KnownPixel cases[] = {
        {16, 0xFF123456u, {0xAA, 0x11}}, {16, 0xFFFFFFFFu, {0xFF, 0xFF}}, {16, 0xFF070307u, {0x00, 0x00}},
        {24, 0xFF123456u, {0x56, 0x34, 0x12}}, {32, 0xFF123456u, {0x56, 0x34, 0x12, 0xFF}},
    };
    for (const KnownPixel& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, pixel " << std::hex << c.pixel);
        Open({}, false, c.bpp);
        ASSERT_EQ(GetHostCore().table.videoBpp, c.bpp);
        GetFrameBuffer()->pixels[kW * 3 + 5] = c.pixel;
        EXPECT_EQ(Present(), "");
        EXPECT_EQ(ScreenBytes(5, 3), c.bytes);
        TearDown();
    }
}

// A pitch beyond the row shows every row where it belongs, at every depth.
TEST_F(Presentation, PaddedPitchShowsTheFrameUnsheared) {
    for (int32_t bpp : {16, 24, 32}) {
        SCOPED_TRACE(bpp);
        Open({{"pitch-pad", "13"}}, false, bpp);
        ASSERT_EQ(plat::PrimarySurface()->pitchBytes, kW * (bpp / 8) + 13);
        Present();
        ExpectFrameAt(0, 0, bpp);
        TearDown();
    }
}

TEST_F(Presentation, WindowCopyGoesToTheClientArea) {
    Open({{"desktop", "800x600x32"}}, true);
    Present();
    const Rect& c = GetWindowState().clientRect;
    ASSERT_GT(c.left, 0);
    ExpectFrameAt(c.left, c.top, 32);
}

TEST_F(Presentation, ResizedWindowShowsTheFrameStretched) {
    Open({{"desktop", "800x600x32"}}, true);
    const plat::WindowObject* w = plat::LiveWindow(GetWindowState().hostWindow);
    // Twice as wide a client area.
    plat::MoveWindow(GetWindowState().hostWindow, w->outer.left, w->outer.top, (w->outer.right - w->outer.left) + kW,
                     w->outer.bottom - w->outer.top, true);
    const Rect& c = GetWindowState().clientRect;
    ASSERT_EQ(c.right - c.left, 2 * kW);
    Present();
    for (int32_t y = 0; y < kH; y += 7)
        for (int32_t x = 0; x < kW; x += 5) {
            ASSERT_EQ(ScreenBytes(c.left + 2 * x, c.top + y), DisplayBytes(Pattern(x, y), 32));
            ASSERT_EQ(ScreenBytes(c.left + 2 * x + 1, c.top + y), DisplayBytes(Pattern(x, y), 32));
        }
}

struct PathCase {
    const char* name;
    const char* fail;       // --fail, or empty
    bool loseBack;
    bool losePrimary;
    bool windowed;
    const char* expectedLog;
    bool shown;
};

// The lock, restore and lost-surface paths: their exact lines, and whether
// this frame reached the screen. The frame after always presents quietly.
TEST_F(Presentation, FailurePathsLogTheirLinesAndShowOrDrop) {
    const PathCase cases[] = {
        {"plain", "", false, false, false, "", true},
        {"first lock fails", "lock@1", false, false, false, "Lock Failed, restoring surface..\nRestore & Lock ok.\n", true},
        {"both locks fail", "lock@1,lock@2", false, false, false, "Lock Failed, restoring surface..\n", false},
        {"back surface lost", "", true, false, false, "Lock Failed, restoring surface..\nRestore & Lock ok.\n", true},
        {"primary lost, full screen", "", false, true, false,
         "Blit failed: 0x887601c2\nbb -> fb blit: 0x887601c2\n", true},
        {"primary lost, window", "", false, true, true, "Blit failed: 0x887601c2\nbb -> fb blit: 0x887601c2\n", true},
        {"both lost", "", true, true, false,
         "Lock Failed, restoring surface..\nRestore & Lock ok.\nBlit failed: 0x887601c2\nbb -> fb blit: 0x887601c2\n",
         true},
        {"copy fails, full screen", "bltfast@1=0x80004005", false, false, false, "Blit failed: 0x80004005\n", false},
        {"copy fails, window", "blt@1=0x88760082", false, false, true, "Blit failed: 0x88760082\n", false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options extra;
        if (*c.fail) extra.push_back({"fail", c.fail});
        Open(extra, c.windowed);
        plat::LoseSurfaces(c.losePrimary, c.loseBack);
        const Rect client = GetWindowState().clientRect;
        EXPECT_EQ(Present(), c.expectedLog);
        if (c.shown) {
            ExpectFrameAt(client.left, client.top, 32);
        } else {
            EXPECT_NE(ScreenBytes(client.left + 1, client.top + 1), DisplayBytes(Pattern(1, 1), 32));
        }
        EXPECT_EQ(Present(), "");
        ExpectFrameAt(client.left, client.top, 32);
        TearDown();
    }
}

TEST_F(Presentation, OtherDepthsCopyWithoutConverting) {
    Open({{"desktop", "800x600x8"}}, true, 8);
    ASSERT_EQ(GetHostCore().table.videoBpp, 8);
    const int before = plat::PresentCount();
    EXPECT_EQ(Present(), "");
    EXPECT_EQ(plat::PresentCount(), before + 1);
    const Rect& c = GetWindowState().clientRect;
    EXPECT_EQ(ScreenBytes(c.left + 3, c.top + 3), std::vector<uint8_t>{0});
}

// A depth the program wrote without rebuilding never writes past the rows
// of the surface (checked by the sanitizer builds): 32-bit pixels fill only
// the columns a 16-bit pitch holds.
TEST_F(Presentation, DepthWrittenWithoutRebuildStaysInsideTheSurface) {
    Open({}, false, 16);
    GetHostCore().table.videoBpp = 32;
    EXPECT_EQ(Present(), "");
    for (int32_t x = 0; x < kW / 2; ++x) {
        const std::vector<uint8_t> a = ScreenBytes(2 * x, kH - 1), b = ScreenBytes(2 * x + 1, kH - 1);
        std::vector<uint8_t> word = a;
        word.insert(word.end(), b.begin(), b.end());
        ASSERT_EQ(word, DisplayBytes(Pattern(x, kH - 1), 32)) << x;
    }
}

}  // namespace
}  // namespace zyn
