// How a headless run ends: by itself without a key wait, even started from
// a terminal, and through the orderly shutdown on Ctrl+C and SIGTERM.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run_host.h"
#include "tests/support/x11_session.h"

namespace zyn::test {
namespace {

const std::string kExe = ZYNOR_EXE;
const std::string kGame = TEST_GAME;

// Generous bounds for a loaded machine; nothing here is timed.
constexpr int kRunMs = 60000;

std::string HeadlessCommand(const GameFolder& game, const std::string& env, const std::string& args) {
    return "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " '" + kExe + "' --platform headless " + args + " '" +
           game.path().string() + "'";
}

struct EndCase {
    const char* name;
    const char* env;
    const char* args;
};

class HeadlessRunEnd : public ::testing::TestWithParam<EndCase> {};

// Started from a terminal, where a key could be pressed, the run still ends
// by itself: nobody watches a headless run.
TEST_P(HeadlessRunEnd, EndsWithoutWaitingForAKey) {
    GameFolder game(kGame);
    ChildProcess host(HeadlessCommand(game, GetParam().env, GetParam().args), true);
    ASSERT_TRUE(host.Started());
    EXPECT_EQ(host.Wait(kRunMs), 0) << host.Dump();
    EXPECT_FALSE(host.WaitFor("<Press enter to exit>", 0)) << host.Dump();
    EXPECT_TRUE(host.WaitFor("-Shutdown Core", 0)) << host.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessRunEnd,
                         ::testing::Values(EndCase{"game_quits", "ZT_QUIT_AFTER=3", ""},
                                           EndCase{"frame_limit", "ZT_QUIT_AFTER=0", "--frames 3"}),
                         [](const auto& test) { return std::string(test.param.name); });

struct SignalCase {
    const char* name;
    int number;
    const char* args;
};

class HeadlessSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(HeadlessSignal, EndsThroughTheOrderlyShutdown) {
    GameFolder game(kGame);
    ChildProcess host(HeadlessCommand(game, "ZT_QUIT_AFTER=0", GetParam().args));
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(host.WaitFor("test: frame 2 ok", kRunMs)) << host.Dump();
    host.Signal(GetParam().number);
    EXPECT_EQ(host.Wait(kRunMs), 0) << host.Dump();
    // The game's own Shutdown ran, then the host's.
    const std::vector<std::string> lines = host.Lines();
    auto shutdown = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("test: shutdown after ", 0) == 0; });
    ASSERT_NE(shutdown, lines.end()) << host.Dump();
    EXPECT_NE(std::find(shutdown, lines.end(), "-Shutdown Core"), lines.end()) << host.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessSignal,
                         ::testing::Values(SignalCase{"interrupt", SIGINT, ""}, SignalCase{"terminate", SIGTERM, ""},
                                           // Each frame ten seconds of sound and 192 turns of the feeding thread.
                                           SignalCase{"terminate_on_the_largest_virtual_step", SIGTERM,
                                                      "--virtual-clock 10000"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zyn::test
