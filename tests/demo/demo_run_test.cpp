// The showcase demo, headless: every asset the build made for it loads, the
// console commands of the demo answer, and "quit" ends the run in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace zyn
