// The real zynor on the headless backend: display set-up lines and depths,
// rebuilding from the game, and the presented frames read back from the
// backend's PNG captures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/display/png_file.h"
#include "tests/host/run_host.h"

namespace zyn {
namespace {

using test::GameFolder;
using test::HostRun;
using test::Picture;

struct HostRunWithCaptures {
    GameFolder game{INPUT_GAME};
    HostRun result;

    HostRunWithCaptures(const std::string& env, const std::string& options, int frames = 4) {
        result = test::RunHost(ZYNOR_EXE, game, env + " timeout 60",
                               "--frames " + std::to_string(frames) + " --capture-dir '" +
                                   (game.path() / "capture").string() + "' " + options);
    }
    Picture Captured(int frame) const {
        char name[32];
        snprintf(name, sizeof name, "frame_%05d.png", frame);
        return test::ReadPng((game.path() / "capture" / name).string());
    }
    bool Logged(const std::string& text) const { return result.out.find(text) != std::string::npos; }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (size_t at = result.out.find(text); at != std::string::npos; at = result.out.find(text, at + 1)) ++n;
        return n;
    }
};

// The game's picture (input_game.c) at a pixel.
uint32_t Pattern(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 | static_cast<uint32_t>((y * 13) & 0xFF) << 8 |
           static_cast<uint32_t>(((x + y) * 3) & 0xFF);
}

// A frame pixel as a capture shows it: through the display format and back,
// each 5- or 6-bit channel widened by repeating its bits.
uint32_t Shown(uint32_t p, int bpp) {
    if (bpp != 16) return 0xFF000000u | (p & 0xFFFFFF);
    const uint32_t r = (p >> 19) & 0x1F, g = (p >> 10) & 0x3F, b = (p >> 3) & 0x1F;
    return 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

std::string Mode(int w, int h, int bpp) {
    return std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bpp) + "@60";
}

TEST(DisplayRun, FullScreenDegradesToTheListedDepth) {
    const HostRunWithCaptures run("ZT_PARAMS=640,480,32,0", "--modes " + Mode(800, 600, 32) + "," + Mode(640, 480, 16), 2);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_TRUE(run.Logged("> [OK] DirectX5+ is installed.\n=> degrading to 24-bits.\n=> degrading to 16-bits.\n"
                           "Selected mode 640x480x16@60\n"))
        << run.result.out;
    EXPECT_TRUE(run.Logged("game: video 640x480x16 0\n")) << run.result.out;
}

TEST(DisplayRun, WindowTakesTheDesktopDepth) {
    const HostRunWithCaptures run("ZT_PARAMS=320,240,24,1", "--desktop 1024x768x32", 2);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_TRUE(run.Logged("game: video 320x240x32 1\n")) << run.result.out;
    EXPECT_FALSE(run.Logged("Selected mode")) << run.result.out;
}

TEST(DisplayRun, UnusableDriverEndsStartUp) {
    const HostRunWithCaptures run("", "--fail nodriver", 2);
    EXPECT_EQ(run.result.exitCode, 1) << run.result.out;
    EXPECT_TRUE(run.Logged("> video & core init\n")) << run.result.out;
    EXPECT_TRUE(run.Logged("<= [FATAL] DirectX5+ not detected\n")) << run.result.out;
    EXPECT_FALSE(run.Logged("game: video")) << run.result.out;
}

TEST(DisplayRun, RebuildsFromTheGame) {
    const HostRunWithCaptures run("ZI_WATCH=510 ZI_REINIT='3:200,150,32,0;4:320,240,32,1' ZI_TARGET=2",
                  "--modes " + Mode(200, 150, 32) + " --input '2 press left 5 5' --capture 3,5", 5);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_EQ(run.Count("..caching bitmap 'ZYN_FRAME_BUFFER' failed: bad or unfound file\n"), 1u) << run.result.out;
    EXPECT_TRUE(run.Logged("=> ReInitVideo 200x150x32 0\nRegisterClassEx failed.\nSelected mode 200x150x32@60\n"))
        << run.result.out;
    EXPECT_TRUE(run.Logged("=> ReInitVideo 320x240x32 1\nRegisterClassEx failed.\n")) << run.result.out;
    EXPECT_TRUE(run.Logged("game: reinit 1 -> 200x150x32\n")) << run.result.out;
    EXPECT_TRUE(run.Logged("game: reinit 1 -> 320x240x32\n")) << run.result.out;
    // The old windows' quit messages were swallowed: the run went on to its end.
    EXPECT_TRUE(run.Logged("game: shutdown after 5 frames\n")) << run.result.out;
    // The held button reads 0 after each rebuild.
    EXPECT_TRUE(run.Logged("game: frame 2 510=3 ")) << run.result.out;
    EXPECT_TRUE(run.Logged("game: frame 3 510=0 ")) << run.result.out;
    // Frame 2 drew into another target; after the rebuild the frame buffer is
    // the target again, so frame 3's picture is on the screen.
    const Picture shown = run.Captured(3);
    ASSERT_EQ(shown.width, 200);
    ASSERT_EQ(shown.height, 150);
    EXPECT_EQ(shown.At(10, 20), Shown(Pattern(10, 20), 32));
    EXPECT_EQ(run.Captured(5).width, 320);
}

struct ConversionCase {
    int bpp;
    int pitchPad;
    const char* fill;  // one colour, or the pattern
};

// What the game drew, converted to the display's depth at any pitch.
TEST(DisplayRun, FramesReachTheScreenConverted) {
    const ConversionCase cases[] = {
        {16, 0, "0xFF123456"}, {24, 0, "0xFF123456"}, {16, 0, nullptr}, {16, 6, nullptr},
        {24, 5, nullptr},      {32, 12, nullptr},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bits, pad " << c.pitchPad << ", " << (c.fill ? c.fill : "pattern"));
        std::string env = "ZT_PARAMS=64,48," + std::to_string(c.bpp) + ",0";
        if (c.fill) env += std::string(" ZI_FILL=") + c.fill;
        const HostRunWithCaptures run(env, "--modes " + Mode(64, 48, c.bpp) + " --pitch-pad " + std::to_string(c.pitchPad) +
                               " --capture 2",
                      2);
        ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
        const Picture shown = run.Captured(2);
        ASSERT_EQ(shown.width, 64) << run.result.out;
        ASSERT_EQ(shown.height, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t drawn = c.fill ? 0xFF123456u : Pattern(x, y);
                ASSERT_EQ(shown.At(x, y), Shown(drawn, c.bpp)) << x << "," << y;
            }
        if (c.fill && c.bpp == 16) {
            EXPECT_EQ(shown.At(0, 0), 0xFF103452u);  // the word 0x11AA
        }
        if (c.fill && c.bpp == 24) {
            EXPECT_EQ(shown.At(0, 0), 0xFF123456u);  // bytes 56 34 12
        }
    }
}

TEST(DisplayRun, LostSurfacesAreRestoredWithTheirLines) {
    const HostRunWithCaptures run("ZT_PARAMS=64,48,32,0", "--modes " + Mode(64, 48, 32) + " --lose back@3,primary@4 --capture 4", 5);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_EQ(run.Count("Lock Failed, restoring surface..\nRestore & Lock ok.\n"), 1u) << run.result.out;
    EXPECT_EQ(run.Count("Blit failed: 0x887601c2\nbb -> fb blit: 0x887601c2\n"), 1u) << run.result.out;
    // The one more copy after the restore shows the frame at once.
    const Picture shown = run.Captured(4);
    ASSERT_EQ(shown.width, 64) << run.result.out;
    EXPECT_EQ(shown.At(63, 47), Shown(Pattern(63, 47), 32));
}

// A picture file of the frame buffer's name does not become the frame.
TEST(DisplayRun, PictureFileOfTheFrameBufferNameIsNotTheFrame) {
    GameFolder game(INPUT_GAME);
    ASSERT_TRUE(test::WritePng((game.path() / "ZYN_FRAME_BUFFER").string(), 2, 2, std::vector<uint32_t>(4, 0xFFFF0000u)));
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "ZT_PARAMS=64,48,32,0 timeout 60",
                                      "--frames 2 --modes " + Mode(64, 48, 32) + " --capture 2 --capture-dir '" +
                                          (game.path() / "capture").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture shown = test::ReadPng((game.path() / "capture" / "frame_00002.png").string());
    ASSERT_EQ(shown.width, 64) << run.out;
    EXPECT_EQ(shown.At(40, 30), Shown(Pattern(40, 30), 32));
}

// Sizes no display can make: replaced at start-up, refused by a rebuild
// that keeps the display that works, which goes on presenting.
TEST(DisplayRun, SizesNoDisplayCanMake) {
    const HostRunWithCaptures startup("ZT_PARAMS=2147483647,2147483647,32,1", "--capture 2", 2);
    ASSERT_EQ(startup.result.exitCode, 0) << startup.result.out;
    EXPECT_TRUE(startup.Logged(" windowed ... invalid => forcing ok\n")) << startup.result.out;
    EXPECT_TRUE(startup.Logged("game: video 640x480x32 0\n")) << startup.result.out;
    EXPECT_EQ(startup.Captured(2).width, 640);

    const HostRunWithCaptures rebuild("ZI_REINIT='2:2147483647,2147483647,32,1;3:40000,40000,32,1'", "--capture 4", 4);
    ASSERT_EQ(rebuild.result.exitCode, 0) << rebuild.result.out;
    EXPECT_TRUE(rebuild.Logged("<= [FAIL] ReInitVideo 2147483647x2147483647: no display of that size\n"))
        << rebuild.result.out;
    EXPECT_TRUE(rebuild.Logged("<= [FAIL] ReInitVideo 40000x40000: no display of that size\n")) << rebuild.result.out;
    EXPECT_EQ(rebuild.Count("game: reinit 0 -> 320x240x32\n"), 2u) << rebuild.result.out;
    EXPECT_FALSE(rebuild.Logged("=> ReInitVideo")) << rebuild.result.out;
    EXPECT_EQ(rebuild.Captured(4).width, 320);
}

// The frame buffer and the back surface count against the pixel budget: a
// rebuild over it is refused like a size no display can make, and the
// display that works goes on presenting.
TEST(DisplayRun, RebuildsOverThePixelBudgetAreRefused) {
    const HostRunWithCaptures huge("ZI_REINIT='2:16384,16384,32,1'", "--capture 4", 4);
    ASSERT_EQ(huge.result.exitCode, 0) << huge.result.out;
    EXPECT_TRUE(huge.Logged("<= [FAIL] ReInitVideo 16384x16384: over the pixel budget (512 MiB)\n")) << huge.result.out;
    EXPECT_TRUE(huge.Logged("game: reinit 0 -> 320x240x32\n")) << huge.result.out;
    EXPECT_FALSE(huge.Logged("=> ReInitVideo")) << huge.result.out;
    EXPECT_EQ(huge.Captured(4).width, 320);

    // 1024 x 1024 takes 8 MiB, 640 x 480 less than 3.
    GameFolder game(INPUT_GAME);
    game.Write("zynor.ini", "pixel_budget_mb 4\n");
    const HostRun small = test::RunHost(ZYNOR_EXE, game, "ZI_REINIT='2:1024,1024,32,1;3:640,480,32,1' timeout 60",
                                        "--frames 4 --capture 4 --capture-dir '" + (game.path() / "capture").string() + "'");
    ASSERT_EQ(small.exitCode, 0) << small.out;
    EXPECT_NE(small.out.find("<= [FAIL] ReInitVideo 1024x1024: over the pixel budget (4 MiB)\n"), std::string::npos)
        << small.out;
    EXPECT_NE(small.out.find("game: reinit 0 -> 320x240x32\n"), std::string::npos) << small.out;
    EXPECT_NE(small.out.find("game: reinit 1 -> 640x480x32\n"), std::string::npos) << small.out;
    EXPECT_EQ(test::ReadPng((game.path() / "capture" / "frame_00004.png").string()).width, 640);
}

// A rebuild that fails part way brings back the display the game had: the
// video fields describe it, and it goes on presenting.
TEST(DisplayRun, FailedRebuildKeepsShowingTheDisplayItHad) {
    const HostRunWithCaptures run("ZI_REINIT='2:640,480,32,0'", "--fail setmode --modes " + Mode(640, 480, 32) +
                                                                   " --capture 4", 4);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.out;
    EXPECT_TRUE(run.Logged("<= [FAIL] SetDisplayMode 640x480x32x failed (0x80004005).\n")) << run.result.out;
    EXPECT_TRUE(run.Logged("=> ReInitVideo failed: back to 320x240x32 1\n")) << run.result.out;
    EXPECT_TRUE(run.Logged("game: reinit 0 -> 320x240x32\n")) << run.result.out;
    const Picture shown = run.Captured(4);
    ASSERT_EQ(shown.width, 320) << run.result.out;
    EXPECT_EQ(shown.At(40, 30), Shown(Pattern(40, 30), 32));
}

// A back surface that cannot be made is a failed set-up, never a run that
// ends well having shown nothing.
TEST(DisplayRun, NoBackSurfaceFailsTheStart) {
    const HostRunWithCaptures run("", "--fail surface", 2);
    EXPECT_EQ(run.result.exitCode, 1) << run.result.out;
    EXPECT_TRUE(run.Logged("<= [FAIL] CreateSurface failed (0x80004005)\n")) << run.result.out;
    EXPECT_FALSE(run.Logged("=> Prog init")) << run.result.out;
}

// Captures asked for and not written fail the run, said once.
TEST(DisplayRun, CapturesThatCannotBeWrittenFailTheRun) {
    GameFolder game(INPUT_GAME);
    std::ofstream(game.path() / "not_a_folder") << "x";
    const HostRun run = test::RunHost(ZYNOR_EXE, game, "timeout 60",
                                      "--frames 3 --capture all --capture-dir '" +
                                          (game.path() / "not_a_folder" / "capture").string() + "'");
    EXPECT_EQ(run.exitCode, 3) << run.out;
    size_t said = 0;
    for (size_t at = run.out.find("platform: capture failed: "); at != std::string::npos;
         at = run.out.find("platform: capture failed: ", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << run.out;
}

}  // namespace
}  // namespace zyn
