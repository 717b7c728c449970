// A run of the demo recorded headless on the real clock and replayed: every
// frame the same bytes, the game's lines the same; the recorded times drive
// the replay's clock; another program is refused unless forced; a recording
// cut short replays up to its last whole frame and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/replay/replay_support.h"

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

// Mouse, a click, keys held over frames, text typed, console lines.
constexpr const char* kInput =
    "5 move 300 200; 12 press left 300 200; 13 release left 300 200; 20 down SPACE; 24 up SPACE; "
    "30 down RIGHT; 60 up RIGHT; 70 type hi; 80 down CONSOLE -; 81 up CONSOLE; 82 type help; 83 down ENTER; "
    "84 up ENTER; 90 down CONSOLE -; 91 up CONSOLE; 100 down M; 101 up M";

class RecordedRun : public ::testing::Test {
protected:
    void SetUp() override { LinkDemo(game_); }

    // The live run, on the real clock: its passes take what they take.
    HostRun Live(const std::string& more = "") {
        return RunHost(ZYNOR_EXE, game_, "timeout 120",
                       std::string("--frames 120 --record rec.txt --capture all --capture-dir live --input '") + kInput +
                           "' " + more);
    }
    HostRun ReplayOf(const std::string& recording, const std::string& dir, const std::string& more = "") {
        return RunShell("cd '" + game_.path().string() + "' && timeout 120 '" + ZYNOR_EXE + "' --replay " + recording +
                        " --capture all --capture-dir " + dir + " " + more + " . </dev/null");
    }
    fs::path At(const std::string& name) const { return game_.path() / name; }

    GameFolder game_{""};
};

TEST_F(RecordedRun, RealClockRunReplaysFrameForFrame) {
    const HostRun live = Live();
    ASSERT_EQ(live.exitCode, 0) << live.out;
    const std::string recording = ReadText(At("rec.txt"));
    ASSERT_NE(recording.find("# program prog.so "), std::string::npos) << recording;
    ASSERT_NE(recording.find("\n# end after pass 121\n"), std::string::npos) << recording;
    ASSERT_EQ(FrameFiles(At("live")).size(), 120u);

    const HostRun replay = ReplayOf("rec.txt", "replay");
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_EQ(DifferingFrames(At("live"), At("replay")), std::vector<std::string>{}) << replay.out;
    EXPECT_EQ(FrameFiles(At("replay")).size(), 120u);
    EXPECT_EQ(GameLines(replay.out), GameLines(live.out)) << replay.out;
    EXPECT_NE(replay.out.find("demo: commands: help,"), std::string::npos) << replay.out;
}

// The frames follow the recorded times: one pass given 500 ms more shows
// the demo's motion further on from that pass, and nothing before it changes.
TEST_F(RecordedRun, RecordedTimesDriveTheClock) {
    ASSERT_EQ(Live().exitCode, 0);
    const std::string recording = ReadText(At("rec.txt"));
    const size_t at = recording.find("\n50 time ");
    ASSERT_NE(at, std::string::npos) << recording;
    const size_t end = recording.find('\n', at + 1);
    const int ms = std::stoi(recording.substr(at + 9, end - at - 9));
    WriteText(At("slow.txt"), recording.substr(0, at) + "\n50 time " + std::to_string(ms + 500) + recording.substr(end));

    const HostRun replay = ReplayOf("slow.txt", "slow");
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    std::vector<std::string> differ = DifferingFrames(At("live"), At("slow"));
    ASSERT_FALSE(differ.empty());
    EXPECT_EQ(differ.front(), FrameName(50));
    EXPECT_EQ(differ.size(), 71u);  // frames 50 to 120
}

TEST_F(RecordedRun, AnotherProgramIsRefusedUnlessForced) {
    ASSERT_EQ(Live().exitCode, 0);
    // The same program with one more byte: it still loads, but it is not the one recorded.
    fs::remove(At("prog.so"));
    WriteText(At("prog.so"), ReadText(fs::path(DEMO_DIR) / "prog.so") + '\0');

    const HostRun refused = ReplayOf("rec.txt", "refused");
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_NE(refused.out.find("<= Replay refused: the program is not the one recorded (prog.so "), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("--force-replay replays it anyway\n"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("=> Prog init"), std::string::npos) << refused.out;

    const HostRun forced = ReplayOf("rec.txt", "forced", "--force-replay");
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_NE(forced.out.find("); replayed anyway\n"), std::string::npos) << forced.out;
    EXPECT_EQ(DifferingFrames(At("live"), At("forced")), std::vector<std::string>{});
}

// A recording whose writer stopped in the middle of a line (a crash, a full
// disk): the replay runs every pass that read its time, then ends with a line.
TEST_F(RecordedRun, CutShortRecordingReplaysToItsLastWholeFrame) {
    ASSERT_EQ(Live().exitCode, 0);
    const std::string recording = ReadText(At("rec.txt"));
    const size_t at = recording.find("\n71 time ");
    ASSERT_NE(at, std::string::npos);
    // Cut inside the line after pass 70's time: "71 type hi" loses its end.
    const size_t pass70 = recording.rfind("\n70 time ", at);
    ASSERT_NE(pass70, std::string::npos);
    const size_t cut = recording.find('\n', pass70 + 1) + 4;
    WriteText(At("cut.txt"), recording.substr(0, cut));

    const HostRun replay = ReplayOf("cut.txt", "cut");
    EXPECT_EQ(replay.exitCode, 0) << replay.out;
    const std::string line =
        "platform: cut.txt is cut short after pass 70 (its last line is incomplete): the replay ends there\n";
    EXPECT_NE(replay.out.find(line), std::string::npos) << replay.out;
    EXPECT_EQ(replay.out.find(line), replay.out.rfind(line)) << replay.out;
    const std::vector<std::string> frames = FrameFiles(At("cut"));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.size(), 70u);
    EXPECT_EQ(frames.back(), FrameName(70));
    EXPECT_EQ(DifferingFrames(At("cut"), At("live")), std::vector<std::string>{});
    EXPECT_NE(replay.out.find("-Shutdown Core"), std::string::npos) << replay.out;
}

}  // namespace
}  // namespace zyn::test
