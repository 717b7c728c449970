// The sound driver on the headless backend: output consumed by the virtual
// clock and kept as a WAV file, the same bytes on every run, and the
// failures its options inject.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_options.h"
#include "platform/os.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace zyn::plat::test {
namespace {

WaveFormat Pcm16(uint32_t channels, uint32_t rate) {
    WaveFormat f;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = static_cast<uint16_t>(2 * channels);
    f.avgBytesPerSec = 2 * channels * rate;
    return f;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

class HeadlessSound : public ::testing::Test {
protected:
    void TearDown() override { StopBackend(); }
    void Start(std::vector<BackendOption> extra, int frameMs = 10) {
        BackendOptions o;
        o.name = "headless";
        o.virtualFrameMs = frameMs;
        o.extra = std::move(extra);
        ASSERT_TRUE(StartBackend(o));
    }
    std::string Temp(const char* name) {
        const std::string dir = ::testing::TempDir() + "zynor_sound_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        return dir + "/" + name;
    }
};

// What the mixer does at start-up, step by step, until a call fails:
// "step" or "step=CODE" for the failing call, "ok" when none does.
std::string StartLikeTheMixer(int buffers, int locks) {
    char code[32];
    auto failed = [&](const char* step, SoundResult r) {
        snprintf(code, sizeof code, "=0x%x", static_cast<uint32_t>(r));
        return std::string(step) + code;
    };
    if (!LoadSoundLibrary()) return "load";
    if (!SoundLibraryHasEntry()) return "entry";
    SoundDevice* device = nullptr;
    std::string result = "ok";
    SoundBuffer* primary = nullptr;
    std::vector<SoundBuffer*> made;
    if (SoundResult r = DirectSoundCreate(&device); r != DS_OK) return failed("device", r);
    if (SoundResult r = SetSoundCooperativeLevel(device, GetDesktopWindow(), DSSCL_PRIORITY); r != DS_OK) {
        result = failed("cooplevel", r);
    } else if (SoundBufferDesc d{20, DSBCAPS_PRIMARYBUFFER, 0, nullptr}; (r = CreateSoundBuffer(device, d, &primary)) != DS_OK) {
        result = failed("primary", r);
    } else if ((r = SetFormat(primary, Pcm16(2, 22050))) != DS_OK) {
        result = failed("format", r);
    } else {
        const WaveFormat f = Pcm16(1, 22050);
        for (int i = 1; i <= buffers && result == "ok"; ++i) {
            SoundBuffer* b = nullptr;
            if ((r = CreateSoundBuffer(device, SoundBufferDesc{20, 0x180E0, 4 * 22050, &f}, &b)) != DS_OK) {
                result = failed(("buffer" + std::to_string(i)).c_str(), r);
            }
            if (b) made.push_back(b);
        }
        for (int i = 1; i <= locks && result == "ok"; ++i) {
            void* p = nullptr;
            uint32_t n = 0;
            if ((r = LockSoundBuffer(made[0], 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)) != DS_OK) {
                result = failed(("lock" + std::to_string(i)).c_str(), r);
            } else {
                UnlockSoundBuffer(made[0], p, n, nullptr, 0);
            }
        }
    }
    for (SoundBuffer* b : made) ReleaseSoundBuffer(b);
    if (primary) ReleaseSoundBuffer(primary);
    ReleaseSoundDevice(device);
    FreeSoundLibrary();
    return result;
}

struct FailCase {
    const char* name;
    const char* option;
    const char* expected;
};

class SoundFailures : public HeadlessSound, public ::testing::WithParamInterface<FailCase> {};

TEST_P(SoundFailures, TheChosenCallFailsWithTheChosenCode) {
    Start({{"sound-fail", GetParam().option}});
    EXPECT_EQ(StartLikeTheMixer(4, 2), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundFailures,
    ::testing::Values(FailCase{"none", "", "ok"}, FailCase{"load", "load", "load"},
                      FailCase{"entry", "entry", "entry"},
                      FailCase{"noDevice", "nodevice", "device=0x88780078"},
                      FailCase{"device", "device=0x8878000A", "device=0x8878000a"},
                      FailCase{"cooplevel", "cooplevel=0x80070057", "cooplevel=0x80070057"},
                      FailCase{"primaryDefaultCode", "primary", "primary=0x80004005"},
                      FailCase{"formatUnknownCode", "format=0x80001234", "format=0x80001234"},
                      FailCase{"thirdBuffer", "buffer=0x8007000E@3", "buffer3=0x8007000e"},
                      FailCase{"codeAfterNth", "buffer@2=0x88780064", "buffer2=0x88780064"},
                      FailCase{"secondLock", "lock=0x88780096@2", "lock2=0x88780096"},
                      FailCase{"fifthBufferNeverCame", "buffer@5", "ok"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SoundOptions, BadFailuresAreReported) {
    BackendOptions o;
    o.extra = {{"sound-fail", "buffer=5,bogus,lock@0,device=0x88780078"}};
    const HeadlessConfig c = ReadHeadlessConfig(o);
    ASSERT_EQ(c.problems.size(), 3u);
    EXPECT_NE(c.problems[0].find("'buffer=5'"), std::string::npos);
    EXPECT_NE(c.problems[1].find("'bogus'"), std::string::npos);
    EXPECT_NE(c.problems[2].find("'lock@0'"), std::string::npos);
    ASSERT_EQ(c.sound.failures.size(), 1u);  // the good one is kept
}

// A device at 44100 Hz stereo playing a tone from a looping ring of 1000
// mono frames.
struct Tone {
    SoundDevice* device = nullptr;
    SoundBuffer* buffer = nullptr;
    void Start() {
        const WaveFormat out = Pcm16(2, 44100);
        const WaveFormat mono = Pcm16(1, 44100);
        EXPECT_EQ(DirectSoundCreate(&device), DS_OK);
        EXPECT_EQ(SetSoundCooperativeLevel(device, GetDesktopWindow(), DSSCL_PRIORITY), DS_OK);
        SoundBuffer* primary = nullptr;
        EXPECT_EQ(CreateSoundBuffer(device, SoundBufferDesc{20, DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary), DS_OK);
        EXPECT_EQ(SetFormat(primary, out), DS_OK);
        ReleaseSoundBuffer(primary);
        EXPECT_EQ(CreateSoundBuffer(device, SoundBufferDesc{20, 0x180E0, 1000 * 2, &mono}, &buffer), DS_OK);
        void* p = nullptr;
        uint32_t n = 0;
        EXPECT_EQ(LockSoundBuffer(buffer, 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (uint32_t i = 0; i < n / 2; ++i) static_cast<int16_t*>(p)[i] = static_cast<int16_t>(i * 31 - 15000);
        EXPECT_EQ(UnlockSoundBuffer(buffer, p, n, nullptr, 0), DS_OK);
        EXPECT_EQ(PlaySoundBuffer(buffer, 0, 0, DSBPLAY_LOOPING), DS_OK);
    }
    uint32_t PlayCursor() const {
        uint32_t play = 0, write = 0;
        EXPECT_EQ(GetCurrentPosition(buffer, &play, &write), DS_OK);
        return play;
    }
    void Stop() {
        ReleaseSoundBuffer(buffer);
        ReleaseSoundDevice(device);
    }
};

// One run: the tone for N frames of 10 ms each, then the device released;
// returns the WAV file's bytes.
std::vector<uint8_t> CaptureRun(const std::string& path, int frames) {
    Tone tone;
    tone.Start();
    for (int i = 0; i < frames; ++i) FrameDone();
    EXPECT_EQ(tone.PlayCursor(), (static_cast<uint32_t>(frames) * 441 % 1000) * 2);
    tone.Stop();
    StopBackend();
    return ReadFile(path);
}

TEST_F(HeadlessSound, VirtualClockConsumesRateTimesMillisecondsAndTheCaptureHoldsIt) {
    const std::string path = Temp("heard.wav");
    Start({{"audio-capture", path}});
    const std::vector<uint8_t> wav = CaptureRun(path, 25);
    // 25 frames of 10 ms at 44100 Hz.
    const uint32_t frames = 25 * 441;
    ASSERT_EQ(wav.size(), 44u + 4u * frames);
    EXPECT_EQ(memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le32(wav, 4), 36u + 4u * frames);
    EXPECT_EQ(Le32(wav, 24), 44100u);
    EXPECT_EQ(Le32(wav, 40), 4u * frames);
    for (uint32_t j = 0; j < frames; ++j) {
        const int16_t want = static_cast<int16_t>((j % 1000) * 31 - 15000);
        int16_t left = 0, right = 0;
        memcpy(&left, &wav[44 + 4 * j], 2);
        memcpy(&right, &wav[46 + 4 * j], 2);
        ASSERT_EQ(left, want) << j;
        ASSERT_EQ(right, want) << j;
    }
    // The same run again gives the same bytes.
    Start({{"audio-capture", path}});
    EXPECT_EQ(CaptureRun(path, 25), wav);
}

// Once the run is asked to end (Ctrl+C, SIGTERM), the clock no longer mixes
// the whole time that passed: each step hears only its last chunk, so a
// clock far ahead cannot keep the run from ending, and the sound still moves.
TEST_F(HeadlessSound, StopSignalCutsTheBacklogToOneChunk) {
    const std::string path = Temp("stopped.wav");
    Start({{"audio-capture", path}}, 1000);  // a second per frame
    Tone tone;
    tone.Start();
    FrameDone();
    FrameDone();
    const uint32_t before = tone.PlayCursor();
    ASSERT_FALSE(StopSignalCame());
    raise(SIGTERM);  // caught by the backend: a request, not the end
    ASSERT_TRUE(StopSignalCame());
    for (int i = 0; i < 3; ++i) FrameDone();
    const uint32_t chunk = MixChunkFrames(44100);
    EXPECT_EQ(tone.PlayCursor(), (before / 2 + 3 * chunk) % 1000 * 2);
    tone.Stop();
    EXPECT_TRUE(TakeStopSignal()) << "the request itself is still the main thread's to take";
    StopBackend();
    EXPECT_FALSE(StopSignalCame()) << "released with the signals";
    const std::vector<uint8_t> wav = ReadFile(path);
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(Le32(wav, 40), 4u * (2 * 44100 + 3 * chunk));
}

TEST_F(HeadlessSound, CaptureThatCannotBeWrittenFailsTheRun) {
    // Below a device: no folder can be made there, even as root (the
    // capture makes the folders it can).
    Start({{"audio-capture", "/dev/null/heard.wav"}});
    SoundDevice* device = nullptr;
    // The device still plays; only the keeping of it failed.
    ASSERT_EQ(DirectSoundCreate(&device), DS_OK);
    ReleaseSoundDevice(device);
    EXPECT_EQ(RunExitCode(0), kBackendFailedExitCode);
}

}  // namespace
}  // namespace zyn::plat::test
