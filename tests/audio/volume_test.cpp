// Volume through the curve, pan, pitch, the master volume and fades, read
// back from what the channel's buffer was told.
#include <gtest/gtest.h>

#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

using VolumeTest = PlaybackTest;

// Checks volume, pan, pitch and fades by playing a generated tone and reading the values that
// arrived at the channel's buffer, next to what the getters return. Fades are planted directly in
// the channel by StartFade and then advanced with Step, while log lines show when they end. The
// helpers use FindChannel's result unchecked, so the id must belong to a playing channel.
int32_t BufferVolume(int32_t id) { return FindChannel(id)->buffer->volume.load(); }

// A fade as a switch starts one; only switches do.
void StartFade(int32_t id, float level, float speed) {
    // Held across both writes, so that level and speed change as a pair for anyone else who takes
    // the guard.
    MixerGuard guard;
    FindChannel(id)->fadeLevel = level;
    FindChannel(id)->fadeSpeed = speed;
}

struct CurveCase {
    float volume;
    int32_t attenuation;  // hundredths of a decibel
};

class VolumeCurveTest : public PlaybackTest, public ::testing::WithParamInterface<CurveCase> {};

// The sound starts at 0.3, a volume none of the cases use, so the expected attenuation has to come
// from the SetVolume call.
TEST_P(VolumeCurveTest, SendsTheCurvesAttenuationAndStoresTheVolumeAsGiven) {
    const CurveCase c = GetParam();
    const int32_t id = SOMX_Play(Wav("a.wav", Tone(kRate, 1, kRate, 440.0), 1), 0.3f, 0.0f, 0);
    SOMX_SetVolume(id, c.volume);
    EXPECT_EQ(BufferVolume(id), c.attenuation);
    EXPECT_EQ(SOMX_GetVolume(id), c.volume);
}

INSTANTIATE_TEST_SUITE_P(Gains, VolumeCurveTest,
                         ::testing::Values(CurveCase{0.1f, -10000}, CurveCase{0.149f, -10000}, CurveCase{0.15f, -2833},
                                           CurveCase{0.5f, -1666}, CurveCase{1.0f, 0}, CurveCase{2.0f, 0},
                                           CurveCase{-3.0f, -10000}),
                         [](const ::testing::TestParamInfo<CurveCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(VolumeTest, PlayAppliesTheGivenVolumeAndPan) {
    const int32_t id = SOMX_Play(Wav("a.wav", Tone(kRate, 1, kRate, 440.0), 1), 0.5f, -0.25f, 0);
    EXPECT_EQ(BufferVolume(id), -1666);
    // Pan is sent in ten-thousandths, so -0.25 becomes -2500.
    EXPECT_EQ(FindChannel(id)->buffer->pan.load(), -2500);
    EXPECT_EQ(FindChannel(id)->buffer->frequency.load(), static_cast<uint32_t>(kRate));
    EXPECT_EQ(SOMX_GetPitch(id), 1.0f);
}

struct PanCase {
    float pan;
    float stored;
    int32_t sent;
};

// Unlike volume and pitch, pan is stored after clamping: 3.0 reads back as 1.0.
TEST_F(VolumeTest, PanIsClampedStoredAndSent) {
    const int32_t id = SOMX_Play(Wav("a.wav", Tone(kRate, 1, kRate, 440.0), 1), 1.0f, 0.0f, 0);
    for (const PanCase c : {PanCase{3.0f, 1.0f, 10000}, PanCase{-7.0f, -1.0f, -10000}, PanCase{0.33f, 0.33f, 3300}}) {
        SCOPED_TRACE(c.pan);
        SOMX_SetPan(id, c.pan);
        EXPECT_EQ(SOMX_GetPan(id), c.stored);
        EXPECT_EQ(FindChannel(id)->buffer->pan.load(), c.sent);
    }
}

struct PitchCase {
    float factor;
    uint32_t hz;
};

TEST_F(VolumeTest, PitchIsStoredAndTheFrequencyKeptInRange) {
    const int32_t id = SOMX_Play(Wav("low.wav", Tone(22050, 1, 22050, 440.0), 1, 22050), 1.0f, 0.0f, 0);
    EXPECT_EQ(FindChannel(id)->buffer->frequency.load(), 22050u);
    // At 22050 Hz a factor of 10 would be 220500 and is held to 100000, 0.001 would be about 22
    // and is raised to 100, and 1.5 gives 33075. The factor 1e30 gives a product no 32-bit integer
    // can hold, so it must be limited before conversion.
    for (const PitchCase c : {PitchCase{10.0f, 100000}, PitchCase{0.001f, 100}, PitchCase{1.5f, 33075},
                              PitchCase{1e30f, 100000}, PitchCase{-2.0f, 100}}) {
        SCOPED_TRACE(c.factor);
        SOMX_SetPitch(id, c.factor);
        EXPECT_EQ(SOMX_GetPitch(id), c.factor);
        EXPECT_EQ(FindChannel(id)->buffer->frequency.load(), c.hz);
    }
}

TEST_F(VolumeTest, MasterVolumeIsClampedAndReachesEveryChannel) {
    Sample* s = Wav("a.wav", Tone(kRate, 1, kRate, 440.0), 1);
    const int32_t a = SOMX_Play(s, 1.0f, 0.0f, 0);
    const int32_t b = SOMX_Play(s, 0.5f, 0.0f, 0);
    SOMX_SetMasterVolume(-1.0f);
    EXPECT_EQ(SOMX_GetMasterVolume(), 0.0f);
    EXPECT_EQ(BufferVolume(a), -10000);
    EXPECT_EQ(BufferVolume(b), -10000);
    // Back at full master volume, the second channel returns to the -1666 of its own 0.5, which
    // shows that silencing the master did not overwrite the channel volumes.
    SOMX_SetMasterVolume(5.0f);
    EXPECT_EQ(SOMX_GetMasterVolume(), 1.0f);
    EXPECT_EQ(BufferVolume(a), 0);
    EXPECT_EQ(BufferVolume(b), -1666);
    // The id -1 addresses every channel.
    SOMX_SetVolume(-1, 0.1f);
    EXPECT_EQ(BufferVolume(a), -10000);
    EXPECT_EQ(SOMX_GetVolume(b), 0.1f);
}

// From 0.001 at 1.0 per second, 20 passes of 52 ms reach one (19 do not).
TEST_F(VolumeTest, FadeInReachesOneAndHoldsThePlainVolume) {
    // Looped because the tone lasts one second and the fade needs 20 x 52 = 1040 ms.
    const int32_t id = SOMX_Play(Wav("amb.wav", Tone(kRate, 1, kRate, 440.0), 1), 0.5f, 0.0f, 1);
    StartFade(id, 0.001f, 1.0f);
    const std::string hitOne = "#" + std::to_string(id) + " 'amb.wav' hit one, removing fade mod\n";
    int passes = 0;
    int32_t previous = -10000;
    // The limit of 40 passes ends the loop if the line never comes.
    while (CountLines(hitOne) == 0 && passes < 40) {
        Step();
        ++passes;
        // The pass that ends the fade is left out here; its volume is checked exactly below.
        if (CountLines(hitOne) == 0) {
            EXPECT_GE(BufferVolume(id), previous) << "rising";
            previous = BufferVolume(id);
        }
    }
    // 19 passes reach 0.001 + 0.988 = 0.989, and the twentieth brings 1.041.
    EXPECT_EQ(passes, 20);
    EXPECT_EQ(FindChannel(id)->fadeSpeed.load(), 0.0f);
    EXPECT_EQ(FindChannel(id)->fadeLevel.load(), 1.0f);
    EXPECT_EQ(BufferVolume(id), -1666) << "the plain volume of 0.5";
    // Another 520 ms must not log the line again, since the fade is gone.
    Run(520);
    EXPECT_EQ(CountLines(hitOne), 1);
}

TEST_F(VolumeTest, FadeOutReachingZeroStopsTheChannel) {
    Sample* s = Wav("amb.wav", Tone(kRate, 1, kRate, 440.0), 1);
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 1);
    StartFade(id, 0.5f, -1.0f);
    // 0.5 - 10 x 0.052 < 0: the tenth pass.
    for (int i = 0; i < 9; ++i) Step();
    // After nine passes the level is 0.5 - 0.468 = 0.032, still above zero, so the channel plays
    // on.
    EXPECT_EQ(SOMX_GetState(id), 1);
    Step();
    EXPECT_EQ(SOMX_GetState(id), 0);
    EXPECT_EQ(CountLines("#" + std::to_string(id) + " 'amb.wav' hit zero, stopping\n"), 1);
    // Stopping through a fade must also give back the channel's use of the sample.
    EXPECT_EQ(s->instances, 0);
}

}  // namespace
}  // namespace zyn::test
