// The SDL backend in a real X server (Xvfb): the probe program's window,
// real keyboard and mouse input sent with xdotool, the window read back
// with ImageMagick. Skipped when those tools are missing.
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/x11_session.h"

namespace {

using namespace zyn::test;

::testing::Environment* const xserver = ::testing::AddGlobalTestEnvironment(new XServer);

// The probe running; Q ends it.
class Probe : public ChildProcess {
public:
    explicit Probe(const std::string& args) : ChildProcess("./platform_sdl_probe " + args) {}
    ~Probe() {
        X11Run("xdotool key q >/dev/null 2>&1");
        Wait(30000);
    }
};

class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb, xdotool or ImageMagick";
    }
};

TEST_F(SdlWindow, KeysCharactersAndMouseArriveAsMessages) {
    Probe probe("");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    const WindowBox box = FindWindow("ZynorSdlProbe");
    ASSERT_FALSE(box.id.empty()) << probe.Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    X11Run("xdotool key a F1 grave backslash Prior Next End BackSpace Return Up 5");
    EXPECT_TRUE(probe.WaitFor("KEYDOWN 65 first")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("CHAR 97")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("KEYUP 65")) << probe.Dump();
    for (const char* line : {"KEYDOWN 112 first", "KEYDOWN 220 first", "CHAR 92", "KEYDOWN 33 first",
                             "KEYDOWN 34 first", "KEYDOWN 35 first", "KEYDOWN 8 first", "CHAR 8", "KEYDOWN 13 first",
                             "CHAR 13", "KEYDOWN 38 first", "KEYDOWN 53 first", "CHAR 53"}) {
        EXPECT_TRUE(probe.WaitFor(line)) << line << "\n" << probe.Dump();
    }
    // Shift makes the capital; a character outside ASCII arrives as its Latin-1 byte.
    X11Run("xdotool key shift+b");
    EXPECT_TRUE(probe.WaitFor("CHAR 66")) << probe.Dump();
    // The key that types é on a French layout.
    X11Run("setxkbmap fr && xdotool key --delay 100 eacute; setxkbmap us");
    EXPECT_TRUE(probe.WaitFor("CHAR 233")) << probe.Dump();
    // Held down, the key repeats with the repeat bit.
    X11Run("xdotool keydown z; sleep 1; xdotool keyup z");
    EXPECT_TRUE(probe.WaitFor("KEYDOWN 90 repeat", 3000)) << probe.Dump();

    X11Run("xdotool mousemove " + std::to_string(box.x + 40) + " " + std::to_string(box.y + 30) + " click 1");
    EXPECT_TRUE(probe.WaitFor("MOUSEMOVE 40 30")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("LBUTTONDOWN 40 30")) << probe.Dump();
    EXPECT_TRUE(probe.WaitFor("LBUTTONUP 40 30")) << probe.Dump();
    X11Run("xdotool key q");
    EXPECT_TRUE(probe.WaitFor("QUIT 0")) << probe.Dump();
}

TEST_F(SdlWindow, PictureIsStretchedIntoTheClientArea) {
    Probe probe("");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const WindowBox box = FindWindow("ZynorSdlProbe");
    ASSERT_FALSE(box.id.empty()) << probe.Dump();
    const int x = box.x, y = box.y;
    // 100 x 75, half red, half blue, shown at 200 x 150.
    EXPECT_EQ(ScreenPixel(x + 5, y + 5), "255,0,0");
    EXPECT_EQ(ScreenPixel(x + 95, y + 140), "255,0,0");
    EXPECT_EQ(ScreenPixel(x + 105, y + 140), "0,0,255");
    EXPECT_EQ(ScreenPixel(x + 195, y + 5), "0,0,255");
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.height, 150);
    EXPECT_NE(Capture("xdotool search --name ZynorSdlProbe"), "");
}

TEST_F(SdlWindow, FullScreenAtSixteenBitsShowsTheSixteenBitColours) {
    Probe probe("--fullscreen 16");
    ASSERT_TRUE(probe.WaitFor("READY")) << probe.Dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Copied at (0, 0), unstretched: 5-6-5 full red and full blue.
    EXPECT_EQ(ScreenPixel(10, 10), "255,0,0");
    EXPECT_EQ(ScreenPixel(60, 70), "0,0,255");
    EXPECT_EQ(ScreenPixel(150, 150), "0,0,0");  // outside the picture
}

}  // namespace
