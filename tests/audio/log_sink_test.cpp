// Replacing the mixer's log sink while another thread is inside the old
// one: the replacement returns only once that call has ended, so that the
// host may release a game's library right after putting its own sink back.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/mixer.h"
#include "tests/audio/mixer_fixture.h"

namespace zyn::test {
namespace {

std::atomic<bool> oldSinkTaken{false};
std::atomic<bool> inOldSink{false};
std::atomic<bool> releaseOldSink{false};
std::atomic<int> newSinkLines{0};

// Its first call stays inside until released; later ones return.
int32_t BlockingSink(const char*) {
    if (oldSinkTaken.exchange(true)) return 0;
    inOldSink = true;
    while (!releaseOldSink) plat::SleepMs(1);
    inOldSink = false;
    return 0;
}

int32_t CountingSink(const char*) {
    newSinkLines += 1;
    return 0;
}

// A sink that replaces the sink from inside itself, on the logging thread.
int32_t ReplacingSink(const char*) {
    SOMX_SetLogCallback(&CountingSink);
    return 0;
}

TEST_F(MixerTest, ReplacingTheSinkWaitsForACallStillInTheOldOne) {
    oldSinkTaken = false;
    inOldSink = false;
    releaseOldSink = false;
    newSinkLines = 0;
    SOMX_SetLogCallback(&BlockingSink);
    std::thread logger([] { MixerLog("a line for the old sink\n"); });
    while (!inOldSink) plat::SleepMs(1);

    std::atomic<bool> replaced{false};
    std::thread replacer([&replaced] {
        SOMX_SetLogCallback(&CountingSink);
        replaced = true;
    });
    // Lines logged from now on reach the new sink at once, while the
    // replacement itself still waits for the old call.
    while (newSinkLines == 0) {
        MixerLog("a line for the new sink\n");
        plat::SleepMs(1);
    }
    EXPECT_TRUE(inOldSink);
    EXPECT_FALSE(replaced);

    releaseOldSink = true;
    replacer.join();
    logger.join();
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(inOldSink);
}

TEST_F(MixerTest, ASinkMayReplaceItself) {
    newSinkLines = 0;
    SOMX_SetLogCallback(&ReplacingSink);
    MixerLog("replaced from inside\n");  // returns: the call does not wait for itself
    MixerLog("to the new sink\n");
    EXPECT_EQ(newSinkLines, 1);
}

}  // namespace
}  // namespace zyn::test
