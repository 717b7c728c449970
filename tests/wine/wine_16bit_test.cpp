// The Windows build under Wine on an X screen of 640 x 480 at 16 bits, where
// the display lists no deeper modes: full screen degrades to 16 bits, a
// window takes the desktop's 16 bits, and both show the game's colours; a
// size the display has no mode for is scaled onto the desktop's 16 bits.
// Skipped without Xvfb, xdotool, ImageMagick or Wine.
#include <gtest/gtest.h>

#include <string>

#include "tests/wine/wine_session.h"

namespace {

using namespace zyn::test;

::testing::Environment* const xserver = ::testing::AddGlobalTestEnvironment(new XServer({}, "640x480x16"));
::testing::Environment* const prefix = ::testing::AddGlobalTestEnvironment(new WinePrefix);

TEST(Wine16, FullScreenDegradesTo16BitsAndShowsTheFrame) {
    if (!XServer::Up() || !WinePrefix::Up()) GTEST_SKIP() << "no Xvfb, xdotool, ImageMagick or Wine";
    WineGameFolder game(WindowsBuild() / "tests/wine_game/prog.dll");
    auto host = RunWineHost(game, "", "WINE_GAME_WINDOWED=0 WINE_GAME_SIZE=640x480x32");
    ASSERT_TRUE(host->WaitFor("game: init 640x480x16", 60000)) << host->Dump();
    for (const char* line : {"=> degrading to 24-bits.", "=> degrading to 16-bits.", "Selected mode 640x480x16@0"}) {
        EXPECT_TRUE(host->WaitFor(line, 0)) << line << "\n" << host->Dump();
    }
    // Red, green, blue and white are exact in 5-6-5.
    EXPECT_EQ(AwaitScreenPixel(160, 120, "255,0,0"), "255,0,0") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(480, 120, "0,255,0"), "0,255,0") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(160, 360, "0,0,255"), "0,0,255") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(639, 479, "255,255,255"), "255,255,255") << host->Dump();
    X11Run("xdotool keydown q");
    EXPECT_TRUE(host->WaitFor("game: Q pressed, quitting", 60000)) << host->Dump();
    X11Run("xdotool keyup q");
    EXPECT_EQ(host->Wait(60000), 0) << host->Dump();
}

// 300 x 200 has no mode: the desktop's 640 x 480 at 16 bits, the frame at 2x
// in the middle (600 x 400 from 20, 40), black bars around it.
TEST(Wine16, FullScreenWithoutTheModeScalesOntoTheSixteenBitDesktop) {
    if (!XServer::Up() || !WinePrefix::Up()) GTEST_SKIP() << "no Xvfb, xdotool, ImageMagick or Wine";
    WineGameFolder game(WindowsBuild() / "tests/wine_game/prog.dll");
    auto host = RunWineHost(game, "", "WINE_GAME_WINDOWED=0 WINE_GAME_SIZE=300x200x32");
    ASSERT_TRUE(host->WaitFor("game: init 300x200x16", 60000)) << host->Dump();
    EXPECT_TRUE(host->WaitFor("=> no 300x200 mode: full screen at the desktop's 640x480x16, the frame shown at 600x400", 0))
        << host->Dump();
    const struct {
        int x, y;
        const char* colour;
    } samples[] = {{170, 140, "255,0,0"}, {470, 140, "0,255,0"}, {170, 340, "0,0,255"}, {470, 340, "255,255,255"},
                   {20, 40, "255,0,0"},   {619, 439, "255,255,255"}, {19, 240, "0,0,0"}, {620, 240, "0,0,0"},
                   {320, 39, "0,0,0"},    {320, 440, "0,0,0"}};
    for (const auto& p : samples) {
        EXPECT_EQ(AwaitScreenPixel(p.x, p.y, p.colour), p.colour) << p.x << "," << p.y << "\n" << host->Dump();
    }
    X11Run("xdotool keydown q");
    EXPECT_TRUE(host->WaitFor("game: Q pressed, quitting", 60000)) << host->Dump();
    X11Run("xdotool keyup q");
    EXPECT_EQ(host->Wait(60000), 0) << host->Dump();
}

TEST(Wine16, WindowTakesTheDesktopsDepthAndShowsTheFrame) {
    if (!XServer::Up() || !WinePrefix::Up()) GTEST_SKIP() << "no Xvfb, xdotool, ImageMagick or Wine";
    WineGameFolder game(WindowsBuild() / "tests/wine_game/prog.dll");
    auto host = RunWineHost(game, "");
    ASSERT_TRUE(host->WaitFor("game: init 320x240x16", 60000)) << host->Dump();
    const WindowBox box = FindWindow("^Wine test game$");
    ASSERT_FALSE(box.id.empty()) << host->Dump();
    const int border = (box.width - 320) / 2;
    const int x = box.x + border;
    const int y = box.y + box.height - 240 - border;
    EXPECT_EQ(AwaitScreenPixel(x + 80, y + 60, "255,0,0"), "255,0,0") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(x + 240, y + 60, "0,255,0"), "0,255,0") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(x + 80, y + 180, "0,0,255"), "0,0,255") << host->Dump();
    EXPECT_EQ(AwaitScreenPixel(x + 240, y + 180, "255,255,255"), "255,255,255") << host->Dump();
    X11Run("xdotool keydown q");
    EXPECT_TRUE(host->WaitFor("game: Q pressed, quitting", 60000)) << host->Dump();
    X11Run("xdotool keyup q");
    EXPECT_EQ(host->Wait(60000), 0) << host->Dump();
}

}  // namespace
