// tests/audio/table_test.cpp - the table as the game reaches it: its version
// and slots, unmatched ids before any sound played, ids, and the log sink.
#include <cstring>

#include "mixer_fixture.h"

namespace zyn::test {
namespace {

TEST_F(MixerTest, UnmatchedIdsGiveTheNothingResults) {
    const AudioInterface* t = GetAudioInterface();
    ASSERT_EQ(t, GetAudioInterface());
    EXPECT_EQ(t->version, 1);
    // 0 is what free records carry; 2 is the first id a play would issue.
    for (int32_t id : {0, 2, 12345}) {
        t->SOMX_SetVolume(id, 1.0f);
        t->SOMX_SetPitch(id, 2.0f);
        t->SOMX_SetPan(id, 0.5f);
        t->SOMX_SetPaused(id, 1);
        t->SOMX_Stop(id);
        EXPECT_EQ(t->SOMX_GetState(id), 0) << id;
        EXPECT_EQ(t->SOMX_GetVolume(id), 0.0f) << id;
        EXPECT_EQ(t->SOMX_GetPitch(id), 0.0f) << id;
        EXPECT_EQ(t->SOMX_GetPan(id), 0.0f) << id;
        EXPECT_EQ(t->SOMX_GetLooping(id), -1) << id;
        EXPECT_EQ(t->SOMX_GetPaused(id), -1) << id;
        EXPECT_EQ(t->SOMX_GetSample(id), nullptr) << id;
        EXPECT_EQ(t->SOMX_SetLooping(id, 1), 0) << id;
    }
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(MixerTest, FindChannelMatchesOnlyConfiguredRecords) {
    MixerState& mixer = Mixer();
    mixer.channelCount = 8;
    Sample sample{};
    mixer.channels[3].id = 7;
    mixer.channels[3].sample = &sample;
    mixer.channels[5].id = 7;  // a later record with the same id never wins
    mixer.channels[9].id = 9;  // past N
    EXPECT_EQ(FindChannel(7), &mixer.channels[3]);
    EXPECT_EQ(SOMX_GetSample(7), &sample);
    EXPECT_EQ(FindChannel(9), nullptr);
    EXPECT_EQ(FindChannel(0), nullptr);  // free records carry 0
    mixer.channels[3].id = 0;
    mixer.channels[3].sample = nullptr;
    mixer.channels[5].id = 0;
    mixer.channels[9].id = 0;
}

TEST_F(MixerTest, IdsStartAtTwoAndNeverNameNoneOrEvery) {
    MixerState& mixer = Mixer();
    EXPECT_EQ(NextChannelId(), 2);
    EXPECT_EQ(NextChannelId(), 3);
    mixer.idCounter = INT32_MAX;
    EXPECT_EQ(NextChannelId(), INT32_MIN);
    mixer.idCounter = -3;
    EXPECT_EQ(NextChannelId(), -2);
    EXPECT_EQ(NextChannelId(), 1);  // -1 means every channel
    mixer.idCounter = -1;
    EXPECT_EQ(NextChannelId(), 1);  // 0 names no channel
}

TEST_F(MixerTest, TheSinkGetsEachLineCutAt1023) {
    MixerLog("SOMX %d+%s", 1, "x");
    EXPECT_EQ(TakeLog(), "SOMX 1+x");
    const std::string longText(1500, 'a');
    MixerLog("%s!", longText.c_str());
    EXPECT_EQ(TakeLog(), std::string(1023, 'a'));
    const std::string exact(1023, 'b');
    MixerLog("%s", exact.c_str());
    EXPECT_EQ(TakeLog(), exact);
    SOMX_SetLogCallback(nullptr);
    MixerLog("dropped\n");
    EXPECT_EQ(TakeLog(), "");
}

TEST(MixerLogDefault, PrintsToStandardOutput) {
    testing::internal::CaptureStdout();
    MixerLog("SOMX %s\n", "to stdout");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SOMX to stdout\n");
}

}  // namespace
}  // namespace zyn::test
