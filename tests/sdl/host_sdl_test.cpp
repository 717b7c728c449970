// The real zynor on the SDL backend in an X server (Xvfb), running a small
// game: its window found by title and read back, keys and a click sent with
// xdotool, Escape ending the run through the orderly shutdown. Skipped when
// Xvfb, xdotool or ImageMagick are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"
#include "tests/support/x11_session.h"

namespace {

using namespace zyn::test;

// Keys are held until the game has seen them (below); the long repeat delay
// keeps a slow frame from turning one press into several.
::testing::Environment* const xserver =
    ::testing::AddGlobalTestEnvironment(new XServer({"-ardelay", "60000"}));

constexpr const char* kTitle = "SDL Host Test";
constexpr const char* kBlue = "0,0,255";
constexpr const char* kRed = "255,0,0";

// Generous bounds: a loaded machine may take long, and nothing is timed.
constexpr int kStartMs = 60000;
constexpr int kStepMs = 30000;

// Points of the 320 x 240 client area: the corners and the middle.
struct Point {
    int x, y;
};
constexpr Point kSamples[] = {{0, 0}, {319, 0}, {160, 120}, {0, 239}, {319, 239}};

int CountStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The first of `want` that does not follow the ones before it in `lines`,
// or "" when all come in that order.
std::string FirstOutOfOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
    auto at = lines.begin();
    for (const auto& w : want) {
        at = std::find(at, lines.end(), w);
        if (at == lines.end()) return w;
        ++at;
    }
    return "";
}

class HostSdl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb, xdotool or ImageMagick";
    }

    // The host on the game's folder, its window (titled kTitle) found and
    // focused once the game is ready; an empty box when that failed.
    static WindowBox StartFocused(ChildProcess& host) {
        if (!host.Started() || !host.WaitFor("sdl: ready", kStartMs)) return {};
        const WindowBox box = FindWindow(std::string("^") + kTitle + "$");
        if (box.id.empty() || !FocusWindow(box.id)) return {};
        return box;
    }
    static std::string SdlCommand(const GameFolder& game) {
        return std::string("'") + ZYNOR_EXE + "' --platform sdl '" + game.path().string() + "'";
    }

    // Every sample point of the window shows `colour`.
    void ExpectWindowColour(const WindowBox& box, const char* colour, ChildProcess& host) {
        for (const Point& p : kSamples) {
            EXPECT_EQ(AwaitScreenPixel(box.x + p.x, box.y + p.y, colour), colour)
                << "at " << p.x << "," << p.y << "\n" << host.Dump();
        }
    }
};

TEST_F(HostSdl, GameInARealWindowTakesKeysAndClicksAndQuitsInOrder) {
    GameFolder game(SDL_GAME);
    ChildProcess host(std::string("'") + ZYNOR_EXE + "' --platform sdl '" + game.path().string() + "'");
    ASSERT_TRUE(host.Started());
    ASSERT_TRUE(host.WaitFor("sdl: ready", kStartMs)) << host.Dump();

    const WindowBox box = FindWindow(std::string("^") + kTitle + "$");
    ASSERT_FALSE(box.id.empty()) << host.Dump() << "windows:\n"
                                 << Capture("xdotool search --name . getwindowname %@ 2>&1");
    EXPECT_EQ(Capture("xdotool getwindowname " + box.id), std::string(kTitle) + "\n");
    EXPECT_EQ(box.width, 320);
    EXPECT_EQ(box.height, 240);

    ExpectWindowColour(box, kBlue, host);

    ASSERT_TRUE(FocusWindow(box.id));
    // A press and its release taken in one message pump leave the key's word
    // 0 before the frame reads it (as the input words are defined), so the
    // key stays down until the game has reported it.
    X11Run("xdotool keydown r");
    EXPECT_TRUE(host.WaitFor("sdl: key R", kStepMs)) << host.Dump();
    X11Run("xdotool keyup r");
    ExpectWindowColour(box, kRed, host);

    X11Run("xdotool mousemove " + std::to_string(box.x + 40) + " " + std::to_string(box.y + 30) + " click 1");
    EXPECT_TRUE(host.WaitFor("sdl: click 40 30", kStepMs)) << host.Dump();

    X11Run("xdotool keydown Escape");
    EXPECT_EQ(host.Wait(kStepMs), 0) << host.Dump();
    X11Run("xdotool keyup Escape");

    const std::vector<std::string> lines = host.Lines();
    // One press, one report each: a state bit left set would repeat them.
    EXPECT_EQ(CountStarting(lines, "sdl: key R"), 1) << host.Dump();
    EXPECT_EQ(CountStarting(lines, "sdl: click"), 1) << host.Dump();
    EXPECT_EQ(FirstOutOfOrder(lines, {"sdl: shutdown", "-Bitmap Cache flush", "-Sound Cache flush",
                                      "-Shutdown Sound", "-Shutdown Graphics", "-Shutdown Core"}),
              "")
        << host.Dump();
}

// The key left of 1 and backslash open and close the console and type
// nothing: neither into the edit line nor for the game.
TEST_F(HostSdl, ConsoleKeysTypeNothing) {
    GameFolder game(SDL_GAME);
    game.Write("zynor.ini", "enable_console 1\n");
    ChildProcess host(SdlCommand(game));
    ASSERT_FALSE(StartFocused(host).id.empty()) << host.Dump();

    X11Run("xdotool key grave && xdotool type ab && xdotool key Return");
    EXPECT_TRUE(host.WaitFor("sdl: line [ab]", kStepMs)) << host.Dump();
    // Backslash closes it, and opens it again.
    X11Run("xdotool key backslash && xdotool key backslash && xdotool type c && xdotool key Return");
    EXPECT_TRUE(host.WaitFor("sdl: line [c]", kStepMs)) << host.Dump();
    // Closed: characters are the game's again.
    X11Run("xdotool key grave && xdotool type d");
    EXPECT_TRUE(host.WaitFor("sdl: char 100", kStepMs)) << host.Dump();

    X11Run("xdotool keydown Escape");
    EXPECT_EQ(host.Wait(kStepMs), 0) << host.Dump();
    X11Run("xdotool keyup Escape");
    const std::vector<std::string> lines = host.Lines();
    EXPECT_EQ(CountStarting(lines, "sdl: char 96"), 0) << host.Dump();
    EXPECT_EQ(CountStarting(lines, "sdl: char 92"), 0) << host.Dump();
    EXPECT_EQ(CountStarting(lines, "sdl: line"), 2) << host.Dump();
}

// F12 saves the presented frame: the file holds what the X server shows
// in the window.
TEST_F(HostSdl, ScreenshotKeySavesWhatTheWindowShows) {
    GameFolder game(SDL_GAME);
    ChildProcess host(SdlCommand(game));
    const WindowBox box = StartFocused(host);
    ASSERT_FALSE(box.id.empty()) << host.Dump();
    X11Run("xdotool key F12");
    const std::string saved = "> screenshot 320x240 saved as ";
    const std::string line = host.WaitForLineStarting(saved, kStepMs);
    ASSERT_FALSE(line.empty()) << host.Dump();
    const std::string file = line.substr(saved.size());
    const Picture shot = ReadPng((game.path() / file).string());
    ASSERT_EQ(shot.width, 320) << file;
    ASSERT_EQ(shot.height, 240) << file;
    const std::string shown = (game.path() / "shown.png").string();
    SaveScreen(box.x, box.y, 320, 240, shown);
    const Picture screen = ReadPng(shown);
    ASSERT_EQ(screen.width, 320) << shown;
    EXPECT_EQ(shot.pixels, screen.pixels);
    EXPECT_EQ(shot.At(45, 45), 0xFF00FF00u);  // the green mark
    EXPECT_EQ(shot.At(0, 0), 0xFF0000FFu);

    X11Run("xdotool keydown Escape");
    EXPECT_EQ(host.Wait(kStepMs), 0) << host.Dump();
    X11Run("xdotool keyup Escape");
}

// One of SDL's virtual game controllers, plugged in by the game from inside
// the host's process: its A button presses Space, its left stick Left, the
// stick's value reaches the pad's slot, and unplugging it is seen.
TEST_F(HostSdl, VirtualGamepadPressesKeys) {
    GameFolder game(SDL_PAD_GAME);
    ChildProcess host(std::string("'") + ZYNOR_EXE + "' --platform sdl '" + game.path().string() + "'");
    ASSERT_TRUE(host.Started());
    const WindowBox box = FindWindow("^SDL Pad Test$");
    ASSERT_FALSE(box.id.empty()) << host.Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    EXPECT_EQ(host.Wait(kStartMs), 0) << host.Dump();
    const std::vector<std::string> lines = host.Lines();
    // What frame n read; the controls set in a frame are seen in the next.
    auto frame = [&lines](int n) {
        const std::string tag = "pad: frame " + std::to_string(n) + " ";
        for (const std::string& l : lines)
            if (l.rfind(tag, 0) == 0) return l.substr(tag.size());
        return std::string("(none)");
    };
    EXPECT_EQ(frame(10), "space=0 left=0 x=0.00 connected=0") << host.Dump();
    EXPECT_EQ(frame(11), "space=0 left=0 x=0.00 connected=1") << host.Dump();
    EXPECT_EQ(frame(21), "space=3 left=0 x=0.00 connected=1") << host.Dump();
    EXPECT_EQ(frame(22), "space=2 left=0 x=0.00 connected=1") << host.Dump();
    EXPECT_EQ(frame(31), "space=0 left=3 x=-1.00 connected=1") << host.Dump();
    EXPECT_EQ(frame(41), "space=0 left=0 x=0.00 connected=1") << host.Dump();
    EXPECT_EQ(frame(51), "space=0 left=0 x=0.00 connected=0") << host.Dump();
    EXPECT_EQ(CountStarting(lines, "> gamepad 0 connected: Virtual Test Pad"), 1) << host.Dump();
    EXPECT_EQ(CountStarting(lines, "> gamepad 0 disconnected"), 1) << host.Dump();
}

// A rebuilt program swapped in names the window from then on: the caption
// follows the title of the program that runs.
TEST_F(HostSdl, ReloadedProgramRetitlesTheWindow) {
    GameFolder game("");
    std::filesystem::copy_file(RELOAD_GAME_A, game.path() / "prog.so");
    std::filesystem::copy_file(RELOAD_GAME_B, game.path() / "next.so");
    ChildProcess host("env ZR_SWAP=30:next.so '" + std::string(ZYNOR_EXE) + "' --platform sdl --reload '" +
                      game.path().string() + "'");
    ASSERT_TRUE(host.Started());
    ASSERT_FALSE(FindWindow("^Reload Test A$").id.empty()) << host.Dump();
    ASSERT_TRUE(host.WaitFor("reload B: frame 1", kStartMs)) << host.Dump();
    const WindowBox box = FindWindow("^Reload Test B$", kStepMs);
    ASSERT_FALSE(box.id.empty()) << host.Dump() << "windows:\n"
                                 << Capture("xdotool search --name . getwindowname %@ 2>&1");
    EXPECT_EQ(Capture("xdotool getwindowname " + box.id), "Reload Test B\n");
    // Ctrl+C closes the window as a user would.
    host.Signal(SIGINT);
    EXPECT_EQ(host.Wait(kStepMs), 0) << host.Dump();
}

struct KeyWaitCase {
    const char* name;
    const char* args;
    bool waits;
    const char* ini = "";
};

class HostSdlKeyWait : public ::testing::TestWithParam<KeyWaitCase> {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb, xdotool or ImageMagick";
    }
};

// Started from a terminal, a run in a window waits for Enter before it ends;
// one bounded by a frame limit ends by itself, and so does one told not to
// wait (--no-wait, wait_at_exit 0).
TEST_P(HostSdlKeyWait, WaitsForEnterOnlyWhenWatched) {
    const KeyWaitCase& c = GetParam();
    GameFolder game(TEST_GAME);
    game.Write("zynor.ini", c.ini);
    ChildProcess host(std::string("env ZT_QUIT_AFTER=3 '") + ZYNOR_EXE + "' --platform sdl " + c.args + " '" +
                          game.path().string() + "'",
                      true);
    ASSERT_TRUE(host.Started());
    if (c.waits) {
        ASSERT_TRUE(host.WaitFor("<Press enter to exit>", kStartMs)) << host.Dump();
        // Still there a while after the prompt: it waits for the key.
        EXPECT_EQ(host.Wait(500), -1) << host.Dump();
        host.Type("\n");
    }
    EXPECT_EQ(host.Wait(kStartMs), 0) << host.Dump();
    EXPECT_TRUE(host.WaitFor("-Shutdown Core", 0)) << host.Dump();
    EXPECT_EQ(host.WaitFor("<Press enter to exit>", 0), c.waits) << host.Dump();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostSdlKeyWait,
                         ::testing::Values(KeyWaitCase{"interactive", "", true},
                                           KeyWaitCase{"frame_limit", "--frames 3", false},
                                           KeyWaitCase{"no_wait", "--no-wait", false},
                                           KeyWaitCase{"no_wait_0", "--no-wait=0", true},
                                           KeyWaitCase{"wait_at_exit_0", "", false, "wait_at_exit 0\n"},
                                           KeyWaitCase{"wait_at_exit_1", "", true, "wait_at_exit 1\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// DISPLAY names a server that is not there: said in one line, then the run
// goes on headless, unless the window backend was asked for by name.
struct UnreachableCase {
    const char* name;
    const char* args;
    int exitCode;
    const char* line;
};

class UnreachableDisplay : public ::testing::TestWithParam<UnreachableCase> {};

// Needs no X server; here because starting SDL leaves what the leak checker
// of the sanitizer build reports (as in every test of this program).
TEST_P(UnreachableDisplay, IsReported) {
    constexpr char kDisplay[] = ":4242";
    if (std::filesystem::exists("/tmp/.X11-unix/X4242")) GTEST_SKIP() << "an X server runs at " << kDisplay;
    const UnreachableCase& c = GetParam();
    GameFolder game(TEST_GAME);
    const HostRun run = RunShell(std::string("env -u WAYLAND_DISPLAY -u ZYNOR_PLATFORM -u SDL_VIDEODRIVER DISPLAY=") +
                                 kDisplay + " ZT_QUIT_AFTER=2 '" + ZYNOR_EXE + "' " + c.args + " '" +
                                 game.path().string() + "' </dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    const std::string line = std::string(c.line) + "\n";
    ASSERT_TRUE(Contains(run.out, line)) << run.out;
    EXPECT_EQ(run.out.find(line), run.out.rfind(line)) << run.out;
    EXPECT_FALSE(Contains(run.out, "error:")) << "more than one line about it\n" << run.out;
    EXPECT_EQ(Contains(run.out, "test: shutdown after 2 frames\n"), c.exitCode == 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableDisplay,
    ::testing::Values(UnreachableCase{"runs_headless", "--frames 50", 0,
                                      "platform: no X server answers at DISPLAY ':4242'; running headless"},
                      UnreachableCase{"sdl_asked_for_stops", "--platform sdl --frames 50", 1,
                                      "platform: the sdl backend did not start: no X server answers at DISPLAY ':4242'"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
