// tests/audio/sink_calls_test.cpp - a game's log sink that calls back into the
// mixer: it may call any slot, from whichever thread the line comes on, and
// finds the mixer whole; and once SOMX_SetLogCallback returns, the sink it
// replaced is running on no thread. Each case runs on the caller's own
// updates (virtual clock) and beside the feeding thread (real clock), so the
// thread checker sees the second.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "audio/mixer.h"
#include "platform/os.h"
#include "platform/soft/sound_system.h"
#include "tests/audio/test_sounds.h"
#include "tests/host/scratch_dir.h"

namespace zyn::test {
namespace {

constexpr int32_t kRate = 44100;

// A deadlocked mixer cannot be unwound, only reported: the process ends
// when the case has not finished in a minute.
class Watchdog {
public:
    explicit Watchdog(std::string what) : what_(std::move(what)), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> hold(lock_);
        if (!done_.wait_for(hold, std::chrono::seconds(60), [this] { return finished_; })) {
            std::fprintf(stderr, "deadlock: %s did not finish within a minute\n", what_.c_str());
            std::abort();
        }
    }

    std::string what_;
    std::mutex lock_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

// What the sink sees, for the case to look at afterwards.
std::atomic<int32_t> musicId{0};
std::atomic<int32_t> acted{0};
std::atomic<int32_t> actedElsewhere{0};  // on a thread other than the test's
std::atomic<bool> feedingThreadOnly{false};
std::atomic<void (*)()> action{nullptr};
std::thread::id testThread;
Sample* otherList = nullptr;
Sample* tone = nullptr;

int32_t QuietSink(const char*) { return 0; }

// Acts on the first few "Next segment" lines once the music's id is known.
int32_t ActingSink(const char* line) {
    if (std::strncmp(line, "Next segment: ", 14) != 0 || musicId == 0 || acted >= 3) return 0;
    const bool elsewhere = std::this_thread::get_id() != testThread;
    if (feedingThreadOnly && !elsewhere) return 0;
    ++acted;
    if (elsewhere) ++actedElsewhere;
    action.load()();
    return 0;
}

struct SinkCase {
    const char* name;
    void (*act)();
    int32_t musicStateAfter;  // SOMX_GetState of the music's id at the end
    // The same beside the feeding thread, which may not close the device it
    // belongs to.
    int32_t musicStateAfterOnFeedingThread;
};

const SinkCase kSinkCases[] = {
    {"StopsTheMusic", [] { SOMX_Stop(musicId); }, 0, 0},
    {"StopsEverything", [] { SOMX_Stop(-1); }, 0, 0},
    {"AsksForAnUpdate", [] { SOMX_Update(); }, 1, 1},
    {"PlaysASound", [] { SOMX_Play(tone, 1.0f, 0.0f, 0); }, 1, 1},
    {"CutsToAnotherList", [] { SOMX_DynSwitchSample(musicId, otherList, 0, 4); }, 1, 1},
    {"CrossFadesToAnotherList", [] { SOMX_DynSwitchSample(musicId, otherList, 0, 8); }, 1, 1},
    {"ReplacesItself", [] { SOMX_SetLogCallback(&QuietSink); }, 1, 1},
    {"ShutsTheMixerDown", [] { SOMX_ShutdownAudio(); }, 0, 1},
    {"OpensTheMixerAgain", [] { SOMX_InitAudio(kRate, 16, 1); }, 0, 1},
};

enum class Feeder { CallersUpdates, FeedingThread };

struct Param {
    SinkCase sink;
    Feeder feeder;
};

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
    return std::string(info.param.sink.name) +
           (info.param.feeder == Feeder::CallersUpdates ? "_OnTheCallersUpdates" : "_BesideTheFeedingThread");
}

Sample* Wav(const std::string& name, int32_t frames, int16_t first) {
    WriteFileBytes(name, WavBytes(Ramp(frames, 1, first), 1, kRate));
    return SOMX_LoadSample(name.c_str(), 4);
}

// A list of three PCM segments of 50 ms: a fill of a half (a second)
// joins them about twenty times.
Sample* ShortList(const std::string& name, int16_t first) {
    Sample* list = SOMX_LoadSample(name.c_str(), 8);
    list->channels = 1;
    list->rate = kRate;
    for (int i = 0; i < 3; ++i) list->segments[i] = Wav(name + std::to_string(i) + ".wav", kRate / 20, first);
    list->segmentCount = 3;
    list->kind = SAMPLE_DYNAMIC;
    return list;
}

class SinkCallsTheMixer : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        testThread = std::this_thread::get_id();
        musicId = 0;
        acted = 0;
        actedElsewhere = 0;
        feedingThreadOnly = GetParam().feeder == Feeder::FeedingThread;
        action = GetParam().sink.act;
        if (GetParam().feeder == Feeder::CallersUpdates) plat::StartVirtualClock(1000);
        SOMX_SetLogCallback(&ActingSink);
        ASSERT_TRUE(SOMX_InitAudio(kRate, 16, GetParam().feeder == Feeder::CallersUpdates ? 1 : 0));
    }
    void TearDown() override {
        SOMX_ShutdownAudio();
        SOMX_SetLogCallback(&PrintLogLine);
        if (GetParam().feeder == Feeder::CallersUpdates) plat::StopVirtualClock();
    }

    // Lets the music play until the sink has acted (and a while on), on the
    // caller's own updates or beside the feeding thread.
    void Play() {
        const bool ownUpdates = GetParam().feeder == Feeder::CallersUpdates;
        if (ownUpdates) SOMX_Update();  // the first pass only takes the time base
        for (int pass = 0, after = 0; pass < 400 && after < 10; ++pass) {
            if (ownUpdates) {
                plat::AdvanceVirtualClock(kFeedingPeriodMs);
                plat::AdvanceSoundClock();
                SOMX_Update();
            } else {
                plat::SleepMs(kFeedingPeriodMs);
            }
            // The caller's thread at the mixer meanwhile.
            SOMX_GetState(musicId);
            SOMX_GetSample(musicId);
            if (acted > 0) ++after;
        }
    }

    ScratchDir scratch_;
};

TEST_P(SinkCallsTheMixer, AndFindsItWhole) {
    const Watchdog watchdog(ParamName({GetParam(), 0}));
    Sample* music = ShortList("music", 100);
    otherList = ShortList("other", 9000);
    tone = Wav("tone.wav", kRate / 10, 20000);
    const int32_t id = SOMX_Play(music, 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    musicId = id;
    Play();
    ASSERT_GT(acted, 0) << "the sink never saw a segment join";
    if (GetParam().feeder == Feeder::FeedingThread) {
        EXPECT_GT(actedElsewhere, 0);
    }
    EXPECT_EQ(SOMX_GetState(id), GetParam().feeder == Feeder::FeedingThread ? GetParam().sink.musicStateAfterOnFeedingThread
                                                                              : GetParam().sink.musicStateAfter);

    // Whatever the sink did, the counts agree with the channels.
    SOMX_Stop(-1);
    MixerGuard guard;
    MixerState& mixer = Mixer();
    EXPECT_EQ(mixer.playingCount, 0);
    for (int32_t i = 0; i < mixer.channelCount; ++i) EXPECT_EQ(mixer.channels[i].id, 0) << "channel " << i;
    // (A mixer shut down has freed every record.)
    for (const Sample* s : {music, otherList, tone, music->segments[0], otherList->segments[0]})
        if (s->name) {
            EXPECT_EQ(s->instances, 0) << s->name;
        }
}

std::vector<Param> AllParams() {
    std::vector<Param> all;
    for (Feeder feeder : {Feeder::CallersUpdates, Feeder::FeedingThread})
        for (const SinkCase& c : kSinkCases) all.push_back({c, feeder});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Sinks, SinkCallsTheMixer, ::testing::ValuesIn(AllParams()), ParamName);

// A sink that takes its time on the feeding thread, and says whether it is
// inside a call now.
std::atomic<int32_t> slowInside{0};
std::atomic<int32_t> slowCalls{0};

int32_t SlowSink(const char*) {
    if (std::this_thread::get_id() == testThread) return 0;
    ++slowInside;
    ++slowCalls;
    plat::SleepMs(300);
    --slowInside;
    return 0;
}

// The host puts its own sink back before it releases the game library that
// holds the game's: no thread may be inside the game's sink then, or call
// it afterwards.
TEST(LogSinkReplaced, IsRunningOnNoThreadOnceTheReplacementReturns) {
    ScratchDir scratch;
    const Watchdog watchdog("replacing a sink the feeding thread is inside");
    testThread = std::this_thread::get_id();
    SOMX_SetLogCallback(&SlowSink);
    ASSERT_TRUE(SOMX_InitAudio(kRate, 16, 0));
    const int32_t id = SOMX_Play(ShortList("music", 100), 1.0f, 0.0f, 0);
    ASSERT_NE(id, 0);
    for (int i = 0; i < 1000 && slowInside == 0; ++i) plat::SleepMs(5);
    ASSERT_EQ(slowInside, 1) << "the feeding thread never logged";
    SOMX_SetLogCallback(&QuietSink);
    EXPECT_EQ(slowInside, 0) << "the old sink is still running on the feeding thread";
    const int32_t calls = slowCalls;
    plat::SleepMs(300);
    EXPECT_EQ(slowCalls, calls) << "the old sink was called after it was replaced";
    SOMX_ShutdownAudio();
    SOMX_SetLogCallback(&PrintLogLine);
}

}  // namespace
}  // namespace zyn::test
