// The mistakes a newcomer makes, each run on the real host in a game folder
// of its own: every one gets its usual line and then a line that names the
// file, frame, image, folder or value at fault and what is allowed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/host/run_host.h"

namespace zyn::test {
namespace {

namespace fs = std::filesystem;

// The table kMistakes drives one parameterised test: a row prepares the game folder, sets
// variables that tell the newcomer game what to load or leave out, and lists the lines the host
// must print in order. The tests after it start runs that should succeed, with capture files and
// with fonts made by the baker. The paths are macros from the build.
const std::string kExe = ZYNOR_EXE;
const std::string kGame = NEWCOMER_GAME;
const std::string kBaker = FONT_BAKER;
const fs::path kImages = TEST_IMAGES_DIR;

// The same picture serves under whatever name a case needs; only its being decodable matters.
void CopyImage(const GameFolder& game, const char* name) {
    fs::copy_file(kImages / "rgb.png", game.path() / name, fs::copy_options::overwrite_existing);
}

// Writes the lowest `bytes` bytes of the value, least significant first, as WAV files store
// numbers: 48000 (0xBB80) in 4 bytes becomes 80 BB 00 00.
void Put(std::vector<uint8_t>* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit stereo WAV as sound editors write it: the 40-byte extensible
// format chunk.
std::string Wav24() {
    std::vector<uint8_t> b;
    const std::string riff = "RIFF", wave = "WAVEfmt ", data = "data";
    b.insert(b.end(), riff.begin(), riff.end());
    // The RIFF size counts what follows it: "WAVE" (4), the format chunk's header and body (8 +
    // 40), the data chunk's header (8) and the samples (600). That is 660, in a file of 668 bytes.
    Put(&b, 4 + 8 + 40 + 8 + 600, 4);
    b.insert(b.end(), wave.begin(), wave.end());
    Put(&b, 40, 4);          // format chunk size
    Put(&b, 0xFFFE, 2);      // extensible
    Put(&b, 2, 2);           // channels
    Put(&b, 48000, 4);       // rate
    // A block is 2 channels of 3 bytes, so 6 bytes, taken 48000 times a second.
    Put(&b, 48000 * 6, 4);   // bytes per second
    Put(&b, 6, 2);           // block
    Put(&b, 24, 2);          // bits
    // The fields above fill 16 bytes, and these 24 bring the chunk to the 40 announced.
    for (int i = 0; i < 24; ++i) b.push_back(0);  // the extension
    b.insert(b.end(), data.begin(), data.end());
    Put(&b, 600, 4);
    // resize fills with zeros, which gives 100 blocks of silence.
    b.resize(b.size() + 600);
    return std::string(b.begin(), b.end());
}

struct Mistake {
    const char* name;
    // Runs after the folder and its prog.so link exist; null when the folder needs no change.
    std::function<void(const GameFolder&)> setUp;
    std::string env;   // NAME=value words for the game
    // 0 where the host reports a bad asset or value and plays on, 1 where it refuses to start.
    int exitCode;
    // Lines expected in order, after "{here}" is replaced by the game folder.
    std::vector<std::string> lines;
    bool hostInGameFolder = false;  // run a copy of the host that has no plug-in beside it
};

// One row builds its text from kExe while the table is being initialised. That works because kExe
// is defined above it in the same file.
const Mistake kMistakes[] = {
    {"typo_in_an_asset_name",
     [](const GameFolder& g) { CopyImage(g, "ground.png"); },
     "ZT_LOAD=bitmap:groud.png",
     0,
     {"..caching bitmap 'groud.png' failed: bad or unfound file",
      "   'groud.png': no such file in the game folder '{here}'; did you mean 'ground.png'?"}},
    {"an_animation_with_one_broken_frame",
     [](const GameFolder& g) {
         CopyImage(g, "walk_0.png");
         CopyImage(g, "walk_1.png");
         g.Write("walk_2.png", "not a picture");
         g.Write("walk.zan", "zyn anim\n3\nwalk_0.png\nwalk_1.png\nwalk_2.png\n");
     },
     "ZT_LOAD=bitmap:walk.zan",
     0,
     {"..caching bitmap 'walk.zan' (3 frames) failed: bad or unfound file",
      "   frame 2 (line 5) of 'walk.zan' is 'walk_2.png': the image plug-in cannot decode it (the kit's plug-in "
      "reads PNG, JPEG, BMP and TGA)"}},
    {"a_font_descriptor_whose_image_is_missing",
     [](const GameFolder& g) { g.Write("small.fnt", "fonts/small.png\n32\n126\n"); },
     "ZT_LOAD=font:small.fnt",
     0,
     {"..caching font 'small.fnt' failed: bad or unfound file",
      "   the image named by 'small.fnt' (line 1), 'fonts/small.png': no such file in the game folder '{here}'"}},
    {"a_24_bit_wav",
     [](const GameFolder& g) { g.Write("hit.wav", Wav24()); },
     "ZT_LOAD=sound:hit.wav",
     0,
     {"..caching sound 'hit.wav' SOMX sample <- 'hit.wav' Unsupported or BAD sample format FAILED",
      "SOMX   'hit.wav': a format chunk of 40 bytes (format 0xFFFE, 24 bits, 2 channels); only the 16-byte chunk "
      "of plain PCM is read: save it as a 16-bit PCM WAV"}},
    {"a_sound_name_with_a_typo",
     [](const GameFolder& g) { g.Write("jump.wav", Wav24()); },
     "ZT_LOAD=sound:jmup.wav",
     0,
     {"..caching sound 'jmup.wav' SOMX sample <- 'jmup.wav' File not found: FAILED",
      "SOMX   'jmup.wav': no such file in the game folder '{here}'; did you mean 'jump.wav'?"}},
    {"an_audio_rate_of_48000",
     nullptr,
     "ZT_RATE=48000",
     0,
     {"> audio parms: 48000Hz stereo output with 8 channels ... invalid  => forcing ok",
      "Progs Audio parms: 44100Hz stereo output with 32 channels ... ok",
      "> audioRate 48000: allowed are 22050 and 44100"}},
    {"no_image_plug_in_beside_the_host",
     nullptr,
     "",
     1,
     {"<= Missing file: 'image_tool.so'.",
      "<= image_tool.so not found: tried './image_tool.so', '{here}/image_tool.so'"},
     true},
    {"a_game_built_for_windows",
     [](const GameFolder& g) {
         // Removes only the link, not the built library it points to, and leaves prog.dll as the
         // sole candidate.
         fs::remove(g.path() / "prog.so");
         g.Write("prog.dll", "MZ");
     },
     "",
     1,
     {"<= [FATAL] ProgImp Library not found or bad.",
      "<= prog.so not found: tried './prog.so', '" + fs::path(kExe).parent_path().string() +
          "/prog.so'; './prog.dll' is there, a library built for Windows: this build loads prog.so"}},
    {"init_left_null",
     nullptr,
     "ZT_NULL=Init",
     1,
     {"<= [FATAL] ProgImp Library, required callback left null: Init.",
      "<= ZP_GetInterface must set Init, Frame and Shutdown (OnEvent may stay null)"}},
    {"frame_left_null", nullptr, "ZT_NULL=Frame", 1,
     {"<= [FATAL] ProgImp Library, required callback left null: Frame."}},
    {"frame_and_shutdown_left_null", nullptr, "ZT_NULL=Frame,Shutdown", 1,
     {"<= [FATAL] ProgImp Library, required callback left null: Frame, Shutdown."}},
};

// Searches again from the start after each replacement, so `here` must not contain "{here}" itself
// or the loop would not end. The 6 is the length of that mark.
std::string Replaced(std::string text, const std::string& here) {
    for (size_t at; (at = text.find("{here}")) != std::string::npos;) text.replace(at, 6, here);
    return text;
}

class NewcomerMistakes : public ::testing::TestWithParam<Mistake> {};

TEST_P(NewcomerMistakes, GetALineNamingTheFault) {
    const Mistake& m = GetParam();
    GameFolder game(kGame);
    // Calling an empty std::function throws, and several rows have no setUp.
    if (m.setUp) m.setUp(game);
    std::string exe = kExe;
    if (m.hostInGameFolder) {
        // The host also looks for its plug-in beside its own executable. Copied here, it has the
        // game folder as that place too, and no image_tool.so is there.
        exe = (game.path() / "zynor").string();
        fs::copy_file(kExe, exe);
    }
    // The newcomer game never calls Quit, so the frame limit is what ends a run that starts well.
    const HostRun run = RunHost(exe, game, m.env, "--frames 3");
    EXPECT_EQ(run.exitCode, m.exitCode) << run.out;
    const std::vector<std::string> lines = run.Lines();
    // The search moves only forward. Other lines may stand between the wanted ones, but a line
    // once matched cannot serve again for the next.
    size_t from = 0;
    for (const std::string& wanted : m.lines) {
        const std::string line = Replaced(wanted, game.path().string());
        size_t at = from;
        while (at < lines.size() && lines[at] != line) ++at;
        // Has to stop the test: after a miss `at` equals the number of lines, and `from` would be
        // set past the end.
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << line << "\n" << run.out;
        from = at + 1;
    }
    // A program refused at load never starts.
    if (m.exitCode != 0) {
        EXPECT_EQ(run.out.find("newcomer: init done"), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewcomerMistakes, ::testing::ValuesIn(kMistakes),
                         [](const auto& test) { return std::string(test.param.name); });

// --audio-capture makes the folders of its file, as --capture-dir does.
TEST(NewcomerRuns, AudioCaptureMakesItsFolder) {
    GameFolder game(kGame);
    const HostRun run = RunHost(kExe, game, "", "--frames 3 --capture-dir out/pics --audio-capture out/pics/heard.wav");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::is_regular_file(game.path() / "out/pics/heard.wav")) << run.out;
    // Read gives an empty string for a missing file, so the comparison fails cleanly rather than
    // throwing.
    EXPECT_EQ(game.Read("out/pics/heard.wav").substr(0, 4), "RIFF");
}

// A font descriptor baked from outside the game folder names its image as
// the host opens it, from the game folder.
TEST(NewcomerFonts, ADescriptorBakedFromOutsideTheGameFolderLoads) {
    GameFolder game(kGame);
    const fs::path parent = game.path().parent_path();
    const std::string folder = game.path().filename().string();
    fs::create_directories(game.path() / "fonts");
    // Working from the parent lets the game folder be given by its bare name. The second
    // descriptor lies one folder deeper, so --game-dir tells the baker where image names start.
    // Because of "&&", a failed step shows in the exit code.
    const std::string bake = "cd '" + parent.string() + "' && '" + kBaker + "' --size 12 --descriptor " + folder +
                             "/small.fnt && '" + kBaker + "' --size 12 --descriptor " + folder +
                             "/fonts/title.fnt --game-dir " + folder;
    const HostRun baked = RunShell(bake);
    ASSERT_EQ(baked.exitCode, 0) << baked.out;
    // The 15 characters are the image's name (13) and its line end "\r\n"; for the longer name
    // below they are 19 and 2.
    EXPECT_EQ(game.Read("small.fnt").substr(0, 15), "small.fnt.png\r\n");
    EXPECT_EQ(game.Read("fonts/title.fnt").substr(0, 21), "fonts/title.fnt.png\r\n");
    // The inner quotes keep the shell from taking ';' as the end of the command. The game's Init
    // then splits the list there and loads both fonts.
    const HostRun run = RunHost(kExe, game, "ZT_LOAD='font:small.fnt;font:fonts/title.fnt'", "--frames 3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("..caching font 'small.fnt' (16px)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("..caching font 'fonts/title.fnt' (16px)\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace zyn::test
