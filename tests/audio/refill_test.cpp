// Refills: the half rule against the device's cursors, short and looping
// PCM, Ogg streams decoded in place and rewound, and a stream whose file is
// damaged. The truth is the sample itself (or vorbisfile's own decoding of
// the file), compared with what was written into the ring.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

using RefillTest = PlaybackTest;

// What vorbisfile decodes from a file, read on its own.
std::vector<int16_t> Decode(const std::string& path) {
    OggVorbis_File vf;
    std::vector<int16_t> out;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    char buffer[4096];
    int bitstream = 0;
    long got;
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &bitstream)) > 0)
        out.insert(out.end(), reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer + got));
    ov_clear(&vf);
    return out;
}

TEST_F(RefillTest, ShortSampleFillsPartOfTheHalfAndFinishesWithinOneRefillOfItsEnd) {
    const std::vector<int16_t> pcm = Ramp(kRate * 3 / 10, 1, 1);  // 0.3 s
    const int32_t id = SOMX_Play(Wav("short.wav", pcm, 1), 1.0f, 0.0f, 0);
    const std::vector<int16_t> half = RingHalf(*FindChannel(id), 0);
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), half.begin()));
    EXPECT_TRUE(std::all_of(half.begin() + pcm.size(), half.end(), [](int16_t v) { return v == 0; }));
    const uint32_t elapsed = RunUntilFinished(id, 1000);
    EXPECT_GE(elapsed, 300u);
    EXPECT_LT(elapsed, 300u + kFeedingPeriodMs);
}

TEST_F(RefillTest, LoopingSampleShorterThanAHalfRepeatsWithoutAGap) {
    const std::vector<int16_t> pcm = Ramp(1000, 1, 7);
    const int32_t id = SOMX_Play(Wav("loop.wav", pcm, 1), 1.0f, 0.0f, 1);
    RecordChannel(id);
    Run(3000);
    ASSERT_GE(Written().size(), 3u * kHalfBytes / 2);
    EXPECT_EQ(Written(), Cycle({&pcm}, Written().size()));
}

TEST_F(RefillTest, StereoSampleFillsAHalfOfHalfASecond) {
    const std::vector<int16_t> pcm = Ramp(kRate * 2, 2, 1);  // two seconds of stereo
    const int32_t id = SOMX_Play(Wav("wide.wav", pcm, 2), 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(1200);
    // Four halves of half a second: what the two seconds hold.
    ASSERT_EQ(Written().size(), pcm.size());
    EXPECT_EQ(Written(), pcm);
}

// Played by the device up to just before the second half: the write cursor
// is already inside it, so the refill leaves it alone.
TEST_F(RefillTest, WriteCursorInsideTheHalfWritesNothing) {
    const std::vector<int16_t> pcm = Ramp(kRate * 3, 1, 1);
    const int32_t id = SOMX_Play(Wav("long.wav", pcm, 1), 1.0f, 0.0f, 0);
    Channel* channel = FindChannel(id);
    ASSERT_EQ(channel->nextHalf, 1);
    const std::vector<int16_t> before = RingHalf(*channel, 1);
    // 120 frames before the second half: the update's own millisecond
    // (44 frames) leaves the play cursor in the first half.
    plat::SetCurrentPosition(channel->buffer, kHalfBytes - 240);
    uint32_t play = 0, write = 0;
    plat::GetCurrentPosition(channel->buffer, &play, &write);
    ASSERT_GE(write, static_cast<uint32_t>(kHalfBytes)) << "the device reads ahead of the play cursor";
    SOMX_Update();
    EXPECT_EQ(channel->nextHalf, 1);
    EXPECT_EQ(RingHalf(*channel, 1), before);
    // Well before the end of the first half the second is written.
    plat::SetCurrentPosition(channel->buffer, kHalfBytes / 2);
    plat::AdvanceVirtualClock(1);
    SOMX_Update();
    EXPECT_EQ(channel->nextHalf, 0);
    const std::vector<int16_t> after = RingHalf(*channel, 1);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), pcm.begin() + kHalfBytes / 2));
}

TEST_F(RefillTest, StreamDecodesIntoTheRingAndFinishesAfterItsLength) {
    const std::vector<int16_t> tone = Tone(kRate * 3 / 2, 1, kRate, 523.0);
    Sample* s = Ogg("tune.ogg", tone, 1);
    ASSERT_EQ(s->kind, SAMPLE_STREAM);
    const std::vector<int16_t> decoded = Decode("tune.ogg");
    ASSERT_EQ(decoded.size(), tone.size());
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 0);
    RecordChannel(id);
    const uint32_t elapsed = RunUntilFinished(id, 3000);
    EXPECT_GE(elapsed, 1500u);
    EXPECT_LT(elapsed, 1500u + kFeedingPeriodMs);
    ASSERT_GE(Written().size(), decoded.size());
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), Written().begin()));
    EXPECT_FALSE(FindChannel(id)) << "finished";
    for (const Channel& c : Mixer().channels) EXPECT_FALSE(c.decoderOpen);
}

TEST_F(RefillTest, LoopingStreamRewindsInsideOneHalf) {
    Sample* s = Ogg("beat.ogg", Tone(kRate / 4, 1, kRate, 700.0), 1);
    const std::vector<int16_t> decoded = Decode("beat.ogg");
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 1);
    RecordChannel(id);
    Run(2500);
    ASSERT_GE(Written().size(), 2u * kHalfBytes / 2);
    EXPECT_EQ(Written(), Cycle({&decoded}, Written().size()));
    EXPECT_EQ(SOMX_GetState(id), 1);
}

// The sample's bytes changed after loading: the decoder cannot open them,
// so the channel is silent for the sound's length and then finishes.
TEST_F(RefillTest, StreamThatCannotBeOpenedPlaysSilence) {
    Sample* s = Ogg("broken.ogg", Tone(kRate / 2, 1, kRate, 700.0), 1);
    std::fill(s->data, s->data + s->length, uint8_t{0x5A});
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 0);
    EXPECT_EQ(CountLines("cb: Input does not appear to be an Ogg bitstream.\n"), 1);
    ASSERT_NE(id, 0);
    const std::vector<int16_t> half = RingHalf(*FindChannel(id), 0);
    EXPECT_TRUE(std::all_of(half.begin(), half.end(), [](int16_t v) { return v == 0; }));
    Run(1000);
    EXPECT_EQ(SOMX_GetState(id), 0);
}

// Only the front of the file is left: the decoder seeks to the end and
// back inside what remains and decodes what it can, never past it.
TEST_F(RefillTest, TruncatedStreamDecodesWhatIsThere) {
    Sample* s = Ogg("cut.ogg", Tone(kRate * 2, 1, kRate, 700.0), 1);
    s->length /= 3;
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 1);
    ASSERT_NE(id, 0);
    Run(3000);
    EXPECT_EQ(SOMX_GetState(id), 1);
    SOMX_Stop(id);
    EXPECT_EQ(s->instances, 0);
}

}  // namespace
}  // namespace zyn::test
