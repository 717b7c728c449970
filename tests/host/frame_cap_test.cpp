// The frame cap on the headless backend's virtual clock, where the time a
// frame step sees is exact: --max-fps N (max_fps N, ZYNOR_MAX_FPS) spaces
// frames 1000 / N ms apart by sleeping, and vsync whose wait does not wait
// (the headless display has none) is paced to the refresh once frames are
// seen to come much faster.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run_host.h"

namespace zyn::test {
namespace {

struct CapCase {
    const char* name;
    const char* ini;
    const char* env;
    const char* args;
    double periodMs;  // of the paced frames; 0: none is paced
    bool fastFirst;   // frames come as fast as they can until the pacing starts
    const char* line; // what is said about the cap ("" for nothing)
};

// Milliseconds of each frame step, as the game saw them.
std::vector<int> Deltas(const HostRun& run) {
    std::vector<int> ms;
    for (const std::string& line : run.Lines()) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "test: dt %lf", &seconds) == 1) ms.push_back(static_cast<int>(seconds * 1000 + 0.5));
    }
    return ms;
}

class FrameCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(FrameCap, SpacesFrames) {
    const CapCase& c = GetParam();
    GameFolder game(TEST_GAME);
    game.Write("zynor.ini", c.ini);
    const HostRun run = RunHost(ZYNOR_EXE, game, std::string("ZT_QUIT_AFTER=0 ") + c.env,
                                std::string("--frames 80 --virtual-clock 1 ") + c.args);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<int> all = Deltas(run);
    ASSERT_EQ(all.size(), 80u) << run.out;
    // The first two frames start the count; so does the first paced one.
    size_t at = 2;
    if (c.fastFirst || c.periodMs == 0) {
        const double fast = c.periodMs == 0 ? 1.5 : c.periodMs / 2;
        while (at < all.size() && all[at] < fast) ++at;
        EXPECT_GT(at, 2u) << run.out;
    }
    if (c.periodMs == 0) {
        EXPECT_EQ(at, all.size()) << "paced\n" << run.out;
    } else {
        ASSERT_LT(at + 20, all.size()) << "not paced\n" << run.out;
        // Whole milliseconds around the period, adding up to it.
        int total = 0;
        for (size_t i = at + 1; i < all.size(); ++i) {
            EXPECT_GE(all[i], static_cast<int>(c.periodMs)) << "frame " << i + 1 << "\n" << run.out;
            EXPECT_LE(all[i], static_cast<int>(c.periodMs) + 1) << "frame " << i + 1 << "\n" << run.out;
            total += all[i];
        }
        EXPECT_NEAR(total, c.periodMs * static_cast<double>(all.size() - at - 1), 1.0) << run.out;
    }
    if (*c.line) {
        EXPECT_NE(run.out.find(std::string(c.line) + "\n"), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(run.out.find("> frame cap"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("> vsync"), std::string::npos) << run.out;
    }
}

constexpr char kVsyncLine[] = "> vsync does not wait here: frames paced to 60 Hz by the timer";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameCap,
    ::testing::Values(
        // The default: a frame as soon as a millisecond has passed.
        CapCase{"none", "", "", "", 0, false, ""},
        CapCase{"max_fps_option", "", "", "--max-fps 50", 20, false,
                "> frame cap: 50 frames a second, paced by the timer"},
        CapCase{"max_fps_setting", "max_fps 25\n", "", "", 40, false,
                "> frame cap: 25 frames a second, paced by the timer"},
        CapCase{"max_fps_environment", "", "ZYNOR_MAX_FPS=100", "", 10, false,
                "> frame cap: 100 frames a second, paced by the timer"},
        CapCase{"the_command_line_wins", "max_fps 25\n", "", "--max-fps=0", 0, false, ""},
        CapCase{"fractional_period", "", "", "--max-fps 60", 1000.0 / 60, false,
                "> frame cap: 60 frames a second, paced by the timer"},
        // Frames a millisecond apart show that the wait does not wait.
        CapCase{"vsync_that_does_not_wait", "", "", "--vsync", 1000.0 / 60, true, kVsyncLine},
        CapCase{"vsync_setting", "vsync 1\n", "", "", 1000.0 / 60, true, kVsyncLine},
        // A cap over the refresh gives way to it; one under it needs no second.
        CapCase{"vsync_over_a_cap", "", "", "--vsync --max-fps 500", 1000.0 / 60, true, kVsyncLine},
        CapCase{"vsync_under_a_cap", "", "", "--vsync --max-fps 30", 1000.0 / 30, false,
                "> frame cap: 30 frames a second, paced by the timer"}),
    [](const auto& test) { return std::string(test.param.name); });

// Frames a refresh apart are what a working wait gives: no second pacing.
TEST(FrameCap, VsyncAtTheRefreshIsLeftAlone) {
    GameFolder game(TEST_GAME);
    const HostRun run = RunHost(ZYNOR_EXE, game, "ZT_QUIT_AFTER=0", "--frames 80 --virtual-clock 16 --vsync");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<int> all = Deltas(run);
    ASSERT_EQ(all.size(), 80u) << run.out;
    EXPECT_EQ(std::vector<int>(all.begin() + 1, all.end()), std::vector<int>(79, 16)) << run.out;
    EXPECT_EQ(run.out.find("> vsync"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zyn::test
