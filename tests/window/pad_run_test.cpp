// Gamepads as keys on the real zynor, driven by the headless script's pads:
// the keys zynor.ini's pad_* settings name (by default the arrows, Space,
// Enter, Escape) go down and up as a keyboard's would, several pads share
// them, and the analog values land in their input value slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/run_host.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;
using test::RunHost;

HostRun RunPads(const std::string& ini, const std::string& env, const std::string& script, int frames) {
    GameFolder game(INPUT_GAME);
    game.Write("zynor.ini", ini);
    return RunHost(ZYNOR_EXE, game, env + " timeout 60",
                   "--frames " + std::to_string(frames) + " --input '" + script + "'");
}

std::string Frame(const HostRun& run, int n) {
    const std::string tag = "game: frame " + std::to_string(n) + " ";
    for (const std::string& line : run.Lines())
        if (line.rfind(tag, 0) == 0) return line.substr(tag.size(), line.find(" mouse") - tag.size());
    return "(no frame " + std::to_string(n) + ")";
}

struct PadCase {
    const char* name;
    const char* ini;
    const char* watch;   // state words logged
    std::string script;
    std::vector<std::string> frames;  // frames 1.. as the game reads them
};

class PadKeys : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadKeys, PressKeysAsAKeyboardWould) {
    const PadCase& c = GetParam();
    const HostRun run = RunPads(c.ini, std::string("ZI_WATCH=") + c.watch, c.script, static_cast<int>(c.frames.size()));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(Frame(run, static_cast<int>(i) + 1), c.frames[i]) << "frame " << i + 1 << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PadKeys,
    ::testing::Values(
        PadCase{"defaults", "", "32,13,27,37,38",
                "1 pad 0 connect; 2 pad 0 down a; 3 pad 0 up a; 3 pad 0 down start; 4 pad 0 down back; "
                "5 pad 0 down left; 5 pad 0 down up; 6 pad 0 up left",
                {"32=0 13=0 27=0 37=0 38=0", "32=3 13=0 27=0 37=0 38=0", "32=0 13=3 27=0 37=0 38=0",
                 "32=0 13=2 27=3 37=0 38=0", "32=0 13=2 27=2 37=3 38=3", "32=0 13=2 27=2 37=0 38=2"}},
        // The left stick presses past half its travel and lets go under 0.4.
        PadCase{"stick", "", "37,39,40",
                "1 pad 0 connect; 2 pad 0 axis left_x -0.45; 3 pad 0 axis left_x -0.6; 4 pad 0 axis left_x -0.45; "
                "5 pad 0 axis left_x -0.3; 6 pad 0 axis left_x 1; 6 pad 0 axis left_y 0.7",
                {"37=0 39=0 40=0", "37=0 39=0 40=0", "37=3 39=0 40=0", "37=2 39=0 40=0", "37=0 39=0 40=0",
                 "37=0 39=3 40=3"}},
        PadCase{"stick_keys_off", "pad_stick_keys 0\n", "37,39",
                "1 pad 0 connect; 2 pad 0 axis left_x -1; 3 pad 0 down left", {"37=0 39=0", "37=0 39=0", "37=3 39=0"}},
        // A key is up once no pad holds it: the d-pad of one, the stick of another.
        PadCase{"two_pads", "", "37",
                "1 pad 0 connect; 1 pad 1 connect; 2 pad 0 down left; 3 pad 1 axis left_x -1; 4 pad 0 up left; "
                "5 pad 1 axis left_x 0",
                {"37=0", "37=3", "37=2", "37=2", "37=0"}},
        PadCase{"disconnected_while_held", "", "32,37",
                "1 pad 0 connect; 2 pad 0 down a; 2 pad 0 down left; 3 pad 0 disconnect", {"32=0 37=0", "32=3 37=3", "32=0 37=0"}},
        PadCase{"table_in_zynor_ini", "pad_a CTRL\npad_b x\npad_left none\npad_right_trigger F5\n", "17,88,37,116,32",
                "1 pad 0 connect; 2 pad 0 down a; 2 pad 0 down b; 2 pad 0 down left; 3 pad 0 axis right_trigger 0.8; "
                "4 pad 0 axis right_trigger 0.2",
                {"17=0 88=0 37=0 116=0 32=0", "17=3 88=3 37=0 116=0 32=0", "17=2 88=2 37=0 116=3 32=0",
                 "17=2 88=2 37=0 116=0 32=0"}},
        // Buttons not in the table, and pads never plugged in, press nothing.
        PadCase{"unmapped", "", "32", "2 pad 0 down a; 3 pad 0 connect; 4 pad 0 down x; 4 pad 0 down guide",
                {"32=0", "32=0", "32=0", "32=0"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PadValues, SticksAndTriggersInTheirSlots) {
    const HostRun run = RunPads("", "ZI_VALUES=960,961,962,963,964,965,966,976,982",
                                "1 pad 0 connect; 2 pad 0 axis left_x 0.25; 2 pad 0 axis left_y -0.5; "
                                "2 pad 0 axis right_x 1; 2 pad 0 axis right_y -1; 2 pad 0 axis left_trigger 0.75; "
                                "3 pad 1 connect; 3 pad 1 axis left_x -0.5; 4 pad 0 disconnect",
                                4);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Frame(run, 1), "v960=0.00 v961=0.00 v962=0.00 v963=0.00 v964=0.00 v965=0.00 v966=1.00 v976=0.00 v982=0.00");
    EXPECT_EQ(Frame(run, 2),
              "v960=0.25 v961=-0.50 v962=1.00 v963=-1.00 v964=0.75 v965=0.00 v966=1.00 v976=0.00 v982=0.00");
    EXPECT_EQ(Frame(run, 3),
              "v960=0.25 v961=-0.50 v962=1.00 v963=-1.00 v964=0.75 v965=0.00 v966=1.00 v976=-0.50 v982=1.00");
    EXPECT_EQ(Frame(run, 4), "v960=0.00 v961=0.00 v962=0.00 v963=0.00 v964=0.00 v965=0.00 v966=0.00 v976=-0.50 v982=1.00");
    EXPECT_NE(run.out.find("> gamepad 0 connected: Scripted pad 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("> gamepad 1 connected: Scripted pad 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("> gamepad 0 disconnected\n"), std::string::npos) << run.out;
}

// Pad keys are keys: while the console is open it takes them, and Start
// (Enter) submits its line.
TEST(PadValues, TheConsoleTakesPadKeys) {
    const HostRun run = RunPads("enable_console 1\n", "ZI_WATCH=32",
                                "1 pad 0 connect; 2 down CONSOLE; 3 type ab; 3 pad 0 down a; 4 pad 0 down start", 5);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Frame(run, 3), "32=0");
    EXPECT_NE(run.out.find("game: event 4"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zyn
