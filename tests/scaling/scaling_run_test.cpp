// The real zynor on the headless backend with the pixel game: the window
// scale from the command line and zynor.ini, and Alt+Enter from an input
// script, read back from the backend's captures. The headless desktop is
// 1024 x 768 and lists no 320 x 240 mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"
#include "tests/scaling/scaled_picture.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;
using test::ScreenBox;

constexpr int kW = 320, kH = 240;

struct PixelRun {
    GameFolder game{PIXEL_GAME};
    HostRun result;

    PixelRun(const std::string& options, const std::string& settings = "", const std::string& env = "") {
        if (!settings.empty()) game.Write("zynor.ini", settings);
        result = test::RunHost(ZYNOR_EXE, game, env + " timeout 60",
                               "--capture-dir '" + (game.path() / "capture").string() + "' " + options);
    }
    // What is wrong with the captured frame (the client area, or the whole
    // screen in full screen) against the picture in `frame`; "" when nothing.
    std::string WrongIn(int number, int width, int height, const ScreenBox& frame) const {
        char name[32];
        snprintf(name, sizeof name, "frame_%05d.png", number);
        const test::Picture p = test::ReadPng((game.path() / "capture" / name).string());
        if (p.width != width || p.height != height)
            return "capture " + std::to_string(number) + " is " + std::to_string(p.width) + "x" + std::to_string(p.height);
        std::vector<uint8_t> rgb;
        for (uint32_t v : p.pixels) rgb.insert(rgb.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        return test::WrongPixels(rgb, width, height, frame, kW, kH);
    }
    int Count(const std::string& line) const {
        const std::vector<std::string> lines = result.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

struct ScaleCase {
    const char* name;
    const char* options;
    const char* settings;
    int scale;
};

// The window's scale: --scale, window_scale N or auto (the largest whole
// scale at which the window fits 1024 x 768: 3), the command line first.
TEST(ScalingRun, WindowScaleFromTheCommandLineAndTheSettings) {
    const ScaleCase cases[] = {
        {"default", "", "", 1},
        {"--scale 2", "--scale 2", "", 2},
        {"--scale=auto", "--scale=auto", "", 3},
        {"window_scale 2", "", "window_scale 2\n", 2},
        {"window_scale auto", "", "window_scale auto\n", 3},
        {"the command line wins", "--scale 1", "window_scale 3\n", 1},
        {"a bad setting is said and ignored", "", "window_scale big\n", 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRun run(std::string("--frames 3 --capture 2 ") + c.options, c.settings);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        EXPECT_EQ(run.Count("pixel: init 320x240x32 windowed"), 1) << run.result.out;
        const int w = kW * c.scale, h = kH * c.scale;
        EXPECT_EQ(run.WrongIn(2, w, h, {0, 0, w, h}), "") << run.result.out;
        EXPECT_EQ(run.Count("> window at " + std::to_string(c.scale) + "x: " + std::to_string(w) + "x" +
                            std::to_string(h)),
                  c.scale == 1 ? 0 : 1)
            << run.result.out;
    }
    const PixelRun bad("--frames 1", "window_scale big\n");
    EXPECT_EQ(bad.Count("WARN: zynor.ini line 1: 'big' is not a scale of 1 or more, or auto, for window_scale, ignored"),
              1)
        << bad.result.out;
}

TEST(ScalingRun, BadScaleOnTheCommandLineStops) {
    for (const char* value : {"0", "-2", "two", "2x"}) {
        SCOPED_TRACE(value);
        const PixelRun run(std::string("--frames 1 --scale ") + value);
        EXPECT_EQ(run.result.exitCode, 2) << run.result.out;
        EXPECT_NE(run.result.out.find(std::string("zynor: bad value for --scale: '") + value +
                                      "' (want a whole scale of 1 or more, or auto)"),
                  std::string::npos)
            << run.result.out;
    }
}

struct ToggleCase {
    const char* name;
    const char* script;
    const char* settings;
    int switches;            // "=> Alt+Enter" lines
    bool fullScreenAtEnd;    // the last capture (frame 11)
};

// Alt+Enter switches between the window and full screen at the desktop's
// mode, frame 3x in the middle; the windowed field follows and the frame
// buffer stays the game's. A repeat of the key, Enter alone and
// fullscreen_toggle 0 switch nothing.
TEST(ScalingRun, AltEnterSwitchesBetweenWindowAndFullScreen) {
    const ToggleCase cases[] = {
        {"once", "5 down ALT; 5 down ENTER; 6 up ENTER; 6 up ALT", "", 1, true},
        {"and back", "5 down ALT; 5 down ENTER; 6 up ENTER; 8 down ENTER; 9 up ENTER; 9 up ALT", "", 2, false},
        {"held, repeating", "5 down ALT; 5 down ENTER; 6 repeat ENTER; 7 repeat ENTER; 8 up ENTER; 8 up ALT", "", 1,
         true},
        {"Enter alone", "5 down ENTER; 6 up ENTER", "", 0, false},
        {"turned off", "5 down ALT; 5 down ENTER; 6 up ENTER; 6 up ALT", "fullscreen_toggle 0\n", 0, false},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelRun run(std::string("--frames 12 --capture 4,11 --input '") + c.script + "'", c.settings);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        EXPECT_EQ(run.Count("=> Alt+Enter: full screen") + run.Count("=> Alt+Enter: window"), c.switches)
            << run.result.out;
        EXPECT_EQ(run.Count("pixel: windowed 0, 320x240x32, frame buffer kept"), c.switches >= 1 ? 1 : 0)
            << run.result.out;
        EXPECT_EQ(run.Count("pixel: windowed 1, 320x240x32, frame buffer kept"), c.switches >= 2 ? 2 : 1)
            << run.result.out;
        EXPECT_EQ(run.Count("pixel: shutdown"), 1) << run.result.out;
        EXPECT_EQ(run.WrongIn(4, kW, kH, {0, 0, kW, kH}), "");
        if (c.fullScreenAtEnd)
            EXPECT_EQ(run.WrongIn(11, 1024, 768, {32, 24, 960, 720}), "");
        else
            EXPECT_EQ(run.WrongIn(11, kW, kH, {0, 0, kW, kH}), "");
    }
}

}  // namespace
}  // namespace zyn
