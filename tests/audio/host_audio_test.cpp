// tests/audio/host_audio_test.cpp - the real host, headless, with a game that
// caches and plays a sound: audio start-up and shutdown lines with and
// without a sound driver, the sound hook, the guards of the services.
#include <gtest/gtest.h>

#include "tests/host/run_host.h"
#include "tools/sound_files/sound_files.h"

namespace zyn::test {
namespace {

const std::string kExe = ZYNOR_EXE;
const std::string kGame = SOUND_GAME;
const std::string kReuseGame = REUSE_GAME;

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

void WriteTone(const GameFolder& game, const std::string& name, uint32_t formatBytes = 16) {
    sound_files::WavHeader header;
    header.formatBytes = formatBytes;
    const auto pcm = sound_files::PcmBytes(sound_files::Tone(2205, 1, 22050, 440));
    ASSERT_TRUE(sound_files::WriteFile((game.path() / name).string(), sound_files::WavBytes(header, pcm)));
}

struct StartCase {
    const char* name;
    const char* args;
    std::string startLines;  // from "> audio init\n" on
    bool enabled;
};

const std::string kDeviceError = "SOMX DirectSound error: 'DirectSoundCreate: No audio device found'\n";

const StartCase kStartCases[] = {
    {"device", "",
     "> audio init\nSOMX_InitAudio ()\nSOMX_ShutdownAudio ()\nSOMX spawned feeding thread\n"
     "-Initialized 22050Hz DirectSound 16-bit stereo output with 8 channels.\n",
     true},
    {"no_library", "--sound-fail load",
     "> audio init\nSOMX_InitAudio ()\nSOMX_ShutdownAudio ()\nSOMX_ShutdownAudio ()\n"
     "-Sound Init Error: audio not enabled.\n",
     false},
    {"no_device", "--sound-fail nodevice",
     "> audio init\nSOMX_InitAudio ()\nSOMX_ShutdownAudio ()\n" + kDeviceError + "-Sound Init Error: audio not enabled.\n",
     false},
};

TEST(HostAudio, StartUpAndShutdownWithAndWithoutTheDriver) {
    for (const StartCase& c : kStartCases) {
        GameFolder game(kGame);
        WriteTone(game, "tone.wav");
        const HostRun run = RunHost(kExe, game, "ZT_SOUND=tone.wav", std::string("--frames 5 ") + c.args);
        EXPECT_EQ(run.exitCode, 0) << c.name << run.out;
        EXPECT_TRUE(Contains(run.out, c.startLines + "=> Prog init\n")) << c.name << "\n" << run.out;
        EXPECT_TRUE(Contains(run.out, "sound: table 1 version 1\n")) << c.name << run.out;
        if (c.enabled) {
            // The hook loads through the mixer with flags 4; the entry's
            // length is the sound's, in frames, and so is the line's.
            EXPECT_TRUE(Contains(run.out, "..caching sound 'tone.wav' SOMX sample <- 'tone.wav' 22050/16/1 WAV "
                                          "(0.10s) ok\n(22050Hz 0.10 secs)\n"))
                << c.name << run.out;
            EXPECT_TRUE(Contains(run.out, "sound: entry 22050Hz 1 channels length 2205 sample 1\n")) << run.out;
            EXPECT_TRUE(Contains(run.out, "sound: sample kind 1 length 4410\n")) << run.out;
            // The first id, looping switched on, the channel playing.
            EXPECT_TRUE(Contains(run.out, "sound: play 2 looping 1 active 1\n")) << c.name << run.out;
            EXPECT_TRUE(Contains(run.out, "-Shutdown Sound\nSOMX_ShutdownAudio ()\nSOMX killed feeding thread\n"
                                          "-Bitmap HW Cache flush\n"))
                << c.name << run.out;
        } else {
            EXPECT_TRUE(Contains(run.out, "..caching sound 'tone.wav' failed, bad or unfound file.\n")) << run.out;
            // Audio off: PlaySound -1, SetSoundLooping 0, no channel active.
            EXPECT_TRUE(Contains(run.out, "sound: play -1 looping 0 active 0\n")) << c.name << run.out;
            EXPECT_TRUE(Contains(run.out, "-Shutdown Sound\n-Bitmap HW Cache flush\n")) << c.name << run.out;
        }
        EXPECT_TRUE(Contains(run.out, "sound: sample of 0 0\n")) << c.name << run.out;
    }
}

TEST(HostAudio, MixerLinesReachTheHostLogOnceAudioIsUp) {
    GameFolder game(kGame);
    game.Write("zynor.ini", "log_to_file 1\n");
    WriteTone(game, "tone.wav");
    const HostRun run = RunHost(kExe, game, "ZT_SOUND=tone.wav", "--frames 5");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string file = game.Read("zyn.log");
    // Before the host's sink is set, the mixer prints on its own.
    EXPECT_FALSE(Contains(file, "SOMX_InitAudio ()\n")) << file;
    EXPECT_TRUE(Contains(file, "SOMX sample <- 'tone.wav' 22050/16/1 WAV (0.10s) ok\n")) << file;
    EXPECT_TRUE(Contains(file, "SOMX_ShutdownAudio ()\nSOMX killed feeding thread\n")) << file;
}

TEST(HostAudio, SoundBudgetComesFromTheSettings) {
    GameFolder game(kGame);
    game.Write("zynor.ini", "sound_budget_mb 1\n");
    sound_files::WavHeader header;
    header.channels = 2;
    const auto pcm = sound_files::PcmBytes(sound_files::Tone(262145, 2, 22050, 440));  // a frame over 1 MiB
    ASSERT_TRUE(sound_files::WriteFile((game.path() / "big.wav").string(), sound_files::WavBytes(header, pcm)));
    const HostRun run = RunHost(kExe, game, "ZT_SOUND=big.wav", "--frames 5");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "SOMX sample <- 'big.wav' 22050/16/2 WAV (11.89s) 'big.wav' is over the sound "
                                  "budget (1 MiB) FAILED\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "sound: entry 0Hz 0 channels length 0 sample 1\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "sound: sample kind 0 length 0\n")) << run.out;
}

// Mended: the rejected file's record was freed under its cache entry and
// taken by the next file; a mixer the game re-opened itself freed every
// record under the entries and handed them to later files; an entry given
// the spare of a full table played whatever the game later built in it.
TEST(HostAudio, ACachedSoundNeverPlaysAnotherFile) {
    GameFolder game(kReuseGame);
    WriteTone(game, "rejected.wav", 18);
    WriteTone(game, "good.wav");
    WriteTone(game, "other.wav");
    const HostRun run = RunHost(kExe, game, "", "--frames 5");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "SOMX sample <- 'rejected.wav' Unsupported or BAD sample format FAILED\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "reuse: rejected entry plays nothing\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "reuse: reopened 1\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "reuse: good entry plays good.wav\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "reuse: good entry 22050Hz 1 channels\n")) << run.out;
    // An entry that got the spare of a full table does not play what a later
    // overflow built in it.
    EXPECT_TRUE(Contains(run.out, "..caching sound 'late.wav' SOMX Out of free samples.\n(0Hz 0.00 secs)\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "reuse: late entry plays nothing\n")) << run.out;
}

}  // namespace
}  // namespace zyn::test
