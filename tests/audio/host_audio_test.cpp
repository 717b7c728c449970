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

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

void WriteTone(const GameFolder& game, const std::string& name) {
    sound_files::WavHeader header;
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

}  // namespace
}  // namespace zyn::test
