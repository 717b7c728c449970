// The showcase demo, headless: every asset the build made for it loads, the
// console commands of the demo answer, and "quit" ends the run in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"

namespace zyn {
namespace {

TEST(DemoRun, AssetsLoadAndConsoleCommandsAnswer) {
    // The demo's folder, linked file by file, so the run writes nothing there.
    test::GameFolder game("");
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_DIR))
        if (entry.is_regular_file()) std::filesystem::create_symlink(entry.path(), game.path() / entry.path().filename());
    const test::HostRun run = test::RunHost(
        ZYNOR_EXE, game, "timeout 60",
        "--frames 200 --virtual-clock 16 --input '5 press left 100 100; 6 release left 100 100; 8 down SPACE; "
        "10 down CONSOLE -; 11 type volume 0.5; 12 down ENTER; 13 type music next; 14 down ENTER; "
        "15 type nonsense; 16 down ENTER; 17 type quit; 18 down ENTER'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (const char* asset : {"demo.zft' (", "small.fnt' (", "ship.png' (48x32x32)", "glow.png' (32x32x32)",
                              "tiles.png' (64x32x32)", "spin.zan' (8 frames)",
                              "'click.wav' 44100/16/1 WAV (0.15s) ok", "'spark.wav' 44100/16/1 WAV",
                              "'tick.wav' 44100/16/1 WAV", "'ambience.ogg' 44100/16/2 Ogg (6.00s) streamed ok",
                              "'music: calm' NULL created ok", "'calm_2.ogg' 44100/16/2 Ogg (4.00s) decoded to PCM ok",
                              "'music: lively' NULL created ok", "'lively_1.ogg' 44100/16/2 Ogg (4.00s) streamed ok"})
        EXPECT_NE(run.out.find(asset), std::string::npos) << asset << "\n" << run.out;
    EXPECT_NE(run.out.find("demo: master volume 0.50\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" the lively list\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("demo: unknown command 'nonsense' (try help)\n"), std::string::npos) << run.out;
    // quit at frame 18 ends the run long before the frame limit.
    EXPECT_NE(run.out.find("demo: 18 frames in "), std::string::npos) << run.out;
}

// The demo's folder, linked file by file (the run writes nothing there),
// with a zynor.ini of the test's own.
void LinkDemo(const test::GameFolder& game, const std::string& ini) {
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_DIR))
        if (entry.is_regular_file() && entry.path().filename() != "zynor.ini")
            std::filesystem::create_symlink(entry.path(), game.path() / entry.path().filename());
    game.Write("zynor.ini", ini);
}

// A pad's left stick flies the ship: two runs alike but for the stick
// differ only where the ship was and where it went, 30 frames of 16 ms at
// 300 pixels a second to the right.
TEST(DemoRun, PadStickFliesTheShip) {
    const std::string common = "2 move 300 200; 3 pad 0 connect";
    test::Picture still, flown, stillBefore, flownBefore;
    for (bool stick : {false, true}) {
        test::GameFolder game("");
        // The stick's keys would move the spinner too: only its value here.
        LinkDemo(game, "pad_stick_keys 0\n");
        const std::string script = common + (stick ? "; 10 pad 0 axis left_x 1; 40 pad 0 axis left_x 0" : "");
        const test::HostRun run = test::RunHost(ZYNOR_EXE, game, "timeout 60",
                                                "--frames 45 --virtual-clock 16 --capture 9,45 --input '" + script + "'");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        (stick ? flown : still) = test::ReadPng((game.path() / "capture/frame_00045.png").string());
        (stick ? flownBefore : stillBefore) = test::ReadPng((game.path() / "capture/frame_00009.png").string());
    }
    ASSERT_FALSE(still.pixels.empty());
    ASSERT_EQ(still.width, flown.width);
    EXPECT_EQ(stillBefore.pixels, flownBefore.pixels) << "the pad alone changed the picture";
    // The ship is 48 x 32, drawn around its place (24, 16 to its top left).
    int left = still.width, right = -1, top = still.height, bottom = -1;
    for (int y = 0; y < still.height; ++y)
        for (int x = 0; x < still.width; ++x)
            if (still.At(x, y) != flown.At(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int moved = 30 * 16 * 300 / 1000;  // 144
    EXPECT_GE(left, 300 - 24) << "changes left of where the ship was";
    EXPECT_LE(left, 300 - 24 + 8);
    EXPECT_GE(right, 300 + moved + 24 - 8) << "the ship did not get there";
    EXPECT_LE(right, 300 + moved + 24 + 2);
    EXPECT_GE(top, 200 - 16);
    EXPECT_LE(bottom, 200 + 16);
}

}  // namespace
}  // namespace zyn
