// The command line of the real zynor: --help, --version, bad values and
// unknown options as errors (exit code 2) while the same values in the
// environment are reported and ignored, and the game folder argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "run_host.h"

namespace zyn::test {
namespace {

// Runs the built zynor as a child process and judges it by its exit code and printed text. One
// parameterised test turns each table row into a shell command inside a game folder made for that
// row; a row that expects code 2 must also stop before the engine announces itself. The last test
// compares two runs that differ only in their frame limit. Both tests set ZT_QUIT_AFTER=2, which
// has the test game quit by itself, so runs without a limit end too.
const std::string kExe = ZYNOR_EXE;
const std::string kGame = TEST_GAME;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// env and args are pasted into the shell command unquoted, so one string can hold several words,
// and a value with a space needs its own quotes, as in --input '3 jump'. An empty env adds
// nothing.
struct CommandCase {
    const char* name;
    const char* env;   // NAME=value words
    const char* args;  // run in the game folder, which holds the test game
    int exitCode;
    const char* output;  // a piece of standard output and error
};

// The rows run under the suite name Cases/CommandLine, so the plain TEST at the end can use
// CommandLine without a clash.
class CommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, ExitsWithItsCodeAndSaysWhy) {
    const CommandCase& c = GetParam();
    GameFolder game(kGame);
    // This folder really exists and holds the game, so the "-dash" row fails because of the
    // leading dash and not for want of a folder. The row with "--" before it then starts the game
    // from here.
    std::filesystem::create_directory(game.path() / "-dash");
    std::filesystem::create_symlink(kGame, game.path() / "-dash" / "prog.so");
    // A plain open for reading would block on this pipe for good, so the script row passes only if
    // the file's type is checked without waiting for a writer.
    ASSERT_EQ(mkfifo((game.path() / "pipe").c_str(), 0600), 0);  // a named pipe with no writer
    // The cd makes ".", "pipe" and "nowhere" in the rows relative to the game folder. env removes
    // the display variables and ZYNOR_PLATFORM first and then applies the assignments, so the
    // caller's desktop does not pick the backend while a row's own ZYNOR_PLATFORM=foo still
    // arrives. Quitting after 2 frames comes before the rows' --frames 5, hence the expected
    // "shutdown after 2 frames".
    const HostRun run = RunShell("cd '" + game.path().string() +
                                 "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ZYNOR_PLATFORM ZT_QUIT_AFTER=2 " + c.env +
                                 " '" + kExe + "' " + c.args + " </dev/null");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_TRUE(Contains(run.out, c.output)) << "want: " << c.output << "\n" << run.out;
    // Wrong arguments have to be found before startup. Rows with code 0 are left out because many
    // of them do start the game.
    if (c.exitCode == 2) {
        EXPECT_FALSE(Contains(run.out, "INIT ZYNOR")) << "started despite a bad command line\n" << run.out;
    }
}

// Limits are tried on both sides: --virtual-clock 10000 runs and 10001 is refused. The same 10001
// in ZYNOR_VIRTUAL_CLOCK gives code 0 and a line ending in "(ignored)", so a new option with a
// variable needs a row for each source. Help rows such as "  --vsync " keep the spaces around the
// option, which ties the match to its own entry and not to a longer name or a mention inside a
// word.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandCase{"version", "", "--version", 0, "zynor " ZYNOR_VERSION " (build 0053)\n"},
        CommandCase{"short_help", "", "-h", 0, "usage: zynor [OPTIONS] [GAME_DIR]\n"},
        CommandCase{"help_names_the_readme", "", "--help", 0, "platform/README.md"},
        CommandCase{"help_lists_exit_codes", "", "--help", 0, "2 the command line is wrong"},
        CommandCase{"help_lists_capture_exit_code", "", "--help", 0, "3 a headless run could not write its captures"},
        CommandCase{"help_lists_headless_options", "", "--help", 0, "  --capture-dir DIR"},
        CommandCase{"help_lists_vsync", "", "--help", 0, "  --vsync "},
        CommandCase{"frames_not_a_number", "", "--frames abc", 2, "zynor: bad value for --frames: 'abc'"},
        CommandCase{"frames_without_value", "", "--frames", 2, "zynor: --frames needs a value"},
        CommandCase{"unknown_platform", "", "--platform foo", 2, "zynor: unknown backend 'foo'"},
        CommandCase{"bad_vsync", "", "--vsync=2", 2, "zynor: bad value for --vsync: '2'"},
        CommandCase{"help_lists_max_fps", "", "--help", 0, "  --max-fps N "},
        CommandCase{"help_lists_no_wait", "", "--help", 0, "  --no-wait "},
        CommandCase{"max_fps_past_its_range", "", "--max-fps 1001", 2,
                    "zynor: bad value for --max-fps: '1001' (want frames a second, 0 to 1000)"},
        CommandCase{"max_fps_not_a_number", "", "--max-fps=fast", 2, "zynor: bad value for --max-fps: 'fast'"},
        CommandCase{"bad_no_wait", "", "--no-wait=2", 2, "zynor: bad value for --no-wait: '2'"},
        CommandCase{"bad_max_fps_in_environment", "ZYNOR_MAX_FPS=-5", "--platform headless", 0,
                    "platform: bad value for --max-fps: '-5' (want frames a second, 0 to 1000) (ignored)"},
        CommandCase{"bad_headless_value", "", "--platform headless --capture often", 2,
                    "zynor: bad value for --capture: 'often'"},
        CommandCase{"bad_input_item", "", "--platform headless --input '3 jump'", 2, "bad input item '3 jump'"},
        CommandCase{"missing_script_file", "", "--platform headless --script nowhere.txt", 2,
                    "cannot read the input script nowhere.txt: No such file or directory"},
        // Only a regular file is a script; a folder used to run without one.
        CommandCase{"script_is_a_folder", "", "--platform headless --script . --frames 5", 2,
                    "cannot read the input script .: it is a folder"},
        CommandCase{"script_is_a_device", "", "--platform headless --script /dev/null --frames 5", 2,
                    "cannot read the input script /dev/null: it is not a regular file"},
        CommandCase{"script_is_a_pipe_nobody_writes", "", "--platform headless --script pipe --frames 5", 2,
                    "cannot read the input script pipe: it is not a regular file"},
        // A run whose frames mix weeks of sound each, which nothing stops.
        CommandCase{"virtual_clock_of_years", "", "--platform headless --virtual-clock 1000000000 --frames 5", 2,
                    "zynor: bad value for --virtual-clock: '1000000000' (want milliseconds per frame, 0 to 10000)"},
        CommandCase{"virtual_clock_past_its_range", "", "--platform headless --virtual-clock=10001 --frames 5", 2,
                    "zynor: bad value for --virtual-clock: '10001'"},
        CommandCase{"virtual_clock_at_its_range", "", "--platform headless --virtual-clock 10000 --frames 5", 0,
                    "test: shutdown after 2 frames"},
        CommandCase{"unknown_long_option", "", "--colour", 2, "zynor: unknown option '--colour'"},
        CommandCase{"dash_is_not_a_folder", "", "-dash", 2, "zynor: unknown option '-dash'"},
        CommandCase{"two_folders", "", ". .", 2, "zynor: only one game folder may be given"},
        CommandCase{"missing_folder", "", "nowhere", 2, "zynor: cannot enter game folder 'nowhere'"},
        // After "--" a leading dash names a folder.
        CommandCase{"dash_folder_after_double_dash", "", "--platform headless -- -dash", 0,
                    "test: shutdown after 2 frames"},
        // The environment's bad values are reported and the run goes on.
        CommandCase{"bad_frames_in_environment", "ZYNOR_FRAMES=abc", "--platform headless", 0,
                    "platform: bad value for --frames: 'abc' (want a count of frames) (ignored)"},
        CommandCase{"bad_platform_in_environment", "ZYNOR_PLATFORM=foo", "--frames 5", 0,
                    "platform: unknown backend 'foo' (choose headless or sdl) (ignored)"},
        CommandCase{"virtual_clock_past_its_range_in_environment", "ZYNOR_VIRTUAL_CLOCK=10001", "--platform headless", 0,
                    "platform: bad value for --virtual-clock: '10001' (want milliseconds per frame, 0 to 10000) (ignored)"},
        CommandCase{"script_folder_in_environment", "ZYNOR_SCRIPT=.", "--platform headless", 0,
                    "platform: cannot read the input script .: it is a folder (ignored)"},
        CommandCase{"bad_capture_in_environment", "ZYNOR_CAPTURE=often", "--platform headless", 0,
                    "platform: bad value for --capture: 'often'"},
        CommandCase{"vsync_flag_runs", "", "--platform headless --vsync --frames 5", 0,
                    "test: shutdown after 2 frames"}),
    [](const auto& test) { return std::string(test.param.name); });

// A run without a frame limit on the headless backend says once how it ends.
TEST(CommandLine, UnboundedHeadlessRunSaysHowToStopIt) {
    GameFolder game(kGame);
    // The limit of 50 is never reached, as the game quits after 2 frames. Both runs therefore end
    // the same way, and only the presence of a limit can explain a difference in the notice.
    const HostRun bounded = RunHost(kExe, game, "ZT_QUIT_AFTER=2", "--frames 50");
    const HostRun unbounded = RunHost(kExe, game, "ZT_QUIT_AFTER=2", "");
    const std::string notice = "runs until the game quits; bound it with --frames N, or stop it with Ctrl+C\n";
    EXPECT_FALSE(Contains(bounded.out, notice)) << bounded.out;
    // An ASSERT, because the position checks below mean nothing when the notice is absent.
    ASSERT_TRUE(Contains(unbounded.out, notice)) << unbounded.out;
    // The first and last match share one position only when the text occurs once.
    EXPECT_EQ(unbounded.out.find(notice), unbounded.out.rfind(notice)) << "said more than once\n" << unbounded.out;
    // The smaller offset is the earlier output: the notice must come before the engine starts,
    // while the user can still act on it.
    EXPECT_LT(unbounded.out.find(notice), unbounded.out.find("INIT ZYNOR")) << "said late\n" << unbounded.out;
}

}  // namespace
}  // namespace zyn::test
