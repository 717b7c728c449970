// The real zynor on the headless backend, driven by input scripts: what the
// game program polls and receives frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/run_host.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;
using test::RunHost;

HostRun RunGame(const std::string& env, const std::string& script, int frames = 6, const std::string& more = "",
                const std::string& settings = "") {
    GameFolder game(INPUT_GAME);
    if (!settings.empty()) game.Write("zynor.ini", settings);
    // A run that never reaches its frame limit is cut off rather than hang the suite.
    return RunHost(ZYNOR_EXE, game, env + " timeout 60",
                   "--frames " + std::to_string(frames) + " --input '" + script + "' " + more);
}

// The game's lines of frame n and the events logged before it.
std::string Frame(const HostRun& run, int n) {
    const std::string tag = "game: frame " + std::to_string(n) + " ";
    for (const std::string& line : run.Lines())
        if (line.rfind(tag, 0) == 0) return line.substr(tag.size());
    return "(no frame " + std::to_string(n) + ")";
}

std::string Events(const HostRun& run) {
    std::string events;
    for (const std::string& line : run.Lines()) {
        if (line.rfind("game: event ", 0) == 0) events += line.substr(12) + "; ";
        if (line.rfind("game: frame ", 0) == 0) events += "|";
    }
    return events;
}

TEST(InputRun, KeyWordsFrameByFrame) {
    const HostRun run = RunGame("ZI_WATCH=65,66", "1 down A; 1 down B; 1 up B; 3 repeat A; 5 up A");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // B went down and up before frame 1 read it; A reads 3, 2, then 3 again
    // after the auto-repeat, and 0 after the release.
    EXPECT_EQ(Frame(run, 1), "65=3 66=0 mouse 0.00 0.00");
    EXPECT_EQ(Frame(run, 2), "65=2 66=0 mouse 0.00 0.00");
    EXPECT_EQ(Frame(run, 3), "65=3 66=0 mouse 0.00 0.00");
    EXPECT_EQ(Frame(run, 4), "65=2 66=0 mouse 0.00 0.00");
    EXPECT_EQ(Frame(run, 5), "65=0 66=0 mouse 0.00 0.00");
}

TEST(InputRun, EventsComeBeforeTheStateWords) {
    const HostRun run = RunGame("ZI_WATCH=510,512", "2 press left 10 20; 3 release left 10 20; 3 press middle 4 5; 4 type hé");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The handler sees the button's previous word (0); the frame then reads 3.
    // Characters go as Latin-1 bytes (e-acute is 233).
    EXPECT_EQ(Events(run), "|3 10 20 510 word 0; |3 4 5 512 word 0; |1 104; 1 233; |||");
    EXPECT_EQ(Frame(run, 2), "510=3 512=0 mouse 0.00 0.00");
    EXPECT_EQ(Frame(run, 3), "510=0 512=3 mouse 0.00 0.00");
}

struct ResizedRunCase {
    const char* name;
    const char* settings;     // zynor.ini
    const char* frame3;       // the mouse after the resize
    const char* press;        // the button event at client 200, 50
};

// The user makes the window twice as wide. Whole scales (the default): the
// frame stays at 1x in the middle, 160 pixels of bars each side; stretched,
// the old way, every game pixel is two client pixels wide. Either way the
// game reads its own pixels, and SetInputValue puts the cursor on the game
// pixel it names, which reads back as the value set.
TEST(InputRun, MouseInAWindowResizedToTwiceTheWidth) {
    const ResizedRunCase cases[] = {
        {"integer", "", "mouse 40.00 50.00", "3 40 50 511 word 0"},
        {"stretch", "scale_filter stretch\n", "mouse 100.00 50.00", "3 100 50 511 word 0"},
    };
    for (const ResizedRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunGame("ZT_PARAMS=320,240,32,1 ZI_SETMOUSE=4:100,30",
                                    "1 move 200 50; 2 resize 640 240; 3 move 200 50; 3 press right 200 50", 6, "",
                                    c.settings);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(Frame(run, 1), "mouse 200.00 50.00");
        EXPECT_EQ(Frame(run, 3), c.frame3);
        EXPECT_NE(Events(run).find(c.press), std::string::npos) << Events(run);
        EXPECT_EQ(Frame(run, 5), "mouse 100.00 30.00");
    }
}

TEST(InputRun, CursorNamesAreCaseSensitive) {
    const HostRun run = RunGame("ZI_CURSORS=1", "", 2);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("game: cursors arrow=1 finger_point=1 FINGER_POINT=1 null=1\n"), std::string::npos)
        << run.out;
}

TEST(InputRun, ClosingTheWindowEndsTheRun) {
    const HostRun run = RunGame("", "2 close", 50);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("game: frame 1 "), std::string::npos);
    EXPECT_EQ(run.out.find("game: frame 3 "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zyn
