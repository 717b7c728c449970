// The real zynor on the SDL backend in an X server of 1024 x 768 (Xvfb), which
// has no 320 x 240 mode: the pixel game at a window scale, in a window the
// user resized, in full screen at the desktop's mode, and switched by
// Alt+Enter. The screen is read back whole: every game pixel must be an
// N x N block and the bars black. Skipped when Xvfb, xdotool or ImageMagick
// are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/host/run_host.h"
#include "tests/scaling/screen_picture.h"
#include "tests/support/x11_session.h"

namespace {

using namespace zyn::test;

::testing::Environment* const xserver =
    ::testing::AddGlobalTestEnvironment(new XServer({"-ardelay", "60000"}, "1024x768x24"));

constexpr const char* kTitle = kPixelGameTitle;
constexpr int kW = kPixelGameWidth, kH = kPixelGameHeight;
// Generous bounds: a loaded machine may take long, and nothing is timed.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 30000;

class ScalingSdl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb, xdotool or ImageMagick";
    }
    // The host on the pixel game's folder; `env`: more VAR=value words.
    std::unique_ptr<ChildProcess> Run(const std::string& options, const std::string& env = "") {
        auto host = std::make_unique<ChildProcess>("env " + env + " '" + std::string(ZYNOR_EXE) + "' --platform sdl " +
                                                   options + " '" + game_.path().string() + "'");
        EXPECT_TRUE(host->WaitFor("pixel: ready", kStartMs)) << host->Dump();
        return host;
    }
    static void Quit(ChildProcess& host) { QuitPixelGame(host, kStepMs); }
    GameFolder game_{PIXEL_GAME};
};

struct WindowCase {
    const char* name;
    const char* options;
    int scale;
    const char* line;
};

class ScaledWindow : public ScalingSdl, public ::testing::WithParamInterface<WindowCase> {};

// The window opens at N times the game's size; the game still sees 320 x 240.
TEST_P(ScaledWindow, ShowsEveryGamePixelAsABlock) {
    const WindowCase& c = GetParam();
    auto host = Run(c.options);
    EXPECT_TRUE(host->WaitFor(c.line, 0)) << host->Dump();
    EXPECT_TRUE(host->WaitFor("pixel: init 320x240x32 windowed", 0)) << host->Dump();
    const WindowBox box = FindWindow(kTitle);
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    ASSERT_EQ(box.width, kW * c.scale);
    ASSERT_EQ(box.height, kH * c.scale);
    EXPECT_EQ(AwaitScaledPicture({box.x, box.y, box.width, box.height}, {0, 0, box.width, box.height}), "")
        << host->Dump();
    Quit(*host);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWindow,
                         ::testing::Values(WindowCase{"two", "--scale 2", 2, "> window at 2x: 640x480"},
                                           // 1016 x 741 of the screen is left for the client area.
                                           WindowCase{"auto", "--scale auto", 3, "> window at 3x: 960x720"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The user makes the window 800 x 600: the frame at 2x in the middle with
// black bars, and a click lands on the game pixel under it; on a bar it is
// held to the frame's edge.
TEST_F(ScalingSdl, ResizedWindowKeepsWholeScalesAndTheMouseInGamePixels) {
    auto host = Run("");
    WindowBox box = FindWindow(kTitle);
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    // At the top left, so that all of it is on the screen.
    X11Run("xdotool windowmove " + box.id + " 0 0 windowsize " + box.id + " 800 600");
    for (int i = 0; i < 100 && (box.width != 800 || box.height != 600 || box.x != 0 || box.y != 0); ++i)
        box = FindWindow(kTitle);
    ASSERT_EQ(box.width, 800);
    ASSERT_EQ(box.height, 600);
    EXPECT_EQ(AwaitScaledPicture({box.x, box.y, 800, 600}, {80, 60, 640, 480}), "") << host->Dump();
    X11Run("xdotool mousemove " + std::to_string(box.x + 80 + 2 * 100 + 1) + " " + std::to_string(box.y + 60 + 2 * 50 + 1) +
           " click 1");
    EXPECT_TRUE(host->WaitFor("pixel: click 100 50", kStepMs)) << host->Dump();
    X11Run("xdotool mousemove " + std::to_string(box.x + 10) + " " + std::to_string(box.y + 60 + 2 * 120) + " click 1");
    EXPECT_TRUE(host->WaitFor("pixel: click 0 120", kStepMs)) << host->Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    Quit(*host);
}

// Asked for full screen at 320 x 240, which this display does not have: the
// desktop's mode, the frame at 3x in the middle, the game's depth the desktop's.
TEST_F(ScalingSdl, FullScreenWithoutTheModeScalesTheFrameOntoTheDesktop) {
    auto host = Run("", "PIXEL_GAME_WINDOWED=0");
    EXPECT_TRUE(host->WaitFor("=> no 320x240 mode: full screen at the desktop's 1024x768x32, the frame shown at 960x720", 0))
        << host->Dump();
    EXPECT_TRUE(host->WaitFor("pixel: init 320x240x32 full screen", 0)) << host->Dump();
    EXPECT_EQ(AwaitScaledPicture(kWholeScreen, kFullScreenFrame), "") << host->Dump();
    const WindowBox box = FindWindow(kTitle);
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    Quit(*host);
}

// Alt+Enter takes the window to full screen and back; the windowed field
// follows and the frame buffer is the one the game started with.
TEST_F(ScalingSdl, AltEnterSwitchesToFullScreenAndBack) {
    auto host = Run("--scale 2");
    // Without a window manager the window is its client area.
    ExpectAltEnterThereAndBack(*host, [](const WindowBox& box) { return ScreenBox{box.x, box.y, 2 * kW, 2 * kH}; },
                               kStepMs);
}

// fullscreen_toggle 0 leaves Alt+Enter as it was: nothing switches.
TEST_F(ScalingSdl, AltEnterTurnedOffLeavesTheWindow) {
    game_.Write("zynor.ini", "fullscreen_toggle 0\n");
    auto host = Run("");
    const WindowBox box = FindWindow(kTitle);
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    // The keys are taken in order: by the time Q ends the run, Alt+Enter was seen.
    X11Run("xdotool keydown alt keydown Return keyup Return keyup alt");
    HoldKeysUntil("q", "pixel: shutdown", *host, kStepMs);
    EXPECT_EQ(host->Wait(kStepMs), 0) << host->Dump();
    const std::vector<std::string> lines = host->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "=> Alt+Enter: full screen"), 0) << host->Dump();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("pixel: windowed", 0) == 0; }), 1)
        << host->Dump();
}

}  // namespace
