// Presentation on the headless backend: what reaches the screen at each
// depth and pitch, in a window and in full screen, and the lock, restore and
// lost-surface paths with their log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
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

// The frame, the mode and the window's client area all start at this size, so a frame pixel maps
// to one screen pixel until a test resizes the window.
constexpr int32_t kW = 64;
constexpr int32_t kH = 48;

// Red differs in every column and green in every row at this size, since 7 and 13 are odd and the
// values wrap at 256. A shifted or sheared frame therefore cannot match at 24 or 32 bits.
uint32_t Pattern(int32_t x, int32_t y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 13) & 0xFF) << 8 |
           static_cast<uint32_t>(((x + y) * 3) & 0xFF);
}

// The display bytes of one frame pixel, from the formats' definitions.
std::vector<uint8_t> DisplayBytes(uint32_t p, int32_t bpp) {
    // Alpha reaches the screen at 32 bits only; the other depths drop it.
    const uint8_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF, a = static_cast<uint8_t>(p >> 24);
    if (bpp == 32) return {b, g, r, a};
    if (bpp == 24) return {b, g, r};
    const uint16_t w = static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
}

// Reads the primary surface's own memory by its pitch. The length of the result follows the
// surface's format and not the host's videoBpp, which one test below changes on purpose.
std::vector<uint8_t> ScreenBytes(int32_t x, int32_t y) {
    const plat::SurfaceObject* primary = plat::PrimarySurface();
    const int bytes = primary->format.BytesPerPixel();
    const uint8_t* p = primary->store.data() + static_cast<size_t>(y) * primary->pitchBytes + static_cast<size_t>(x) * bytes;
    return std::vector<uint8_t>(p, p + bytes);
}

// A test calls Open, then Present, then looks at the screen bytes. Tests that loop over cases call
// TearDown themselves, so that each Open starts from a stopped backend. The framework calls it
// once more at the end, so TearDown has to cope with running twice in a row.
class Presentation : public test::HeadlessTest {
protected:
    void Open(Options extra, bool windowed, int32_t bpp = 32) {
        extra.push_back({"modes", std::to_string(kW) + "x" + std::to_string(kH) + "x" + std::to_string(bpp) + "@60"});
        Start(extra, VideoParams{kW, kH, bpp, windowed});
        bool ok = false;
        // The set-up's log lines are caught and dropped here, so the text Present returns holds
        // only what the present itself wrote. The result has to leave through ok because LogOf
        // returns the text.
        LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        ASSERT_TRUE(ok);
        // The frame buffer is filled after InitVideo, with rows packed at kW pixels and no
        // padding.
        Surface* frame = GetFrameBuffer();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) frame->pixels[y * kW + x] = Pattern(x, y);
    }
    // Returns the log of one present; an empty string means that it went through without a
    // complaint.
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
        // Set-up can settle on another depth than the one asked for, and the expected bytes would
        // then belong to the wrong format.
        ASSERT_EQ(GetHostCore().table.videoBpp, c.bpp);
        // Overwrites one pixel of the pattern, at x 5 and y 3, the position read back below.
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
        // At 16 bits this is 64 * 2 + 13 = 141 bytes, so every second row starts at an odd offset.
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
    // A window at the left edge would not tell a copy to the client area from one to the screen's
    // left edge.
    ASSERT_GT(c.left, 0);
    ExpectFrameAt(c.left, c.top, 32);
}

// The whole client area (in full screen the screen) as presented, as far
// as it lies on the screen: inside frameRect each pixel shows the frame
// pixel its position falls on, as the nearest-pixel stretch defines it; the
// bars around it are black, even over what the screen held before.
void ExpectClientShows(int32_t bpp) {
    const plat::SurfaceObject* primary = plat::PrimarySurface();
    const Rect& client = GetWindowState().clientRect;
    const Rect c{std::max(client.left, 0), std::max(client.top, 0), std::min(client.right, primary->width),
                 std::min(client.bottom, primary->height)};
    const Rect f = GetWindowState().frameRect;
    const int64_t fw = f.right - f.left, fh = f.bottom - f.top;
    ASSERT_GT(fw, 0);
    ASSERT_GT(fh, 0);
    const std::vector<uint8_t> black(static_cast<size_t>(bpp / 8), 0);
    for (int32_t y = c.top; y < c.bottom; ++y)
        for (int32_t x = c.left; x < c.right; ++x) {
            const bool inFrame = x >= f.left && x < f.right && y >= f.top && y < f.bottom;
            const std::vector<uint8_t> want =
                inFrame ? DisplayBytes(Pattern(static_cast<int32_t>((x - f.left) * kW / fw),
                                               static_cast<int32_t>((y - f.top) * kH / fh)),
                                       bpp)
                        : black;
            ASSERT_EQ(ScreenBytes(x, y), want) << x << "," << y;
        }
}

// What the screen held before: no black anywhere.
void DirtyTheScreen() {
    auto* primary = const_cast<plat::SurfaceObject*>(plat::PrimarySurface());
    std::fill(primary->store.begin(), primary->store.end(), uint8_t{0x5A});
}

struct ResizeCase {
    const char* name;
    plat::ScaleFit fit;
    int32_t clientWidth, clientHeight;  // the user's resize
    Rect frameInClient;
};

// A resized window shows the frame as the fit places it: whole scales with
// black bars (the default), the aspect kept at any scale, or stretched.
TEST_F(Presentation, ResizedWindowShowsTheFrameAsItsFitPlacesIt) {
    const ResizeCase cases[] = {
        {"integer, 2x with bars", plat::ScaleFit::Integer, 2 * kW + 11, 3 * kH + 7, {5, 27, 5 + 2 * kW, 27 + 2 * kH}},
        {"integer, 3x filling it", plat::ScaleFit::Integer, 3 * kW, 3 * kH, {0, 0, 3 * kW, 3 * kH}},
        {"integer, 1x in twice the width", plat::ScaleFit::Integer, 2 * kW, kH, {kW / 2, 0, kW / 2 + kW, kH}},
        {"integer, smaller than the frame", plat::ScaleFit::Integer, kW / 2, kH, {0, kH / 4, kW / 2, kH / 4 + kH / 2}},
        // The width decides: 139 x 104, 23 rows of bars above and 24 below.
        {"aspect", plat::ScaleFit::Aspect, 2 * kW + 11, 3 * kH + 7, {0, 23, 2 * kW + 11, 23 + (2 * kW + 11) * kH / kW}},
        {"stretch", plat::ScaleFit::Stretch, 2 * kW, kH, {0, 0, 2 * kW, kH}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        scale_.fit = c.fit;
        Open({{"desktop", "800x600x32"}}, true);
        ResizeClientArea(c.clientWidth, c.clientHeight);
        const Rect& cr = GetWindowState().clientRect;
        const Rect& f = GetWindowState().frameRect;
        ASSERT_EQ(cr.right - cr.left, c.clientWidth);
        ASSERT_EQ(cr.bottom - cr.top, c.clientHeight);
        EXPECT_EQ((std::vector<int32_t>{f.left - cr.left, f.top - cr.top, f.right - cr.left, f.bottom - cr.top}),
                  (std::vector<int32_t>{c.frameInClient.left, c.frameInClient.top, c.frameInClient.right,
                                        c.frameInClient.bottom}));
        DirtyTheScreen();
        EXPECT_EQ(Present(), "");
        ExpectClientShows(32);
        TearDown();
    }
}

struct WindowScaleCase {
    const char* name;
    int32_t scale;
    bool autoScale;
    const char* desktop;
    int32_t expectedScale;
    const char* expectedLog;
};

// The window opens at the scale asked for, or at the largest whole scale
// at which it fits the desktop (its frame included), and every frame pixel
// is a block of that many screen pixels a side.
TEST_F(Presentation, WindowAtAScaleShowsEveryPixelAsABlock) {
    const WindowScaleCase cases[] = {
        {"1x", 1, false, "800x600x32", 1, ""},
        {"3x", 3, false, "800x600x32", 3, "> window at 3x: 192x144\n"},
        {"3x at 16 bits", 3, false, "800x600x16", 3, "> window at 3x: 192x144\n"},
        // 800 - 8 frame pixels across hold 12 frames, 600 - 27 down hold 11.
        {"auto", 1, true, "800x600x32", 11, "> window at 11x: 704x528\n"},
        {"auto, a desktop smaller than the frame", 1, true, "60x40x32", 1, ""},
    };
    for (const WindowScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        scale_.windowScale = c.scale;
        scale_.autoScale = c.autoScale;
        const int32_t bpp = std::string(c.desktop).substr(std::string(c.desktop).rfind('x') + 1) == "16" ? 16 : 32;
        Options extra{{"desktop", c.desktop}, {"modes", std::to_string(kW) + "x" + std::to_string(kH) + "x32@60"}};
        Start(extra, test::VideoParams{kW, kH, 32, true});
        bool ok = false;
        const std::string log = LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        ASSERT_TRUE(ok) << log;
        const size_t at = log.find("> window at");
        EXPECT_EQ(at == std::string::npos ? "" : log.substr(at, log.find('\n', at) + 1 - at), c.expectedLog) << log;
        Surface* frame = GetFrameBuffer();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) frame->pixels[y * kW + x] = Pattern(x, y);
        const Rect& cr = GetWindowState().clientRect;
        ASSERT_EQ(cr.right - cr.left, kW * c.expectedScale);
        ASSERT_EQ(cr.bottom - cr.top, kH * c.expectedScale);
        // The game's own size stays what it asked for.
        EXPECT_EQ(GetHostCore().table.videoWidth, kW);
        EXPECT_EQ(GetHostCore().table.videoHeight, kH);
        EXPECT_EQ(Present(), "");
        ExpectClientShows(bpp);
        TearDown();
    }
}

struct DesktopCase {
    const char* name;
    const char* desktop;
    const char* modes;
    plat::ScaleFit fit;
    Rect frame;
    int32_t bpp;
    const char* line;
};

// Full screen without a mode of the game's size at any depth: the desktop's
// mode stays, at its depth, the popup covers it and the frame is scaled into
// it with black bars, instead of degrading to 8 bits and failing.
TEST_F(Presentation, FullScreenWithoutTheModeShowsTheFrameScaledOnTheDesktop) {
    const DesktopCase cases[] = {
        {"12x on 800x600", "800x600x32", "800x600x32@60,1024x768x32@60", plat::ScaleFit::Integer, {16, 12, 784, 588}, 32,
         "=> no 64x48 mode: full screen at the desktop's 800x600x32, the frame shown at 768x576\n"},
        {"16-bit desktop", "800x600x16", "800x600x16@60", plat::ScaleFit::Integer, {16, 12, 784, 588}, 16,
         "=> no 64x48 mode: full screen at the desktop's 800x600x16, the frame shown at 768x576\n"},
        // Only at 8 bits: no depth to degrade to either.
        {"the size only at 8 bits", "640x480x32", "64x48x8@60", plat::ScaleFit::Integer, {0, 0, 640, 480}, 32,
         "=> no 64x48 mode: full screen at the desktop's 640x480x32, the frame shown at 640x480\n"},
        {"none listed", "640x400x24", "none", plat::ScaleFit::Aspect, {53, 0, 586, 400}, 24,
         "=> no 64x48 mode: full screen at the desktop's 640x400x24, the frame shown at 533x400\n"},
        {"stretched", "640x400x32", "none", plat::ScaleFit::Stretch, {0, 0, 640, 400}, 32,
         "=> no 64x48 mode: full screen at the desktop's 640x400x32, the frame shown at 640x400\n"},
    };
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.name);
        scale_.fit = c.fit;
        Start({{"desktop", c.desktop}, {"modes", c.modes}}, test::VideoParams{kW, kH, 32, false});
        bool ok = false;
        const std::string log = LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        ASSERT_TRUE(ok) << log;
        EXPECT_NE(log.find(std::string("> [OK] DirectX5+ is installed.\n") + c.line), std::string::npos) << log;
        EXPECT_EQ(log.find("degrading"), std::string::npos) << log;
        EXPECT_EQ(GetHostCore().table.videoBpp, c.bpp);
        EXPECT_EQ(GetHostCore().table.windowed, 0);
        EXPECT_FALSE(plat::GetWindowSystem().screen.modeSet);
        const plat::WindowObject* w = plat::LiveWindow(GetWindowState().hostWindow);
        const plat::ScreenState& screen = plat::GetWindowSystem().screen;
        EXPECT_EQ((std::vector<int32_t>{w->outer.left, w->outer.top, w->outer.right, w->outer.bottom}),
                  (std::vector<int32_t>{0, 0, screen.width, screen.height}));
        const Rect& f = GetWindowState().frameRect;
        EXPECT_EQ((std::vector<int32_t>{f.left, f.top, f.right, f.bottom}),
                  (std::vector<int32_t>{c.frame.left, c.frame.top, c.frame.right, c.frame.bottom}));
        Surface* frame = GetFrameBuffer();
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x) frame->pixels[y * kW + x] = Pattern(x, y);
        DirtyTheScreen();
        EXPECT_EQ(Present(), "");
        ExpectClientShows(c.bpp);
        TearDown();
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
    // A failed first lock is retried once after a restore, and a second failure drops the frame. A
    // copy that fails with 0x887601c2, as a lost primary gives, is followed by another that shows
    // the frame; the other copy errors drop it after one line.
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
        // The surfaces are lost after Open, so set-up works normally and the next present is the
        // first to meet the loss.
        plat::LoseSurfaces(c.losePrimary, c.loseBack);
        const Rect client = GetWindowState().clientRect;
        EXPECT_EQ(Present(), c.expectedLog);
        if (c.shown) {
            ExpectFrameAt(client.left, client.top, 32);
        } else {
            // Pixel 1,1 is used because its pattern, bytes 06 0D 07 FF, is not black. Pixel 0,0
            // has no colour in any channel and could be mistaken for an empty screen.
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
    // The frame still counts as presented, although no pixel was converted into the back surface.
    EXPECT_EQ(plat::PresentCount(), before + 1);
    const Rect& c = GetWindowState().clientRect;
    // The frame's pattern at 3,3 is not black, so a 0 here shows that its colour did not get
    // through.
    EXPECT_EQ(ScreenBytes(c.left + 3, c.top + 3), std::vector<uint8_t>{0});
}

// A depth the program wrote without rebuilding never writes past the rows
// of the surface (checked by the sanitizer builds): 32-bit pixels fill only
// the columns a 16-bit pitch holds.
TEST_F(Presentation, DepthWrittenWithoutRebuildStaysInsideTheSurface) {
    Open({}, false, 16);
    // Only the host's field changes; the surfaces keep their 16-bit format and a row of 64 * 2 =
    // 128 bytes, room for 32 pixels of 4 bytes.
    GetHostCore().table.videoBpp = 32;
    EXPECT_EQ(Present(), "");
    for (int32_t x = 0; x < kW / 2; ++x) {
        // ScreenBytes still returns 2 bytes a column, so the 32-bit pixel x is put together from
        // columns 2x and 2x + 1; the last, 31, takes 62 and 63. The bottom row is read because a
        // write past its end would leave the surface.
        const std::vector<uint8_t> a = ScreenBytes(2 * x, kH - 1), b = ScreenBytes(2 * x + 1, kH - 1);
        std::vector<uint8_t> word = a;
        word.insert(word.end(), b.begin(), b.end());
        ASSERT_EQ(word, DisplayBytes(Pattern(x, kH - 1), 32)) << x;
    }
}

}  // namespace
}  // namespace zyn
