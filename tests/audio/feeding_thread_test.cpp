// tests/audio/feeding_thread_test.cpp - the feeding thread beside the
// caller's thread (run under ThreadSanitizer too): starts and stops right
// after one another, and both threads logging and touching the mixer.
#include <atomic>

#include "mixer_fixture.h"

namespace zyn::test {
namespace {

TEST_F(MixerTest, AShutdownRightAfterTheStartWaitsForTheThread) {
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(SOMX_InitAudio(22050, 8, 0));
        SOMX_ShutdownAudio();
        EXPECT_FALSE(Mixer().threadRunning);
        const std::string log = TakeLog();
        // Both of the thread's lines are in, so it ended before the shutdown did.
        EXPECT_NE(log.find("SOMX spawned feeding thread\n"), std::string::npos) << round;
        EXPECT_NE(log.find("SOMX killed feeding thread\n"), std::string::npos) << round;
        EXPECT_EQ(log.rfind("SOMX killed feeding thread\n") + 27, log.size()) << round;
    }
}

TEST_F(MixerTest, TheCallersThreadWorksBesideTheFeedingThread) {
    ASSERT_TRUE(SOMX_InitAudio(22050, 8, 0));
    Write("a.wav", ToneWav(2205, 1, 22050));
    const AudioInterface* t = GetAudioInterface();
    for (int i = 0; i < 200; ++i) {
        t->SOMX_LoadSample("a.wav", 4);
        t->SOMX_SetMasterVolume(0.5f);
        t->SOMX_GetState(2);
        MixerLog("caller %d\n", i);
        // The caller driving updates itself must not collide with the thread.
        t->SOMX_Update();
    }
    SOMX_ShutdownAudio();
    EXPECT_NE(TakeLog().find("caller 199\n"), std::string::npos);
}

}  // namespace
}  // namespace zyn::test
