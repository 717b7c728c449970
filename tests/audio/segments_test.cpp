// Segment music: lists played in order without gaps, queued, cut and
// cross-faded switches, and damaged lists. What the channel wrote into its
// ring is compared with the segments laid end to end.
#include <gtest/gtest.h>

#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

using SegmentsTest = PlaybackTest;

// Distinct ramps whose lengths are no multiple of a half.
struct Segments {
    std::vector<int16_t> pcm[3] = {Ramp(kRate * 3 / 10, 1, 100), Ramp(kRate * 45 / 100, 1, 5000),
                                   Ramp(kRate / 5, 1, 12000)};
};

TEST_F(SegmentsTest, ThreePcmSegmentsPlayInTurnWithoutGaps) {
    Segments s;
    Sample* seg[3];
    for (int i = 0; i < 3; ++i) seg[i] = Wav("S" + std::to_string(i) + ".wav", s.pcm[i], 1);
    Sample* list = List("music", {seg[0], seg[1], seg[2]});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(SOMX_GetLooping(id), 1) << "a list channel is endless";
    RecordChannel(id);
    Run(3000);
    EXPECT_EQ(Written(), Cycle({&s.pcm[0], &s.pcm[1], &s.pcm[2]}, Written().size()));
    const std::vector<std::string> next = LinesStartingWith("Next segment: ");
    ASSERT_GE(next.size(), 4u);
    const char* expected[] = {"Next segment: 'S1.wav'\n", "Next segment: 'S2.wav'\n", "Next segment: 'S0.wav'\n",
                              "Next segment: 'S1.wav'\n"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(next[i], expected[i]);
    EXPECT_EQ(SOMX_GetSample(id), list);
    EXPECT_EQ(LinesStartingWith("nothing read!").size(), 0u);
}

// A segment of exactly one half ends with the half; the next one must begin
// the following half, not leave it silent.
TEST_F(SegmentsTest, SegmentEndingWithAHalfIsFollowedAtOnce) {
    const std::vector<int16_t> a = Ramp(kHalfBytes / 2, 1, 3), b = Ramp(kRate / 3, 1, 20000);
    Sample* list = List("music", {Wav("A.wav", a, 1), Wav("B.wav", b, 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(2500);
    EXPECT_EQ(Written(), Cycle({&a, &b}, Written().size()));
}

TEST_F(SegmentsTest, StreamAndPcmSegmentsJoin) {
    const std::vector<int16_t> pcm = Ramp(kRate / 3, 1, 50);
    Sample* stream = Ogg("T.ogg", Tone(kRate * 2 / 5, 1, kRate, 600.0), 1);
    ASSERT_EQ(stream->kind, SAMPLE_STREAM);
    std::vector<int16_t> decoded(static_cast<size_t>(stream->decodedLength / 2));
    {
        // What the stream alone decodes to, from a channel playing it once.
        const int32_t once = SOMX_Play(stream, 1.0f, 0.0f, 0);
        const std::vector<int16_t> half = RingHalf(*FindChannel(once), 0);
        std::copy(half.begin(), half.begin() + static_cast<long>(decoded.size()), decoded.begin());
        SOMX_Stop(once);
    }
    Sample* list = List("music", {stream, Wav("P.wav", pcm, 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(3000);
    EXPECT_EQ(Written(), Cycle({&decoded, &pcm}, Written().size()));
    SOMX_Stop(id);
    for (const Channel& c : Mixer().channels) EXPECT_FALSE(c.decoderOpen);
}

// Segments longer than a half, so that the refills reach S1 while S0 is
// still heard; the switch is made once S1 is the segment being read.
TEST_F(SegmentsTest, QueuedSwitchDuringS1GivesS1ThenT1T0T1) {
    const std::vector<int16_t> seg[3] = {Ramp(kRate * 13 / 10, 1, 100), Ramp(kRate * 3 / 2, 1, 5000),
                                         Ramp(kRate * 7 / 10, 1, 12000)};
    const std::vector<int16_t> t[2] = {Ramp(kRate * 6 / 10, 1, 21000), Ramp(kRate * 11 / 10, 1, 25000)};
    Sample* s1 = Wav("S1.wav", seg[1], 1);
    Sample* list = List("old", {Wav("S0.wav", seg[0], 1), s1, Wav("S2.wav", seg[2], 1)});
    Sample* next = List("new", {Wav("T0.wav", t[0], 1), Wav("T1.wav", t[1], 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    while (FindChannel(id)->currentSegment != s1) Step();
    SOMX_DynSwitchSample(id, next, 0, 0);
    EXPECT_EQ(SOMX_GetSample(id), next);
    EXPECT_EQ(next->instances, 1);
    EXPECT_EQ(list->instances, 0);
    Run(6000);
    std::vector<int16_t> expected = seg[0];
    expected.insert(expected.end(), seg[1].begin(), seg[1].end());
    ASSERT_GT(Written().size(), expected.size());
    const std::vector<int16_t> tail = Cycle({&t[1], &t[0]}, Written().size() - expected.size());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(CountLines("SOMX CHANNEL changed 0 -> " + std::to_string(id) + " !\n"), 1);
    EXPECT_EQ(CountLines("dynSAMPLE new\n"), 1);
    EXPECT_GE(CountLines("Next segment: 'T1.wav'\n"), 2);
}

TEST_F(SegmentsTest, CutKeepsTheCallersId) {
    Segments s;
    Sample* a = List("a", {Wav("S0.wav", s.pcm[0], 1)});
    Sample* b = List("b", {Wav("S1.wav", s.pcm[1], 1)});
    const int32_t id = SOMX_Play(a, 0.5f, 0.25f, 0);
    Run(260);
    SOMX_DynSwitchSample(id, b, 0, 4);
    EXPECT_EQ(SOMX_GetState(id), 1);
    EXPECT_EQ(SOMX_GetSample(id), b);
    EXPECT_EQ(SOMX_GetVolume(id), 0.5f);
    EXPECT_EQ(SOMX_GetPan(id), 0.25f);
    EXPECT_EQ(Mixer().playingCount, 1) << "the old channel is finished";
    EXPECT_EQ(a->instances, 0);
    const std::vector<int16_t> half = RingHalf(*FindChannel(id), 0);
    EXPECT_TRUE(std::equal(s.pcm[1].begin(), s.pcm[1].end(), half.begin())) << "the new list from its start";
}

struct FadeCase {
    int32_t transition;
    int newReachesOne;  // passes of 52 ms
    int oldReachesZero;
};

class CrossFade : public PlaybackTest, public ::testing::WithParamInterface<FadeCase> {};

// The caller's id moves to the new channel; the old one, with the fresh id,
// holds for 1.3 s and is stopped at 2.3 s (11.5 s when slow).
TEST_P(CrossFade, MovesTheIdAndStopsTheOldChannelOnTime) {
    const FadeCase c = GetParam();
    Segments s;
    Sample* a = List("a", {Wav("S0.wav", s.pcm[0], 1), Wav("S1.wav", s.pcm[1], 1)});
    Sample* b = List("b", {Wav("S2.wav", s.pcm[2], 1)});
    const int32_t id = SOMX_Play(a, 1.0f, 0.0f, 0);
    Run(520);
    const int32_t oldIndex = IndexOf(id);
    SOMX_DynSwitchSample(id, b, 0, c.transition);
    EXPECT_EQ(SOMX_GetSample(id), b);
    const int32_t oldId = Mixer().channels[oldIndex].id;
    ASSERT_NE(oldId, id);
    EXPECT_EQ(SOMX_GetSample(oldId), a);
    EXPECT_EQ(FindChannel(id)->buffer->volume.load(), -10000) << "the new channel starts silent";
    const std::string hitOne = "#" + std::to_string(id) + " 'b' hit one, removing fade mod\n";
    const std::string hitZero = "#" + std::to_string(oldId) + " 'a' hit zero, stopping\n";
    int one = 0, zero = 0;
    for (int pass = 1; pass <= c.oldReachesZero + 5; ++pass) {
        Step();
        if (!one && CountLines(hitOne)) one = pass;
        if (!zero && CountLines(hitZero)) zero = pass;
    }
    EXPECT_EQ(one, c.newReachesOne);
    EXPECT_EQ(zero, c.oldReachesZero);
    EXPECT_EQ(SOMX_GetState(oldId), 0);
    EXPECT_EQ(SOMX_GetState(id), 1);
    EXPECT_EQ(a->instances, 0);
    EXPECT_EQ(Mixer().playingCount, 1);
}

// 0.001 + n x 0.052 >= 1 at n = 20 (1.0 per second), 97 at 0.2 per second;
// 2.3 - n x 0.052 <= 0 at n = 45, and 222 at 0.2.
INSTANTIATE_TEST_SUITE_P(Transitions, CrossFade,
                         ::testing::Values(FadeCase{8, 20, 45}, FadeCase{8 | 128, 20, 45}, FadeCase{32, 97, 222}),
                         [](const ::testing::TestParamInfo<FadeCase>& p) { return "Transition" + std::to_string(p.param.transition); });

TEST_F(SegmentsTest, CrossFadeInStepStartsAtTheOldChannelsPlace) {
    const std::vector<int16_t> pcm = Ramp(kRate * 5, 1, 1);
    Sample* a = List("a", {Wav("A.wav", pcm, 1)});
    Sample* b = List("b", {Wav("B.wav", pcm, 1)});
    const int32_t id = SOMX_Play(a, 1.0f, 0.0f, 0);
    Run(1040);
    const int32_t readPos = FindChannel(id)->readPos;
    const int64_t played = FindChannel(id)->played;
    SOMX_DynSwitchSample(id, b, 0, 8 | 128);
    EXPECT_EQ(FindChannel(id)->played, played);
    const std::vector<int16_t> half = RingHalf(*FindChannel(id), 0);
    EXPECT_TRUE(std::equal(half.begin(), half.end(), pcm.begin() + readPos / 2)) << "the new list goes on in step";
}

// The old channel reads a stream: its place is the decoder's sample
// position, not its offset in the compressed file.
TEST_F(SegmentsTest, CrossFadeInStepFromAStreamStartsAtItsTime) {
    const std::vector<int16_t> pcm = Ramp(kRate * 5, 1, 1);
    Sample* a = List("a", {Ogg("A.ogg", Tone(kRate * 4, 1, kRate, 330.0), 1)});
    Sample* b = List("b", {Wav("B.wav", pcm, 1)});
    const int32_t id = SOMX_Play(a, 1.0f, 0.0f, 0);
    Run(1040);
    ogg_int64_t frames = 0;
    {
        MixerGuard guard;
        ASSERT_TRUE(FindChannel(id)->decoderOpen);
        frames = ov_pcm_tell(&FindChannel(id)->decoder);
    }
    ASSERT_GT(frames, 0);
    SOMX_DynSwitchSample(id, b, 0, 8 | 128);
    const std::vector<int16_t> half = RingHalf(*FindChannel(id), 0);
    EXPECT_TRUE(std::equal(half.begin(), half.end(), pcm.begin() + frames));
}

TEST_F(SegmentsTest, SwitchFailuresAndLogLines) {
    Segments s;
    Sample* a = List("a", {Wav("S0.wav", s.pcm[0], 1)});
    const int32_t id = SOMX_Play(a, 1.0f, 0.0f, 0);
    SOMX_DynSwitchSample(id, nullptr, 3, 8);
    char address[64];
    std::snprintf(address, sizeof address, "new SAMPLE 0 start seg 3 trans 8 !\n");
    EXPECT_EQ(CountLines(address), 1);
    EXPECT_EQ(CountLines("SOMX_DynSwitchSample: no dynamic sample defined!\n"), 1);
    // The same channel again: the change lines are not repeated.
    Sample* empty = List("empty", {});
    SOMX_DynSwitchSample(id, empty, 0, 4);
    EXPECT_EQ(LinesStartingWith("SOMX CHANNEL changed").size(), 1u);
    EXPECT_EQ(SOMX_GetSample(id), a) << "an empty list switches nothing";
    // A plain sample's channel is not switched.
    const int32_t plain = SOMX_Play(Wav("P.wav", s.pcm[1], 1), 1.0f, 0.0f, 0);
    SOMX_DynSwitchSample(plain, a, 0, 4);
    EXPECT_EQ(SOMX_GetSample(plain)->kind, SAMPLE_PCM);
    std::snprintf(address, sizeof address, "new SAMPLE %" PRIXPTR " start seg 0 trans 4 !\n",
                  reinterpret_cast<uintptr_t>(a));
    EXPECT_EQ(CountLines(address), 1);
}

TEST_F(SegmentsTest, NullEntryReplaysTheSegmentJustHeard) {
    Segments s;
    Sample* list = List("music", {Wav("S0.wav", s.pcm[0], 1), nullptr});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(1500);
    EXPECT_GE(CountLines("SOMX tried to replace current dynamic sample with NULL!\n"), 2);
    EXPECT_EQ(Written(), Cycle({&s.pcm[0]}, Written().size()));
}

// A stereo segment in a mono list is heard as silence, and the list goes on.
TEST_F(SegmentsTest, SegmentOfTheWrongChannelCountPlaysAsSilence) {
    const std::vector<int16_t> mono = Ramp(kRate * 3 / 10, 1, 9);
    Sample* wide = Wav("W.wav", Ramp(kRate, 2, 9), 2);
    Sample* list = List("music", {wide, Wav("M.wav", mono, 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(2500);
    EXPECT_GE(CountLines("SOMX segment 'W.wav' has 2 channels, its list 'music' 1: played as silence\n"), 1);
    const std::vector<int16_t>& w = Written();
    ASSERT_GE(w.size(), static_cast<size_t>(kHalfBytes));
    EXPECT_TRUE(std::all_of(w.begin(), w.begin() + kHalfBytes / 2, [](int16_t v) { return v == 0; }));
    EXPECT_TRUE(std::equal(mono.begin(), mono.end(), w.begin() + kHalfBytes / 2));
}

// Mended: looping switched off on a list channel returned minus the bytes
// played and finished the channel at the next refill. Now the segment being
// read plays to its end, then silence, and the channel finishes once that
// end is heard; the result is the number of whole passes of the list.
struct EndCase {
    const char* name;
    bool streamFirst;
};
const EndCase kEndCases[] = {{"pcm", false}, {"stream", true}};

TEST_F(SegmentsTest, LoopingOffFinishesAListAfterTheSegmentBeingRead) {
    for (const EndCase& c : kEndCases) {
        Segments s;
        const std::string tag = c.name;
        Sample* first = c.streamFirst ? Ogg(tag + "T.ogg", Tone(kRate * 2 / 5, 1, kRate, 600.0), 1)
                                      : Wav(tag + "S0.wav", s.pcm[0], 1);
        Sample* seg[3] = {first, Wav(tag + "S1.wav", s.pcm[1], 1), Wav(tag + "S2.wav", s.pcm[2], 1)};
        Sample* list = List(tag + "music", {seg[0], seg[1], seg[2]});
        const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
        ASSERT_NE(id, 0) << c.name;
        RecordChannel(id);
        Run(2000);
        Channel* channel = ChannelOf(id);
        const int64_t played = channel->played;
        int64_t listBytes = 0;
        for (Sample* segment : seg) listBytes += segment->kind == SAMPLE_STREAM ? segment->decodedLength : segment->length;
        // The first end of a segment at or after what has been read, in
        // samples of the list played round and round.
        const int64_t read = static_cast<int64_t>(Written().size());
        int64_t end = 0;
        for (size_t i = 0; end < read; i = (i + 1) % 3)
            end += (seg[i]->kind == SAMPLE_STREAM ? seg[i]->decodedLength : seg[i]->length) / 2;
        EXPECT_EQ(SOMX_SetLooping(id, 0), played / listBytes) << c.name;
        EXPECT_EQ(SOMX_GetLooping(id), 0) << c.name;
        RunUntilFinished(id, 5000);
        EXPECT_EQ(SOMX_GetState(id), 0) << c.name;
        // Heard to the end, and finished by the first refill after it.
        EXPECT_GE(channel->played, 2 * end) << c.name;
        EXPECT_LE(channel->played, 2 * end + 2 * kRate * kFeedingPeriodMs / 1000 + 2) << c.name;
        const std::vector<int16_t>& w = Written();
        ASSERT_GE(static_cast<int64_t>(w.size()), end) << c.name;
        EXPECT_TRUE(std::all_of(w.begin() + end, w.end(), [](int16_t v) { return v == 0; })) << c.name;
        if (!c.streamFirst) {
            const std::vector<int16_t> heard(w.begin(), w.begin() + end);
            EXPECT_EQ(heard, Cycle({&s.pcm[0], &s.pcm[1], &s.pcm[2]}, heard.size())) << c.name;
        }
    }
}

TEST_F(SegmentsTest, LoopingOnAgainKeepsTheListGoing) {
    Segments s;
    Sample* list = List("music", {Wav("S0.wav", s.pcm[0], 1), Wav("S1.wav", s.pcm[1], 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    RecordChannel(id);
    Run(500);
    EXPECT_EQ(SOMX_SetLooping(id, 0), 0);
    EXPECT_EQ(SOMX_SetLooping(id, 1), 1);
    EXPECT_EQ(SOMX_GetLooping(id), 1);
    Run(3000);
    EXPECT_EQ(SOMX_GetState(id), 1);
    EXPECT_EQ(Written(), Cycle({&s.pcm[0], &s.pcm[1]}, Written().size()));
}

// Mended: the spare record a full table hands out was given again as the
// list a game had built in it. Handed out clean, a channel that still plays
// it is finished first: it no longer holds what that channel was playing.
TEST_F(SegmentsTest, AChannelPlayingTheSpareEndsWhenTheSpareIsHandedOutAgain) {
    Segments s;
    Sample* segment = Wav("S0.wav", s.pcm[0], 1);
    for (int i = 0; !Mixer().samples[kSampleRecords - 1].name; ++i) SOMX_LoadSample(("n" + std::to_string(i)).c_str(), 8);
    Sample* spare = SOMX_LoadSample("music", 8);
    ASSERT_EQ(spare, &Mixer().spareSample);
    spare->kind = SAMPLE_DYNAMIC;
    spare->channels = 1;
    spare->rate = kRate;
    spare->segments[0] = segment;
    spare->segmentCount = 1;
    const int32_t id = SOMX_Play(spare, 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    Run(300);
    EXPECT_EQ(SOMX_LoadSample("more", 0), spare);
    EXPECT_EQ(spare->kind, 0);
    EXPECT_EQ(spare->segmentCount, 0);
    EXPECT_EQ(spare->instances, 0);
    EXPECT_EQ(SOMX_GetState(id), 0);
    EXPECT_EQ(Mixer().playingCount, 0);
    Run(300);
}

// A segment that is neither PCM nor a stream is never read, whatever its
// channel count: a failed load (kind 0, no channels), a null sample given a
// channel, a list inside a list, an unknown kind. Each fill says so and is
// silent; the list stays on it.
struct StrangeCase {
    const char* name;
    int32_t kind;
    int32_t channels;
};

class StrangeSegment : public PlaybackTest, public ::testing::WithParamInterface<StrangeCase> {};

TEST_P(StrangeSegment, GivesStrangeFormatAndSilence) {
    const StrangeCase& c = GetParam();
    Sample* inner = c.kind == SAMPLE_DYNAMIC ? List("inner", {}) : SOMX_LoadSample("inner", 8);
    inner->kind = c.kind;
    inner->channels = c.channels;
    Sample* list = List("music", {inner, Wav("M.wav", Ramp(kRate / 5, 1, 9), 1)});
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(CountLines("Strange format!\n"), 1);
    EXPECT_EQ(CountLines("nothing read!\n"), 1);
    EXPECT_TRUE(LinesStartingWith("SOMX segment ").empty());
    RecordChannel(id);
    Run(1500);
    EXPECT_GE(CountLines("Strange format!\n"), 2) << "the list stays on the segment";
    EXPECT_TRUE(LinesStartingWith("Next segment: ").empty());
    const std::vector<int16_t>& w = Written();
    ASSERT_GE(w.size(), static_cast<size_t>(kHalfBytes));
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](int16_t v) { return v == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrangeSegment,
                         ::testing::Values(StrangeCase{"FailedLoad", SAMPLE_NULL, 0},
                                           StrangeCase{"NullWithChannel", SAMPLE_NULL, 1},
                                           StrangeCase{"ListInList", SAMPLE_DYNAMIC, 1},
                                           StrangeCase{"UnknownStereo", 7, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// A list that moves on at every frame joins about 44,100 times in one fill.
// The fill still plays every frame of it and gets done in about the time of
// an ordinary fill; its log says so in a few lines, not one line a join.
struct OneFrameCase {
    const char* name;
    bool streams;
    bool emptyEntries;  // [F0, empty] instead of F0..F31
};

class OneFrameSegments : public PlaybackTest, public ::testing::WithParamInterface<OneFrameCase> {};

TEST_P(OneFrameSegments, FillWithoutALineForEachJoin) {
    const OneFrameCase& c = GetParam();
    std::vector<Sample*> segments;
    std::vector<std::vector<int16_t>> frames;
    for (int i = 0; i < (c.emptyEntries ? 1 : 32); ++i) {
        frames.push_back(Ramp(1, 1, static_cast<int16_t>(1000 + 100 * i)));
        const std::string name = "F" + std::to_string(i);
        segments.push_back(c.streams ? Ogg(name + ".ogg", frames.back(), 1) : Wav(name + ".wav", frames.back(), 1));
    }
    if (c.emptyEntries) segments.push_back(nullptr);
    Sample* list = List("music", segments);
    {
        std::lock_guard<std::mutex> hold(LogLinesLock());
        LogLines().clear();
    }
    const int32_t id = SOMX_Play(list, 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    RecordChannel(id);

    // The first fill: 44,100 frames, each one segment, 44,099 joins.
    const int32_t joins = kRate - 1;
    if (c.streams) {
        // Opening a decoder at every join would hold the lock for seconds.
        EXPECT_EQ(CountLines("SOMX list 'music' opened 8 streams in one fill: the rest of it is silence\n"), 1);
        EXPECT_TRUE(LinesStartingWith("Next segment: ").empty());
        const std::vector<int16_t>& w = Written();
        EXPECT_TRUE(std::all_of(w.begin() + 9, w.end(), [](int16_t v) { return v == 0; }));
    } else if (c.emptyEntries) {
        EXPECT_EQ(CountLines("Next segment: 'F0.wav'\n"), 8);
        EXPECT_EQ(CountLines("SOMX tried to replace current dynamic sample with NULL!\n"), 8);
        EXPECT_EQ(CountLines("SOMX " + std::to_string(joins - 8) + " more segment joins in one fill of 'music', the last to 'F0.wav'\n"), 1);
        EXPECT_EQ(CountLines("SOMX " + std::to_string((joins + 1) / 2 - 8) + " more empty entries met in one fill of 'music'\n"), 1);
    } else {
        const std::vector<std::string> next = LinesStartingWith("Next segment: ");
        ASSERT_EQ(next.size(), 8u);
        for (size_t i = 0; i < next.size(); ++i) EXPECT_EQ(next[i], "Next segment: 'F" + std::to_string(i + 1) + ".wav'\n");
        EXPECT_EQ(CountLines("SOMX " + std::to_string(joins - 8) + " more segment joins in one fill of 'music', the last to 'F" +
                             std::to_string(joins % 32) + ".wav'\n"),
                  1);
    }

    Run(3000);
    size_t fills = 0;
    for (const std::string& line : LinesStartingWith("SOMX "))
        fills += line.find(c.streams ? " opened 8 streams in one fill" : " more segment joins in one fill") !=
                 std::string::npos;
    EXPECT_GE(fills, 3u) << "a fill a second of mono";
    EXPECT_EQ(LinesStartingWith("Next segment: ").size(), c.streams ? 0u : 8 * fills) << "a few lines a fill";
    if (!c.streams) {
        std::vector<const std::vector<int16_t>*> parts;
        for (const auto& f : frames) parts.push_back(&f);
        EXPECT_EQ(Written(), Cycle(parts, Written().size())) << "every frame of the list, in turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, OneFrameSegments,
                         ::testing::Values(OneFrameCase{"ThirtyTwoPcmFrames", false, false},
                                           OneFrameCase{"OnePcmFrameThenAnEmptyEntry", false, true},
                                           OneFrameCase{"ThirtyTwoStreamFrames", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zyn::test
