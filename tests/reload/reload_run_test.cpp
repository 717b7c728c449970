// Reloading the game program in a running zynor (headless, virtual clock):
// the running test game renames another library over prog.so at a given
// frame, as a rebuild would; the log and the captured frames show which
// program runs afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;

constexpr uint32_t kRedA = 0xFFFF0000u, kBlueB = 0xFF0000FFu;

struct ReloadCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name in the game folder, library or "" for junk
    std::string swaps;          // ZR_SWAP
    std::string ini;            // zynor.ini
    std::string options;        // "--reload" or nothing
    uint32_t colourAfter;       // frame 110's picture
    std::vector<std::string> printed;
    std::vector<std::string> notPrinted;
};

bool Printed(const HostRun& run, const std::string& line) {
    for (const std::string& l : run.Lines())
        if (l == line) return true;
    return false;
}

bool PrintedStart(const HostRun& run, const std::string& start) {
    for (const std::string& l : run.Lines())
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

// The text after `key` on the first line that starts with `start`.
std::string After(const HostRun& run, const std::string& start, const std::string& key) {
    for (const std::string& l : run.Lines())
        if (l.rfind(start, 0) == 0 && l.find(key) != std::string::npos) return l.substr(l.find(key));
    return "(none)";
}

const std::string kStays = ". The running program stays.";

TEST(ReloadRun, ChangedLibraryIsSwappedInOnlyWhenItLoads) {
    const ReloadCase cases[] = {
        {"rebuilt program", {{"next.so", RELOAD_GAME_B}}, "20:next.so", "", "--reload", kBlueB,
         {"<= [OK] Prog reloaded, version 1.00.", "reload B: frame 1",
          "reload B: frame 60"},
         {"> Prog reload: new video and audio parameters take effect at the next start."}},
        {"reload_program 1 in zynor.ini", {{"next.so", RELOAD_GAME_B}}, "20:next.so", "reload_program 1\n", "",
         kBlueB, {"<= [OK] Prog reloaded, version 1.00.", "reload B: frame 60"}, {}},
        {"not asked for", {{"next.so", RELOAD_GAME_B}}, "20:next.so", "", "", kRedA, {"reload A: frame 120"},
         {"reload B: frame 1"}},
        {"broken file", {{"junk.so", ""}}, "20:junk.so", "", "--reload", kRedA,
         {"<= [FAIL] Prog reload: cannot load './prog.so': file too short" + kStays, "reload A: frame 120"},
         {"reload B: frame 1", "<= [OK] Prog reloaded, version 1.00."}},
        {"no export", {{"next.so", NO_EXPORT_GAME}}, "20:next.so", "", "--reload", kRedA,
         {"<= [FAIL] Prog reload: no ZP_GetInterface function exported" + kStays, "reload A: frame 120"}, {}},
        {"export gives null", {{"next.so", RELOAD_GAME_N}}, "20:next.so", "", "--reload", kRedA,
         {"<= [FAIL] Prog reload: ZP_GetInterface failed" + kStays, "reload A: frame 120"}, {}},
        {"broken, then mended", {{"junk.so", ""}, {"next.so", RELOAD_GAME_B}}, "10:junk.so;60:next.so", "",
         "--reload", kBlueB, {"<= [OK] Prog reloaded, version 1.00.", "reload B: frame 20"}, {}},
        {"other video and audio parameters", {{"next.so", RELOAD_GAME_C}}, "20:next.so", "", "--reload", 0xFF00FF00u,
         {"> Prog reload: new video and audio parameters take effect at the next start.",
          "<= [OK] Prog reloaded, version 1.00."},
         {}},
    };
    for (const ReloadCase& c : cases) {
        GameFolder game(RELOAD_GAME_A);
        for (const auto& [name, library] : c.files) {
            if (library.empty()) game.Write(name, "not a library\n");
            else std::filesystem::copy_file(library, game.path() / name);
        }
        game.Write("zynor.ini", c.ini);
        const HostRun run = test::RunHost(ZYNOR_EXE, game, "ZR_SWAP='" + c.swaps + "' timeout 60",
                                          "--frames 120 --virtual-clock 16 --capture 110 " + c.options +
                                              " --capture-dir '" + (game.path() / "capture").string() + "'");
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.out;
        for (const std::string& line : c.printed) EXPECT_TRUE(Printed(run, line)) << c.name << ": " << line << "\n" << run.out;
        for (const std::string& line : c.notPrinted) EXPECT_FALSE(Printed(run, line)) << c.name << ": " << line;
        const test::Picture after = test::ReadPng((game.path() / "capture" / "frame_00110.png").string());
        ASSERT_EQ(after.width, 320) << c.name;  // the display stays as it was
        EXPECT_EQ(after.At(10, 10), c.colourAfter) << c.name;
        if (c.options.empty() && c.ini.empty()) {
            EXPECT_FALSE(PrintedStart(run, "=> Prog reload")) << c.name;
        }
    }
}

TEST(ReloadRun, NewProgramGetsTheSameHostAndCache) {
    GameFolder game(RELOAD_GAME_A);
    std::filesystem::copy_file(RELOAD_GAME_B, game.path() / "next.so");
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "ZR_SWAP=5:next.so timeout 60",
                                      "--frames 60 --virtual-clock 16 --reload");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Same table, same cached surface with what A wrote into it.
    const std::string a = After(run, "reload A: init", "host=");
    const std::string b = After(run, "reload B: init", "host=");
    EXPECT_NE(a, "(none)");
    EXPECT_EQ(b, a);
    EXPECT_NE(a.find("pixel=ff123456"), std::string::npos) << a;
    // The old program's Shutdown runs once, at the swap; the new one's at the end.
    const std::vector<std::string> lines = run.Lines();
    int shutdownsA = 0;
    for (const std::string& l : lines) shutdownsA += l.rfind("reload A: shutdown", 0) == 0;
    EXPECT_EQ(shutdownsA, 1);
    EXPECT_TRUE(PrintedStart(run, "reload B: shutdown after "));
    EXPECT_TRUE(Printed(run, "> Prog reload: watching './prog.so'"));
}

TEST(ReloadRun, SwappedInWhileTheWindowIsInactive) {
    // The developer is in the editor: the game's window has lost the focus
    // right after the rebuild, and gets it back much later.
    GameFolder game(RELOAD_GAME_A);
    std::filesystem::copy_file(RELOAD_GAME_B, game.path() / "next.so");
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "ZR_SWAP=20:next.so timeout 60",
                                      "--frames 100 --virtual-clock 16 --reload --input '21 deactivate; 80 activate'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Printed(run, "reload A: shutdown after 20 frames")) << run.out;
    EXPECT_TRUE(Printed(run, "reload B: frame 1")) << run.out;
}

TEST(ReloadRun, LibraryRewrittenInPlaceWhileRunning) {
    // A plain copy over the file keeps its inode: the running program must
    // not be the file itself, or it would be cut from under the host.
    GameFolder game("");
    std::filesystem::copy_file(RELOAD_GAME_A, game.path() / "prog.so");
    std::filesystem::copy_file(RELOAD_GAME_B, game.path() / "next.so");
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "ZR_SWAP=5:=next.so timeout 60",
                                      "--frames 60 --virtual-clock 16 --reload");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Printed(run, "reload A: swapped in =next.so")) << run.out;
    EXPECT_TRUE(Printed(run, "<= [OK] Prog reloaded, version 1.00.")) << run.out;
    EXPECT_TRUE(PrintedStart(run, "reload B: shutdown after ")) << run.out;
}

struct LeftoverCase {
    const char* name;
    std::string acts;    // ZL_ACTS of the first program
    bool reload;         // the second program is swapped in at frame 20
    std::vector<std::string> printed;
    std::vector<std::string> notPrinted;
    uint32_t colourAfter;  // frame 110's picture; 0: not looked at
};

const std::string kSecondRuns = "leftovers 2: frame 60";
const std::string kShutdownLine = "SOMX_ShutdownAudio ()";
constexpr uint32_t kGreen = 0xFF00FF00u;

// Whatever the program wrote into the host of pointers into itself, nothing
// leads into its library once it is released: at the end of the run, and
// when a rebuilt program takes its place.
TEST(ReloadRun, NothingLeadsIntoAReleasedProgram) {
    const std::string stopped = "SOMX channel 0 stopped: it played a sample of the program being unloaded";
    const std::string emptied = "SOMX list 'music' emptied: it named a sample of the program being unloaded";
    const LeftoverCase cases[] = {
        {"own mixer sink, at the end", "sink", false, {kShutdownLine}, {"first sink: " + kShutdownLine}, 0},
        {"own mixer slots, at the end", "audio-table", false, {kShutdownLine}, {}, 0},
        {"own mixer sink, at a reload", "sink", true, {"SOMX sample <- 'second' NULL created ok", kSecondRuns},
         {"first sink: SOMX sample <- 'second' NULL created ok"}, 0},
        {"own Log in the host table", "host-table", true, {kSecondRuns}, {}, 0},
        {"own mixer slots, at a reload", "audio-table", true, {kSecondRuns, kShutdownLine}, {}, 0},
        {"own render target", "target", true, {kSecondRuns}, {}, kGreen},
        {"drawing state left behind", "state", true, {kSecondRuns}, {}, kGreen},
        {"own sample playing", "sample", true, {stopped, kSecondRuns}, {}, 0},
        {"own sample in a list", "list", true, {emptied, kSecondRuns}, {}, 0},
        {"all of them", "sink,host-table,audio-table,target,state,sample,list", true,
         {stopped, emptied, kSecondRuns, kShutdownLine}, {}, kGreen},
    };
    for (const LeftoverCase& c : cases) {
        GameFolder game(LEFTOVERS_GAME_1);
        std::filesystem::copy_file(LEFTOVERS_GAME_2, game.path() / "next.so");
        const std::string env = "ZL_ACTS=" + c.acts + (c.reload ? " ZL_SWAP=20" : "") + " timeout 60";
        const HostRun run = test::RunHost(
            ZYNOR_EXE, game, env,
            std::string(c.reload ? "--frames 120 --reload " : "--frames 30 ") + "--virtual-clock 16 --capture 110 " +
                "--capture-dir '" + (game.path() / "capture").string() + "'");
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.out;
        if (run.exitCode != 0) continue;  // the next case may still show its own fault
        for (const std::string& line : c.printed) EXPECT_TRUE(Printed(run, line)) << c.name << ": " << line << "\n" << run.out;
        for (const std::string& line : c.notPrinted) EXPECT_FALSE(Printed(run, line)) << c.name << ": " << line;
        if (c.colourAfter) {
            const test::Picture after = test::ReadPng((game.path() / "capture" / "frame_00110.png").string());
            EXPECT_EQ(after.At(10, 10), c.colourAfter) << c.name;
        }
    }
}

TEST(ReloadRun, MissingLibraryStillEndsStartUp) {
    GameFolder game("");
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "timeout 60", "--frames 5 --reload");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // The reason follows the fatal line, as without --reload.
    EXPECT_NE(run.out.find("<= [FATAL] ProgImp Library not found or bad.\n<= prog.so not found: tried './prog.so'"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace zyn
