// The Windows build under Wine on an X screen of 1024 x 768, which lists no
// 320 x 240 mode: the pixel game in a window at 3x, in full screen at the
// desktop's mode, and switched by Alt+Enter. The screen is read back whole:
// every game pixel must be a 3 x 3 block (our own stretch: the system's
// steps its source in fixed point and rounds a column off every third
// one) and the bars black. Skipped without Xvfb, xdotool, ImageMagick or Wine.
#include <gtest/gtest.h>

#include <string>

#include "tests/scaling/screen_picture.h"
#include "tests/wine/wine_session.h"

namespace {

using namespace zyn::test;

::testing::Environment* const xserver =
    ::testing::AddGlobalTestEnvironment(new XServer({"-ardelay", "60000"}, "1024x768x24"));
::testing::Environment* const prefix = ::testing::AddGlobalTestEnvironment(new WinePrefix);

constexpr const char* kTitle = kPixelGameTitle;
constexpr int kW = kPixelGameWidth, kH = kPixelGameHeight;
// Generous bounds: a loaded machine may take long, and nothing is timed.
constexpr int kStartMs = 60000;

class WineScaling : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up() || !WinePrefix::Up()) GTEST_SKIP() << "no Xvfb, xdotool, ImageMagick or Wine";
    }
    std::unique_ptr<ChildProcess> Run(const std::string& options, const std::string& env = "") {
        auto host = RunWineHost(game_, options, env);
        EXPECT_TRUE(host->WaitFor("pixel: ready", kStartMs)) << host->Dump();
        return host;
    }
    // The client area of the window Wine draws its own frame around: equal
    // borders, the caption above.
    static ScreenBox ClientOf(const WindowBox& box, int width, int height) {
        const int border = (box.width - width) / 2;
        return ScreenBox{box.x + border, box.y + box.height - height - border, width, height};
    }
    static void Quit(ChildProcess& host) { QuitPixelGame(host, kStartMs); }
    WineGameFolder game_{WindowsBuild() / "tests/pixel_game/prog.dll"};
};

TEST_F(WineScaling, WindowAtThreeTimesShowsEveryGamePixelAsABlock) {
    auto host = Run("--scale 3");
    EXPECT_TRUE(host->WaitFor("> window at 3x: 960x720", 0)) << host->Dump();
    const WindowBox box = FindWindow(kTitle);
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    EXPECT_EQ(AwaitScaledPicture(ClientOf(box, 3 * kW, 3 * kH), {0, 0, 3 * kW, 3 * kH}), "") << host->Dump();
    Quit(*host);
}

TEST_F(WineScaling, FullScreenWithoutTheModeScalesTheFrameOntoTheDesktop) {
    auto host = Run("", "PIXEL_GAME_WINDOWED=0");
    EXPECT_TRUE(host->WaitFor("=> no 320x240 mode: full screen at the desktop's 1024x768x32, the frame shown at 960x720", 0))
        << host->Dump();
    EXPECT_TRUE(host->WaitFor("pixel: init 320x240x32 full screen", 0)) << host->Dump();
    EXPECT_EQ(AwaitScaledPicture(kWholeScreen, kFullScreenFrame), "") << host->Dump();
    Quit(*host);
}

// Alt+Enter takes the window to full screen and back; the windowed field
// follows and the frame buffer is the one the game started with.
TEST_F(WineScaling, AltEnterSwitchesToFullScreenAndBack) {
    auto host = Run("--scale 2");
    ExpectAltEnterThereAndBack(*host, [](const WindowBox& box) { return ClientOf(box, 2 * kW, 2 * kH); }, kStartMs);
}

}  // namespace
