// Channels: claiming, the instance limit, the mono/stereo split, stopping,
// looping passes, pausing, suspension and the keep-alive buffer, on a mixer
// without its thread and the virtual clock.
#include <gtest/gtest.h>

#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

using ChannelsTest = PlaybackTest;

// kRate frames at kRate frames a second make one second of sound.
std::vector<int16_t> Second(int32_t channels) { return Tone(kRate, channels, kRate, 440.0); }

// One sample may sound eight times at once; the ninth play is refused with 0 and leaves the count
// at 8.
TEST_F(ChannelsTest, EightInstancesPlayAndTheNinthReturnsZero) {
    Sample* s = Wav("beep.wav", Second(1), 1);
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(SOMX_Play(s, 1.0f, 0.0f, 0));
    EXPECT_EQ(ids.front(), 2) << "the first id issued is 2";
    EXPECT_EQ(SOMX_Play(s, 1.0f, 0.0f, 0), 0);
    EXPECT_EQ(s->instances, 8);
    for (int32_t id : ids) EXPECT_EQ(SOMX_GetState(id), 1);
    EXPECT_EQ(LinesStartingWith("SOMX No free").size(), 0u) << "the limit is silent";
    // A dynamic list is never held back by the limit.
    Sample* list = List("music", {s});
    // s already has its eight instances here, yet the list that holds it can still be played.
    for (int i = 0; i < 3; ++i) EXPECT_NE(SOMX_Play(list, 1.0f, 0.0f, 0), 0);
    // The id -1 names every channel, so the instances of the sample and of the list must all be
    // given back.
    SOMX_Stop(-1);
    EXPECT_EQ(s->instances, 0);
    EXPECT_EQ(list->instances, 0);
    EXPECT_EQ(Mixer().playingCount, 0);
}

// Stereo plays use only the last four records, 28 to 31, so a fifth is refused however many mono
// records are free.
TEST_F(ChannelsTest, StereoChannelsFullWhileMonoOnesAreFree) {
    Sample* stereo = Wav("wide.wav", Second(2), 2);
    Sample* others[4];
    for (int i = 0; i < 4; ++i) {
        // Separate samples: the instance limit is not what stops the fifth.
        others[i] = Wav("wide" + std::to_string(i) + ".wav", Second(2), 2);
        const int32_t id = SOMX_Play(others[i], 1.0f, 0.0f, 0);
        ASSERT_NE(id, 0);
        EXPECT_GE(IndexOf(id), 28) << "stereo sounds take the last four records";
    }
    // This sample has not played yet, so its refusal can only come from the lack of a stereo
    // record, and unlike the instance limit that is logged.
    EXPECT_EQ(SOMX_Play(stereo, 1.0f, 0.0f, 0), 0);
    EXPECT_EQ(CountLines("SOMX No free mixing channels available for 2 chan sample!\n"), 1);
    EXPECT_NE(SOMX_Play(Wav("mono.wav", Second(1), 1), 1.0f, 0.0f, 0), 0);
}

// The last four records are stereo and the rest mono: with 40 channels stereo starts at 36 and the
// highest mono record is 35.
struct SearchCase {
    int32_t channelCount;
    int32_t firstStereo;  // record a stereo play gets
    int32_t lastMono;     // highest record a mono play can get
};

// SetUp is emptied because the channel count comes from the parameter; the test opens the mixer
// itself with it.
class FreeChannelSearch : public PlaybackTest, public ::testing::WithParamInterface<SearchCase> {
    void SetUp() override {}
};

// Past 36 channels the stereo records lie beyond record 31; they are still
// found, and so is every mono record.
TEST_P(FreeChannelSearch, ReachesEveryStereoRecord) {
    const SearchCase c = GetParam();
    Open(c.channelCount);
    Sample* stereo[4];
    for (int i = 0; i < 4; ++i) {
        stereo[i] = Wav("s" + std::to_string(i) + ".wav", Second(2), 2);
        const int32_t id = SOMX_Play(stereo[i], 1.0f, 0.0f, 0);
        ASSERT_NE(id, 0) << "stereo play " << i;
        EXPECT_EQ(IndexOf(id), c.firstStereo + i);
    }
    int32_t highest = -1;
    // Each pass plays a new sample, so the instance limit cannot end the loop; it ends when the
    // mono records run out.
    for (int i = 0;; ++i) {
        const int32_t id = SOMX_Play(Wav("m" + std::to_string(i) + ".wav", Second(1), 1), 1.0f, 0.0f, 0);
        if (id == 0) break;
        // Holds the record of the latest play that succeeded, so the check below also needs the
        // last mono record to be handed out last.
        highest = IndexOf(id);
    }
    EXPECT_EQ(highest, c.lastMono);
    // Exactly one line shows that the loop ended at its first refusal and that no stereo play was
    // refused for want of a mono record.
    EXPECT_EQ(CountLines("SOMX No free mixing channels available for 1 chan sample!\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, FreeChannelSearch,
                         ::testing::Values(SearchCase{8, 4, 3}, SearchCase{36, 32, 31}, SearchCase{40, 36, 35},
                                           SearchCase{64, 60, 59}),
                         [](const ::testing::TestParamInfo<SearchCase>& p) { return "N" + std::to_string(p.param.channelCount); });

// Calls with an id that no channel carries must return their fixed values and leave the playing
// sound as it is.
TEST_F(ChannelsTest, UnmatchedIdsAndIdZero) {
    const int32_t id = SOMX_Play(Wav("a.wav", Second(1), 1), 0.7f, 0.0f, 0);
    ASSERT_NE(id, 0);
    // 0 is the id in free records, id + 100 has not been issued, and -5 is negative without being
    // -1, the id for every channel.
    for (int32_t unmatched : {0, id + 100, -5}) {
        SCOPED_TRACE(unmatched);
        EXPECT_EQ(SOMX_GetState(unmatched), 0);
        EXPECT_EQ(SOMX_GetVolume(unmatched), 0.0f);
        EXPECT_EQ(SOMX_GetPitch(unmatched), 0.0f);
        EXPECT_EQ(SOMX_GetPan(unmatched), 0.0f);
        // Looping and paused answer -1 for an unknown id, because 0 already means off for a real
        // channel.
        EXPECT_EQ(SOMX_GetLooping(unmatched), -1);
        EXPECT_EQ(SOMX_GetPaused(unmatched), -1);
        EXPECT_EQ(SOMX_SetLooping(unmatched, 1), 0);
        // These two return nothing to check; the volume and state of the real channel are tested
        // after the loop instead.
        SOMX_SetVolume(unmatched, 0.2f);
        SOMX_Stop(unmatched);
    }
    EXPECT_EQ(SOMX_GetVolume(id), 0.7f) << "free records carry id 0, yet 0 names none of them";
    EXPECT_EQ(SOMX_GetState(id), 1);
    EXPECT_EQ(SOMX_Play(nullptr, 1.0f, 0.0f, 0), 0);
}

// A looping mono sound and a stereo sound that plays once cover both kinds of record and both
// kinds of play.
TEST_F(ChannelsTest, StopEveryChannelFreesThemAll) {
    Sample* s = Wav("a.wav", Second(1), 1);
    Sample* w = Wav("w.wav", Second(2), 2);
    const int32_t a = SOMX_Play(s, 1.0f, 0.0f, 1);
    const int32_t b = SOMX_Play(w, 1.0f, 0.0f, 0);
    SOMX_Stop(-1);
    EXPECT_EQ(SOMX_GetState(a), 0);
    EXPECT_EQ(SOMX_GetState(b), 0);
    for (int32_t i = 0; i < Mixer().channelCount; ++i) {
        EXPECT_EQ(Mixer().channels[i].id, 0);
        EXPECT_EQ(Mixer().channels[i].sample, nullptr);
    }
    EXPECT_EQ(s->instances + w->instances, 0);
}

TEST_F(ChannelsTest, KeepAliveStopsWithTheFirstChannelAndStartsAfterTheLast) {
    // A lambda, so that each check reads the flag again instead of a value saved earlier.
    auto keepAlivePlaying = [] { return Mixer().keepAlive->playing.load(); };
    ASSERT_NE(Mixer().keepAlive, nullptr);
    EXPECT_TRUE(keepAlivePlaying());
    Sample* s = Wav("a.wav", Second(1), 1);
    const int32_t a = SOMX_Play(s, 1.0f, 0.0f, 0);
    EXPECT_FALSE(keepAlivePlaying());
    const int32_t b = SOMX_Play(s, 1.0f, 0.0f, 0);
    // Two channels play at this point; the keep-alive buffer may start again only when the count
    // of playing channels falls to 0.
    SOMX_Stop(a);
    EXPECT_FALSE(keepAlivePlaying()) << "one channel still plays";
    SOMX_Stop(b);
    EXPECT_TRUE(keepAlivePlaying());
    EXPECT_EQ(Mixer().playingCount, 0);
}

// The looping sample lasts 0.4 s; the pass count is what the play cursor
// had covered at the last refill.
TEST_F(ChannelsTest, LoopingSwitchedOffAfterTwoAndAHalfPassesFinishesThePass) {
    // Two fifths of a second; the samples are 16-bit mono, so a pass takes two bytes a frame.
    const int32_t frames = kRate * 2 / 5;
    const int64_t passBytes = frames * 2;
    Sample* s = Wav("loop.wav", Tone(frames, 1, kRate, 300.0), 1);
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 1);
    EXPECT_EQ(SOMX_GetLooping(id), 1);
    while (ChannelOf(id)->played < passBytes * 5 / 2) Step();
    // The loop above can overshoot two and a half passes by part of a step, so the real position
    // is read for the sums below.
    const int64_t played = ChannelOf(id)->played;
    // If a step had run past the third pass, the sound would finish a later one and the figures
    // below would not apply.
    ASSERT_LT(played, passBytes * 3);
    // The change returns the whole passes already played: between 2.5 and 3 passes that is 2.
    EXPECT_EQ(SOMX_SetLooping(id, 0), 2);
    EXPECT_EQ(SOMX_GetLooping(id), 0);
    EXPECT_EQ(SOMX_SetLooping(id, 0), 0) << "unchanged: the current value";
    // What is left of the third pass: from exactly 2.5 passes it would be half a pass, 0.2 s.
    const int64_t left = 3 * passBytes - played;
    EXPECT_EQ(ChannelOf(id)->remaining, left);
    // Heard to the end of the third pass, then finished at the next refill.
    const uint32_t leftMs = static_cast<uint32_t>(left * 1000 / (2 * kRate));
    uint32_t elapsed = 0;
    // The 2000 ms bound ends the loop if the sound never finishes; the checks after it then fail
    // instead of hanging.
    while (SOMX_GetState(id) != 0 && elapsed < 2000) {
        Step();
        elapsed += kFeedingPeriodMs;
        // The sound must still play while a whole further period fits before the end; closer to
        // the end it is not checked.
        if (elapsed + kFeedingPeriodMs <= leftMs) {
            ASSERT_EQ(SOMX_GetState(id), 1) << elapsed;
        }
    }
    EXPECT_GE(elapsed, leftMs);
    // The end is noticed only at a refill, up to one period late; the extra 1 covers the fraction
    // of a millisecond cut from leftMs.
    EXPECT_LE(elapsed, leftMs + kFeedingPeriodMs + 1);
    EXPECT_EQ(s->instances, 0);
}

TEST_F(ChannelsTest, LoopingSwitchedOnPlaysEndlessly) {
    Sample* s = Wav("short.wav", Tone(kRate / 10, 1, kRate, 300.0), 1);
    const int32_t id = SOMX_Play(s, 1.0f, 0.0f, 0);
    // Any value but 0 switches looping on: 5 is accepted and the call returns 1.
    EXPECT_EQ(SOMX_SetLooping(id, 5), 1);
    // A remaining count of -1 means no end, where a sound that plays out counts down its bytes.
    EXPECT_EQ(ChannelOf(id)->remaining, -1);
    Run(1500);
    EXPECT_EQ(SOMX_GetState(id), 1);
}

TEST_F(ChannelsTest, PausingStopsTheBufferWhereItIs) {
    Sample* s = Wav("a.wav", Second(1), 1);
    const int32_t a = SOMX_Play(s, 1.0f, 0.0f, 0);
    const int32_t b = SOMX_Play(s, 1.0f, 0.0f, 0);
    // Takes the rings past their start, so that the position compared later is not simply the
    // initial one.
    Step();
    SOMX_SetPaused(a, 1);
    // State 2 is paused and 1 is playing; a paused channel keeps its id and its record.
    EXPECT_EQ(SOMX_GetState(a), 2);
    EXPECT_EQ(SOMX_GetPaused(a), 1);
    EXPECT_FALSE(ChannelOf(a)->buffer->playing.load());
    uint32_t play = 0, write = 0;
    plat::GetCurrentPosition(ChannelOf(a)->buffer, &play, &write);
    Run(520);
    uint32_t later = 0;
    plat::GetCurrentPosition(ChannelOf(a)->buffer, &later, &write);
    EXPECT_EQ(later, play) << "a paused ring does not move";
    SOMX_SetPaused(a, 0);
    EXPECT_EQ(SOMX_GetState(a), 1);
    EXPECT_TRUE(ChannelOf(a)->buffer->playing.load());
    // -1 pauses every channel, and 7 pauses just as 1 does.
    SOMX_SetPaused(-1, 7);
    EXPECT_EQ(SOMX_GetState(a), 2);
    EXPECT_EQ(SOMX_GetState(b), 2);
}

TEST_F(ChannelsTest, SuspendingKeepsChannelsAndResumingSparesPausedOnes) {
    Sample* s = Wav("a.wav", Second(1), 1);
    const int32_t a = SOMX_Play(s, 1.0f, 0.0f, 1);
    const int32_t b = SOMX_Play(s, 1.0f, 0.0f, 1);
    SOMX_SetPaused(b, 1);
    SOMX_SetActive(true);  // already active: nothing
    EXPECT_TRUE(ChannelOf(a)->buffer->playing.load());
    SOMX_SetActive(false);
    EXPECT_FALSE(ChannelOf(a)->buffer->playing.load());
    // Suspending stops the buffer but not the channel, so the state still reads 1 and resuming
    // knows which buffers to start.
    EXPECT_EQ(SOMX_GetState(a), 1);
    EXPECT_EQ(SOMX_GetState(b), 2);
    SOMX_SetActive(true);
    EXPECT_TRUE(ChannelOf(a)->buffer->playing.load());
    EXPECT_FALSE(ChannelOf(b)->buffer->playing.load()) << "paused before the suspension, paused after it";
}

// Sets the mixer up by hand, because the case needs one whose first update has not happened yet.
class FirstUpdate : public PlaybackTest {
    void SetUp() override {
        plat::StartVirtualClock(1000);
        SOMX_SetLogCallback(&KeepLine);
        // The last argument 1 starts no feeding thread, so only the test's own SOMX_Update calls
        // can take the time base.
        ASSERT_TRUE(SOMX_InitAudio(kRate, 32, 1));
        // As in a fresh process: earlier cases in this one took a time base.
        Mixer().lastUpdateTaken = false;
    }
};

// The first pass takes the time base and finds no time passed: a sound
// that ended long ago is finished only by the next pass.
TEST_F(FirstUpdate, FindsNoTimePassedAndDoesNothing) {
    // The sound lasts 50 ms, so the 500 ms that pass next are far beyond its end.
    const int32_t id = SOMX_Play(Wav("tick.wav", Tone(kRate / 20, 1, kRate, 300.0), 1), 1.0f, 0.0f, 0);
    plat::AdvanceVirtualClock(500);
    plat::AdvanceSoundClock();
    SOMX_Update();
    ASSERT_EQ(SOMX_GetState(id), 1);
    // Nothing has been counted as played, although the device's clock has moved on.
    EXPECT_EQ(ChannelOf(id)->played, 0);
    // The second pass needs some time since the first, or it would again find nothing to do.
    plat::AdvanceVirtualClock(kFeedingPeriodMs);
    plat::AdvanceSoundClock();
    SOMX_Update();
    EXPECT_EQ(SOMX_GetState(id), 0);
}

}  // namespace
}  // namespace zyn::test
