// The real host, headless, with small game programs: start-up order, the
// program library failures, Quit timing, window close and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "run_host.h"
#include "tests/support/bmp_file.h"

namespace zyn::test {
namespace {

// The build passes these paths in as macros. The tests put one of the libraries into a temporary
// GameFolder as prog.so, steer the game through ZT_ variables, and let RunHost wait for the host
// to end. Only then do they judge the run, by its exit code, by its output with standard error
// joined in, and by files left in the folder. The host's log lines and the game's "test:" lines
// share that one output, so their order can be compared.
const std::string kExe = ZYNOR_EXE;
const std::string kGame = TEST_GAME;
const std::string kNoExport = NO_EXPORT_GAME;
const std::string kUndefinedSymbol = UNDEFINED_SYMBOL_GAME;

// Searches the whole output, not line by line. A piece ending in "\n" pins where the line ends,
// while one left open also matches longer lines: "test: frame 2" finds "test: frame 2 ok" and
// "test: frame 20 ok" alike, which suits checks that something is absent.
bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Index of the first line equal to `line`, or -1.
int LineIndex(const std::vector<std::string>& lines, const std::string& line) {
    // The whole line must match, and a repeated line is reported at its first place. Order checks
    // built on this therefore need lines that appear once.
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

TEST(HostStartup, LogsTheFixedSequenceAndShutsDownInOrder) {
    GameFolder game(kGame);
    // RunHost adds "--frames 200" by default, so a Quit that failed would still end the run, only
    // much later, and the frame checks below would catch it.
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> lines = run.Lines();
    // These are compared by position, so a single extra line printed before or among them fails
    // the test. The later phases are only compared by order and may have other lines between them.
    const std::vector<std::string> head = {
        "INIT ZYNOR (BUILD 0053)",
        "-----------------------",
        "> Prog lib: 'prog.so'",
        "<= [OK] ProgImp Library Loaded ok.",
        "=> Config 00",
        "=> Core init",
    };
    ASSERT_GE(lines.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i;
    EXPECT_TRUE(lines[6].rfind("> cache root ", 0) == 0) << lines[6];
    // The phases that follow, in order.
    const std::vector<std::string> order = {
        "> video parms: 320x240x32 windowed",
        "> audio parms: 44100Hz stereo output with 16 channels",
        "> video & core init",
        "> audio init",
        "=> Prog init",
        "> prog version 1.25",
        "test: init title 'Test Game'",
        "test: frame 1 ok",
        "test: frame 3 ok",
        "test: after quit in frame 3",
        "test: shutdown after 3 frames",
        "-Bitmap Cache flush",
        "-Sound Cache flush",
        "-Shutdown Sound",
        "-Bitmap HW Cache flush",
        "-Shutdown Graphics",
        "-Shutdown Core",
    };
    // LineIndex gives -1 for a missing line. Starting at -1 and asking for strictly greater makes
    // one comparison catch both a missing line and one that comes too early, while a first match
    // at index 0 would still pass.
    int last = -1;
    for (const std::string& line : order) {
        int at = LineIndex(lines, line);
        EXPECT_GT(at, last) << "'" << line << "' missing or out of order\n" << run.out;
        // The maximum keeps a failed line from lowering the bar. If the last match was at 20 and
        // the next line is missing (-1), the one after it must still come after 20.
        last = std::max(last, at);
    }
    EXPECT_EQ(LineIndex(lines, "test: frame 4 ok"), -1) << "a frame ran after Quit";
    // A headless run has nobody to press a key: no prompt, no wait.
    EXPECT_EQ(LineIndex(lines, "<Press enter to exit>"), -1) << run.out;
}

TEST(HostStartup, HostTableIsVersionTwoWithReservedSlotNull) {
    GameFolder game(kGame);
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=1");
    EXPECT_TRUE(Contains(run.out, "test: host version 2 slot60 null\n")) << run.out;
    // The mixer's table, asked for by its exact module key only.
    EXPECT_TRUE(Contains(run.out, "test: query 1 0\n")) << run.out;
}

// What stands in the game folder as prog.so: one of three built libraries, nothing at all, or a
// text file.
enum class Library { Test, NoExport, Missing, Text, Undefined };

struct FailureCase {
    const char* name;
    Library library;
    const char* env;
    const char* fatalLine;
    const char* reason;  // in the line after the fatal one; null: no such line
};

// The cases share one pattern: exit code 1, the fatal line, and at most one line of reason after
// it, with nothing else logged behind them.
class HostLibraryFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HostLibraryFailure, EndsAfterOneFatalLineWithFailureExitCode) {
    const FailureCase& c = GetParam();
    // Missing and Text both give an empty name, for which GameFolder makes no link. Text depends
    // on that: writing prog.so through a link would overwrite the built library it points to.
    const std::string library = c.library == Library::NoExport    ? kNoExport
                                : c.library == Library::Undefined ? kUndefinedSymbol
                                : c.library == Library::Test      ? kGame
                                                                  : "";
    GameFolder game(library);
    // Longer than any library's header, so the loader reads it as one.
    if (c.library == Library::Text) game.Write("prog.so", std::string(200, '#') + "\nnot a library\n");
    HostRun run = RunHost(kExe, game, c.env);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    std::vector<std::string> lines = run.Lines();
    // The index size() - 2 below is unsigned and would wrap round to a huge number if the output
    // had fewer than two lines.
    ASSERT_GE(lines.size(), 2u);
    if (c.reason) {
        EXPECT_EQ(lines[lines.size() - 2], c.fatalLine) << run.out;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        EXPECT_EQ(lines.back().rfind("<= ", 0), 0u) << run.out;
        EXPECT_TRUE(Contains(lines.back(), c.reason)) << run.out;
    } else {
        EXPECT_EQ(lines.back(), c.fatalLine) << run.out;
    }
    // The library is loaded before "=> Core init" in the start-up sequence, so at this point there
    // is neither a running game nor a core to shut down.
    EXPECT_FALSE(Contains(run.out, "test: init")) << run.out;
    EXPECT_FALSE(Contains(run.out, "-Shutdown Core")) << run.out;
}

// The missing, unreadable and unresolvable libraries share this fatal line; only the reason after
// it tells them apart.
constexpr char kNotFoundOrBad[] = "<= [FATAL] ProgImp Library not found or bad.";

// The reasons are fragments, because the full line holds paths that differ between machines. The
// "missing" one stops right after the slash that opens the second path tried.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostLibraryFailure,
    ::testing::Values(
        FailureCase{"missing", Library::Missing, "", kNotFoundOrBad, "prog.so not found: tried './prog.so', '/"},
        FailureCase{"not_a_library", Library::Text, "", kNotFoundOrBad, "cannot load './prog.so': invalid ELF header"},
        FailureCase{"undefined_symbol", Library::Undefined, "", kNotFoundOrBad, "undefined symbol: zt_missing_function"},
        FailureCase{"no_export", Library::NoExport, "", "<= [FATAL] ProgImp Library, no ZP_GetInterface function exported.",
                    nullptr},
        FailureCase{"null_interface", Library::Test, "ZT_NULL_INTERFACE=1", "<= [FATAL] ProgImp Library, ZP_GetInterface failed.",
                    nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// zynor copied away from image_tool.so: neither the game folder nor the
// executable's folder holds the plug-in.
TEST(HostStartup, MissingImagePluginFailsWithMessageBox) {
    GameFolder game(kGame);
    // Inside the game folder, so that GameFolder's destructor removes the copied host as well.
    std::filesystem::create_directory(game.path() / "bin");
    const std::string lonelyExe = (game.path() / "bin" / "zynor").string();
    std::filesystem::copy_file(kExe, lonelyExe);
    // The shell can start the copy only if this user may execute it.
    std::filesystem::permissions(lonelyExe, std::filesystem::perms::owner_all);
    HostRun run = RunHost(lonelyExe, game, "ZT_QUIT_AFTER=1");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // The core phase has begun but "> video parms" must be absent further down, which places the
    // failure between these two steps, after prog.so was loaded.
    EXPECT_TRUE(Contains(run.out, "=> Core init\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "<= Missing file: 'image_tool.so'.\n")) << run.out;
    // A headless run has no window for a message box, so its title and text are looked for in the
    // output.
    EXPECT_TRUE(Contains(run.out, "[zynor is upset] Missing file image_tool.so\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "> video parms")) << run.out;
    EXPECT_FALSE(Contains(run.out, "test: init")) << run.out;
}

struct TitleCase {
    const char* env;
    const char* expected;  // null: the 255 bytes before the only NUL, unchanged
};

class HostTitle : public ::testing::TestWithParam<TitleCase> {};

// The two cases lie on either side of the limit. A title with no NUL in its field is replaced
// whole by the default, while one whose only NUL follows 255 characters is still valid and must
// come through uncut.
TEST_P(HostTitle, RepairsOnlyATitleWithoutNul) {
    GameFolder game(kGame);
    HostRun run = RunHost(kExe, game, std::string("ZT_QUIT_AFTER=1 ") + GetParam().env);
    const std::string expected = GetParam().expected ? GetParam().expected : std::string(255, 'L');
    EXPECT_TRUE(Contains(run.out, "test: init title '" + expected + "'\n")) << run.out;
}

// The case name is the text after '=', so "ZT_TITLE=LONG" becomes "LONG". An env without '=' would
// make strchr return null.
INSTANTIATE_TEST_SUITE_P(Cases, HostTitle,
                         ::testing::Values(TitleCase{"ZT_TITLE=LONG", "Untitled ZYNOR Prog"},
                                           TitleCase{"ZT_TITLE=LASTNUL", nullptr}),
                         [](const auto& test) { return std::string(std::strchr(test.param.env, '=') + 1); });

TEST(HostStartup, QuitFromInitEndsAfterTheFirstIteration) {
    GameFolder game(kGame);
    // With ZT_QUIT_AFTER=0 the game does not quit from a frame, so only the Quit in Init can end
    // this run short of the 200 frames allowed. One frame still runs, as the request takes effect
    // at the end of an iteration.
    HostRun run = RunHost(kExe, game, "ZT_QUIT_IN_INIT=1 ZT_QUIT_AFTER=0");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "test: frame 1 ok\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "test: frame 2")) << run.out;
    EXPECT_TRUE(Contains(run.out, "test: shutdown after 1 frames\n")) << run.out;
}

TEST(HostStartup, ClosingTheWindowRunsTheOrderlyShutdown) {
    GameFolder game(kGame);
    // The game never asks to quit here; reaching the limit of 5 frames is what closes the window.
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=0", "--frames 5");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "test: frame 5 ok\n")) << run.out;
    EXPECT_FALSE(Contains(run.out, "test: frame 6")) << run.out;
    EXPECT_TRUE(Contains(run.out, "test: shutdown after 5 frames\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "-Shutdown Core\n")) << run.out;
}

// Passes 3 to 5 find the window minimised: they sleep instead of running a
// frame, and the run still ends at its pass limit.
TEST(HostStartup, MinimisedWindowRunsNoFrames) {
    GameFolder game(kGame);
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=0", "--frames 10 --input '3 minimize; 6 restore'");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // Of the 10 passes, 3, 4 and 5 are spent minimised. Passes 1, 2 and 6 to 10 run a frame, which
    // makes 7.
    EXPECT_TRUE(Contains(run.out, "test: shutdown after 7 frames\n")) << run.out;
}

// The virtual clock's step per frame in milliseconds, and the seconds the game must then report,
// as text with four decimals.
struct StallCase {
    int frameMs;
    const char* seconds;
};

class HostFrameTime : public ::testing::TestWithParam<StallCase> {};

// A stall of over a second counts as a tenth of a second.
TEST_P(HostFrameTime, PassesElapsedSecondsToFrame) {
    GameFolder game(kGame);
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=3",
                          "--frames 10 --virtual-clock " + std::to_string(GetParam().frameMs));
    EXPECT_TRUE(Contains(run.out, std::string("test: frame 2 ok\ntest: dt ") + GetParam().seconds + "\n")) << run.out;
}

// 1000 and 1001 pin the limit: exactly one second is passed on as 1.0000, and one millisecond more
// is cut to 0.1000.
INSTANTIATE_TEST_SUITE_P(Cases, HostFrameTime,
                         ::testing::Values(StallCase{16, "0.0160"}, StallCase{1000, "1.0000"},
                                           StallCase{1001, "0.1000"}),
                         [](const auto& test) { return std::to_string(test.param.frameMs) + "ms"; });

TEST(HostStartup, InvalidParametersAreReplacedAndSeenByTheProgram) {
    GameFolder game(kGame);
    // The values are width, height, bits per pixel, windowed, audio rate and channels. Windowed 0
    // is valid and survives the repair. The 16 channels do not: they are accepted beside 44100 in
    // the start-up test, but a refused rate replaces the pair, giving 44100 and 32.
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=1 ZT_PARAMS=0,0,8,0,48000,16");
    // The piece spans a line break, so the repaired values must follow directly on the refused
    // ones.
    EXPECT_TRUE(Contains(run.out, "> video parms: 0x0x8 fullscreen ... invalid => forcing ok\nProg Video parms: 640x480x32 fullscreen"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "Progs Audio parms: 44100Hz stereo output with 32 channels ... ok\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "test: params 640x480x32 0 44100 32\n")) << run.out;
}

TEST(HostStartup, LogToFileWritesEveryCompletedLine) {
    GameFolder game(kGame);
    game.Write("zynor.ini", "enable_console 1\nlog_to_file 1\n");
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=2");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::string file = game.Read("zyn.log");
    // Without a zynor.ini the start-up test sees "=> Config 00"; with both settings on, both
    // digits change.
    EXPECT_TRUE(Contains(run.out, "=> Config 11\n")) << run.out;
    // The banner is printed ahead of the "=> Config" line, yet it must open the file: lines logged
    // before the settings are reported are not lost.
    EXPECT_EQ(file.rfind("INIT ZYNOR (BUILD 0053)\n-----------------------\n", 0), 0u) << file;
    EXPECT_TRUE(Contains(file, "test: shutdown after 2 frames\n-Bitmap Cache flush\n")) << file;
    EXPECT_TRUE(Contains(file, "-Shutdown Core\n")) << file;
    EXPECT_FALSE(Contains(file, "<Press enter to exit>")) << "the key prompt is not a log line";
}

// zyn.log on a full disk: the run says so once when it happens, and at its
// end how many lines the file lacks: all of those a writable file gets,
// and the warning.
TEST(HostStartup, LogToFileOnAFullDiskSaysHowManyLinesWereLost) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    GameFolder game(kGame);
    game.Write("zynor.ini", "log_to_file 1\n");
    // Both runs use the same arguments and a virtual clock, so they log the same lines and the
    // first can serve as the measure for the second.
    const std::string args = "--frames 50 --virtual-clock 16";
    const HostRun written = RunHost(kExe, game, "ZT_QUIT_AFTER=2", args);
    ASSERT_EQ(written.exitCode, 0) << written.out;
    EXPECT_FALSE(Contains(written.out, "WARN")) << written.out;
    const std::string file = game.Read("zyn.log");
    const long fileLines = std::count(file.begin(), file.end(), '\n');
    ASSERT_GT(fileLines, 10) << file;

    // The first run left a real file here, and a link cannot be made over an existing name.
    std::filesystem::remove(game.path() / "zyn.log");
    // Opening /dev/full works, but a write to it fails with "no space left", just as on a full
    // disk.
    std::filesystem::create_symlink("/dev/full", game.path() / "zyn.log");
    const HostRun full = RunHost(kExe, game, "ZT_QUIT_AFTER=2", args);
    ASSERT_EQ(full.exitCode, 0) << full.out;
    const std::vector<std::string> lines = full.Lines();
    const std::string warning = "WARN: zyn.log cannot be written; the log goes on without it";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), warning), 1) << full.out;
    // Index 0 is the banner's first line, the first that could not be stored, so the warning must
    // come straight after it.
    EXPECT_EQ(LineIndex(lines, warning), 1) << "said at the first line lost\n" << full.out;
    // The extra one is the warning, itself a log line the file never got. If the writable run
    // stored 40 lines, 41 are reported here.
    const std::string count =
        "WARN: " + std::to_string(fileLines + 1) + " lines of this run's log could not be written to zyn.log";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), count) << full.out;
}

// A game asking for a named pipe as a picture or an animation: refused at
// once, so that the frame limit still ends the run.
TEST(HostStartup, ResourcesThatAreNotFilesDoNotStallTheRun) {
    for (const char* name : {"pipe.png", "pipe.zan"}) {
        GameFolder game(kGame);
        // Opening a pipe for reading blocks until someone opens it for writing, and nobody does
        // here.
        ASSERT_EQ(mkfifo((game.path() / name).c_str(), 0600), 0);
        // RunHost puts this text straight before the host's path, so "timeout 60" becomes the
        // command that starts the host. A host stuck on the pipe is then stopped after a minute
        // and fails the exit code check instead of hanging the test.
        HostRun run = RunHost(kExe, game, std::string("ZT_QUIT_AFTER=0 ZT_CACHE_BITMAP=") + name + " timeout 60",
                              "--frames 3");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(Contains(run.out, std::string("..caching bitmap '") + name + "' failed: bad or unfound file\n"))
            << run.out;
        EXPECT_TRUE(Contains(run.out, "test: bitmap 0x0\n")) << run.out;
    }
}

TEST(HostStartup, PixelBudgetComesFromTheSettings) {
    GameFolder game(kGame);
    game.Write("zynor.ini", "pixel_budget_mb 1\n");
    // At 4 bytes a pixel, 512 x 512 is exactly 1,048,576 bytes, the whole budget. The 513th row
    // adds 2,048 and puts the picture just over it.
    WriteBmp(game.path() / "big.bmp", 512, 513);  // a row over 1 MiB
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=1 ZT_CACHE_BITMAP=big.bmp");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "..caching bitmap 'big.bmp' failed: 'big.bmp' is over the pixel budget (1 MiB)\n"))
        << run.out;
}

// On the command line it is a usage error; from the environment a warning.
TEST(HostStartup, CaptureLastNeedsFrames) {
    GameFolder game(kGame);
    // The arguments replace the default "--frames 200", which would give the run a last frame and
    // hide the error.
    HostRun run = RunHost(kExe, game, "ZT_QUIT_AFTER=2", "--capture last");
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_TRUE(Contains(run.out, "zynor: --capture last needs --frames N: the run has no last frame\n")) << run.out;
    // Empty arguments again keep the default frame limit out, so it is the game's Quit after 2
    // frames that ends this run.
    run = RunHost(kExe, game, "ZT_QUIT_AFTER=2 ZYNOR_CAPTURE=last", "");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "platform: --capture last needs --frames N: the run has no last frame (ignored)\n"))
        << run.out;
}

}  // namespace
}  // namespace zyn::test
