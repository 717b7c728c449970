// tests/audio/device_test.cpp - SOMX_InitAudio and SOMX_ShutdownAudio on the
// platform's sound driver: the log lines of every failing call, the channel
// buffers they make, the keep-alive buffer and the no-thread mode.
#include <algorithm>
#include <cstring>

#include "mixer_fixture.h"

namespace zyn::test {
namespace {

using plat::SoundCall;
using plat::SoundCode;

// Builds a set-up in which one driver call fails with the given code. The code is a plain number
// so that cases can use values without a name. nth counts the calls from one: 3 with
// SoundCall::Buffer fails the third buffer made.
plat::SoundSetup Failing(SoundCall call, uint32_t code, int nth = 0) {
    plat::SoundSetup setup;
    plat::SoundFailure f;
    f.call = call;
    f.code = SoundCode(code);
    f.nth = nth;
    setup.failures.push_back(f);
    return setup;
}

// One start-up with a prepared driver: what SOMX_InitAudio must return and which lines it must add
// to those logged by every start.
struct InitCase {
    const char* name;
    plat::SoundSetup setup;
    bool result;
    std::vector<std::string> lines;  // after "SOMX_InitAudio ()\n"
};

plat::SoundSetup NoDevice() {
    plat::SoundSetup setup;
    setup.hasDevice = false;
    return setup;
}

// The lines of the caller's thread, in order; the feeding thread's own
// lines may fall anywhere among them.
std::vector<std::string> CallerLines(std::vector<std::string> lines) {
    // The cases start the feeding thread, whose lines would make an exact comparison depend on
    // timing.
    std::erase_if(lines, [](const std::string& l) { return l.find("feeding thread") != std::string::npos; });
    return lines;
}

std::vector<InitCase> InitCases() {
    // The opening quote is closed by each entry's own text; in device_interface the message spans
    // two lines and the quote closes at the end of the second.
    const std::string error = "SOMX DirectSound error: '";
    return {
        {"no_library", Failing(SoundCall::Load, 0x80004005), false, {"SOMX_ShutdownAudio ()\n"}},
        {"no_entry", Failing(SoundCall::Entry, 0x80004005), false, {"SOMX_ShutdownAudio ()\n"}},
        {"no_device", NoDevice(), false, {error + "DirectSoundCreate: No audio device found'\n"}},
        {"device_interface", Failing(SoundCall::Create, 0x80004002), false,
         {error + "DirectSoundCreate: Unsupported interface\n", "-- Is DirectX 5.0 or later installed?'\n"}},
        {"cooperative_level", Failing(SoundCall::CooperativeLevel, 0x88780046), false,
         {error + "SetCooperativeLevel: Caller doesn't have priority'\n"}},
        {"primary", Failing(SoundCall::Primary, 0x8007000E), false,
         {error + "CreateSoundBuffer: Out of memory'\n"}},
        {"format_unknown_code", Failing(SoundCall::Format, 0x88780ABC), false,
         {error + "SetFormat: Unknown DirectSound error: 0x88780abc'\n"}},
        {"keep_alive_lock", Failing(SoundCall::Lock, 0x88780096), false,
         {error + "Lock: Mixing buffer was lost'\n"}},
        // One channel buffer is lost; start-up goes on.
        {"third_buffer", Failing(SoundCall::Buffer, 0x8007000E, 3), true,
         {error + "CreateSoundBuffer: Out of memory'\n"}},
        // The keep-alive buffer is made after the eight channel buffers.
        {"keep_alive_buffer", Failing(SoundCall::Buffer, 0x88780064, 9), false,
         {error + "CreateSoundBuffer: Unsupported audio format'\n"}},
        {"all_well", plat::SoundSetup{}, true, {}},
    };
}

TEST_F(MixerTest, InitAudioLogsEachFailingCallAndReturnsItsResult) {
    // All cases run in one test, so each must undo its start and empty the log before the next.
    for (const InitCase& c : InitCases()) {
        // Clears the previous case's driver before the new set-up is given, so that no earlier
        // failure stays armed.
        plat::ResetSoundSystem();
        plat::ConfigureSound(c.setup);
        const bool result = SOMX_InitAudio(22050, 8, 0);
        // Every start logs a shutdown line first, because it shuts down whatever ran before. The
        // library and entry cases expect a second such line.
        std::vector<std::string> expected = {"SOMX_InitAudio ()\n", "SOMX_ShutdownAudio ()\n"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(CallerLines(TakeLines()), expected) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        // The mixer counts as active exactly when the start succeeded, which includes the case
        // that loses one channel buffer.
        EXPECT_EQ(Mixer().active, c.result) << c.name;
        SOMX_ShutdownAudio();
        TakeLog();
    }
}

// The third argument 0 asks for the feeding thread; both the start and the shutdown wait for it,
// so the order of the lines is fixed.
TEST_F(MixerTest, ThreadLinesComeInOrderAroundTheShutdown) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 0));
    // The start returns once the thread has said so; the shutdown once it ended.
    EXPECT_EQ(TakeLines().back(), "SOMX spawned feeding thread\n");
    // TakeLines above emptied the log, so only the shutdown's own lines are compared.
    SOMX_ShutdownAudio();
    const std::vector<std::string> expected = {"SOMX_ShutdownAudio ()\n", "SOMX killed feeding thread\n"};
    EXPECT_EQ(TakeLines(), expected);
    EXPECT_FALSE(Mixer().threadRunning);
}

TEST_F(MixerTest, EightChannelsAreFourMonoThenFourStereo) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 1));
    const MixerState& mixer = Mixer();
    // Four bytes for each frame of the rate: 22050 * 4 = 88200, which is one second of 16-bit
    // stereo or two of mono.
    EXPECT_EQ(mixer.ringBytes, 88200);
    EXPECT_EQ(mixer.channelCount, 8);
    EXPECT_EQ(mixer.masterVolume, 1.0f);
    // The loop covers the whole table, so the records past the eight asked for are checked to have
    // no buffer.
    for (int i = 0; i < kMixerChannels; ++i) {
        const Channel& c = mixer.channels[i];
        if (i >= 8) {
            EXPECT_EQ(c.buffer, nullptr) << i;
            continue;
        }
        // The last four records are stereo whatever the count; with eight channels that leaves 0
        // to 3 for mono.
        const int channels = i < 4 ? 1 : 2;
        ASSERT_NE(c.buffer, nullptr) << i;
        EXPECT_EQ(c.bufferChannels, channels) << i;
        // Mono and stereo rings are equal in bytes, so a mono ring holds twice the playing time.
        EXPECT_EQ(c.bufferBytes, 88200) << i;
        EXPECT_EQ(c.id, 0) << i;
        EXPECT_EQ(c.buffer->bufferBytes, 88200u) << i;
        EXPECT_EQ(c.buffer->format.channels, channels) << i;
        EXPECT_EQ(c.buffer->format.samplesPerSec, 22050u) << i;
        // Two bytes a sample: 2 for a mono frame and 4 for a stereo one, giving 44100 and 88200
        // bytes a second below.
        EXPECT_EQ(c.buffer->format.blockAlign, 2 * channels) << i;
        EXPECT_EQ(c.buffer->format.avgBytesPerSec, 2u * channels * 22050) << i;
        EXPECT_EQ(c.buffer->flags, 0x180E0u) << i;
        EXPECT_FALSE(c.buffer->playing) << i;
    }
    // The keep-alive buffer is a looping mono ring of zeros that already plays after start-up,
    // while no channel does.
    const plat::SoundBuffer* keepAlive = mixer.keepAlive;
    ASSERT_NE(keepAlive, nullptr);
    EXPECT_EQ(keepAlive->format.channels, 1);
    EXPECT_EQ(keepAlive->bufferBytes, 88200u);
    EXPECT_TRUE(keepAlive->playing);
    EXPECT_TRUE(keepAlive->looping);
    for (uint32_t i = 0; i < keepAlive->frames; ++i) ASSERT_EQ(keepAlive->samples[i], 0) << i;
    // The device plays what the output format says.
    EXPECT_EQ(plat::SoundOutputRate(), 22050u);
}

// The sixth buffer made belongs to record 5, a stereo one. Only that record is left without a
// buffer, and it still knows its channel count.
TEST_F(MixerTest, ALostChannelBufferLeavesThatRecordWithoutOne) {
    plat::ConfigureSound(Failing(SoundCall::Buffer, 0x8007000E, 6));
    ASSERT_TRUE(SOMX_InitAudio(44100, 8, 1));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Mixer().channels[i].buffer == nullptr, i == 5) << i;
    EXPECT_EQ(Mixer().channels[5].bufferChannels, 2);
}

// A channel count asked for and the count the mixer must use; 4 and 64 are the ends of the range
// and pass unchanged.
struct CountCase {
    int32_t asked;
    int32_t used;
    const char* line;  // "" when the count is used as given
};
const CountCase kCountCases[] = {
    {4, 4, ""},
    {64, 64, ""},
    {3, 4, "SOMX channel count 3 outside 4..64, using 4\n"},
    {-7, 4, "SOMX channel count -7 outside 4..64, using 4\n"},
    {65, 64, "SOMX channel count 65 outside 4..64, using 64\n"},
    {100000, 64, "SOMX channel count 100000 outside 4..64, using 64\n"},
};

// Mended: counts the 64 records cannot hold are clamped.
TEST_F(MixerTest, ChannelCountsOutsideTheTableAreClamped) {
    for (const CountCase& c : kCountCases) {
        ASSERT_TRUE(SOMX_InitAudio(22050, c.asked, 1)) << c.asked;
        const std::vector<std::string> lines = TakeLines();
        // Protects the read of lines[1] below from a log that is too short.
        ASSERT_GE(lines.size(), 2u);
        // A clamp is reported between the start line and the shutdown line; without a clamp the
        // shutdown line comes second.
        EXPECT_EQ(lines[1], *c.line ? c.line : "SOMX_ShutdownAudio ()\n") << c.asked;
        EXPECT_EQ(Mixer().channelCount, c.used);
        int mono = 0, stereo = 0;
        // Goes through the whole table instead of the first channelCount records, so a buffer made
        // beyond the count would be found too.
        for (const Channel& ch : Mixer().channels) {
            if (!ch.buffer) continue;
            (ch.bufferChannels == 1 ? mono : stereo)++;
        }
        // Four channels always go to stereo, so a count of 4 leaves no mono channel at all.
        EXPECT_EQ(mono, c.used - 4) << c.asked;
        EXPECT_EQ(stereo, 4) << c.asked;
        SOMX_ShutdownAudio();
        TakeLog();
    }
}

// Four bytes a frame at 1073741824 Hz would be 4294967296, which no 32-bit size can hold; clamped
// to 100000 Hz the ring is 400000 bytes.
TEST_F(MixerTest, RatesOutsideWhatABufferTakesAreClamped) {
    ASSERT_TRUE(SOMX_InitAudio(0x40000000, 8, 1));
    EXPECT_EQ(TakeLines()[1], "SOMX output rate 1073741824 outside 100..100000 Hz, using 100000\n");
    EXPECT_EQ(Mixer().ringBytes, 400000);
    ASSERT_NE(Mixer().channels[0].buffer, nullptr);
    EXPECT_EQ(Mixer().channels[0].buffer->bufferBytes, 400000u);
}

TEST_F(MixerTest, NoFeedingThreadMeansNoThread) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 1));
    // The start has already logged one shutdown line and this call adds the second; no line of a
    // thread may appear among them.
    SOMX_ShutdownAudio();
    const std::vector<std::string> expected = {"SOMX_InitAudio ()\n", "SOMX_ShutdownAudio ()\n",
                                               "SOMX_ShutdownAudio ()\n"};
    EXPECT_EQ(TakeLines(), expected);
    EXPECT_EQ(Mixer().thread, nullptr);
}

// Without the thread nothing refills a ring but the caller's SOMX_Update:
// the second half stays silent until then.
TEST_F(MixerTest, NoFeedingThreadRefillsOnlyOnTheCallersUpdate) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 1));
    // Three seconds of mono against a ring of two, so data is left over for the refill of the
    // second half.
    const std::vector<uint8_t> wav = ToneWav(22050 * 3, 1, 22050);  // three halves of the ring
    Write("long.wav", wav);
    const int32_t id = SOMX_Play(SOMX_LoadSample("long.wav", 4), 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    const Channel* channel = FindChannel(id);
    ASSERT_NE(channel, nullptr);
    const int16_t* ring = channel->buffer->samples.get();
    // The samples follow the 44-byte header of a plain PCM WAV file; wav must outlive this
    // pointer.
    const int16_t* pcm = reinterpret_cast<const int16_t*>(wav.data() + 44);
    // The ring's 88200 bytes are 44100 mono frames, and half of that is 22050, one second.
    const int32_t halfFrames = 22050;  // mono: one frame a sample
    auto secondHalfSilent = [&] {
        for (int32_t i = 0; i < halfFrames; ++i)
            if (ring[halfFrames + i] != 0) return false;
        return true;
    };
    // SOMX_Play itself fills the first half, before any update; memcmp counts bytes, hence the
    // factor 2.
    EXPECT_EQ(std::memcmp(ring, pcm, halfFrames * 2), 0);
    // Real time here, not the virtual clock: 150 ms stays well inside the first half, which lasts
    // a second.
    plat::SleepMs(150);  // the device plays on into the first half
    EXPECT_TRUE(secondHalfSilent());
    SOMX_Update();  // takes the time base only
    // Lets the clock move on, since an update that finds no time passed since the time base
    // refills nothing.
    plat::SleepMs(5);
    SOMX_Update();
    EXPECT_FALSE(secondHalfSilent());
    // The refill must continue exactly where the first half stopped; the offsets count samples
    // while the length counts bytes.
    EXPECT_EQ(std::memcmp(ring + halfFrames, pcm + halfFrames, halfFrames * 2), 0);
}

TEST_F(MixerTest, ShutdownReleasesEverythingAndFreesTheSamples) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 1));
    Write("a.wav", ToneWav(100, 1, 22050));
    SOMX_LoadSample("a.wav", 4);
    SOMX_ShutdownAudio();
    const MixerState& mixer = Mixer();
    EXPECT_EQ(mixer.device, nullptr);
    EXPECT_EQ(mixer.keepAlive, nullptr);
    EXPECT_FALSE(mixer.active);
    for (const Channel& c : mixer.channels) EXPECT_EQ(c.buffer, nullptr);
    // A null name marks a sample record as free, so the loaded sample must be gone along with the
    // buffers.
    for (const Sample& s : mixer.samples) EXPECT_EQ(s.name, nullptr);
    // The device can be opened again, which needs the old one released.
    EXPECT_TRUE(SOMX_InitAudio(22050, 8, 1));
}

// There is no shutdown between the two starts; the second one must do it and drop the samples
// loaded under the first.
TEST_F(MixerTest, InitAgainShutsTheFirstStartDownSamplesIncluded) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 1));
    Write("a.wav", ToneWav(100, 1, 22050));
    SOMX_LoadSample("a.wav", 4);
    ASSERT_TRUE(SOMX_InitAudio(44100, 16, 1));
    for (const Sample& s : Mixer().samples) EXPECT_EQ(s.name, nullptr);
    // Record 15 exists only with the second start's 16 channels, and its rate shows that the new
    // settings are in force.
    EXPECT_EQ(Mixer().channels[15].buffer->format.samplesPerSec, 44100u);
}

TEST_F(MixerTest, ErrorTextsFollowTheCodeTable) {
    ReportDsError("DirectSoundCreate", plat::DSERR_NODRIVER);
    // A code without a text is written as eight lower-case hexadecimal digits.
    ReportDsError("SetFormat", SoundCode(0x8000FFFF));
    ReportDsError("Play", plat::DSERR_GENERIC);  // a real code without a text of its own
    EXPECT_EQ(TakeLog(),
              "SOMX DirectSound error: 'DirectSoundCreate: No audio device found'\n"
              "SOMX DirectSound error: 'SetFormat: Unknown DirectSound error: 0x8000ffff'\n"
              "SOMX DirectSound error: 'Play: Unknown DirectSound error: 0x80004005'\n");
    // The text is cut at 1023 characters, the line around it at 1023 too.
    const std::string longName(1100, 'o');
    // The name alone is longer than the text limit, so both cuts take effect: the prefix has 25
    // characters, which leaves 998 of the name and no closing quote or line feed.
    ReportDsError(longName.c_str(), plat::DSERR_NODRIVER);
    const std::string line = TakeLog();
    EXPECT_EQ(line.size(), 1023u);
    // The 25 characters of the prefix and the first of the name: the cut takes the end of the
    // line, not its start.
    EXPECT_EQ(line.substr(0, 26), "SOMX DirectSound error: 'o");
}

}  // namespace
}  // namespace zyn::test
