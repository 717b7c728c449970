// Clocked workers on the virtual clock: each wake-up lands at its exact
// virtual time, in the same order relative to the clock's own thread
// however slow the worker is; a stop flag, a join and a stopped clock all
// end or free it. The events are shared without a lock of their own: the
// turns alone must order them (the thread checker runs this).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/os.h"

namespace zyn::plat {
namespace {

constexpr uint32_t kPeriodMs = 52;
constexpr uint32_t kFrameMs = 16;

enum class Delay { None, RealSleep, Busy };

struct Worker {
    std::vector<std::string>* events = nullptr;
    Delay delay = Delay::None;
    bool stop = false;                // set by the clock's thread, read in a turn
    std::atomic<bool> running{true};  // the mixer's shutdown flag, read in its loop
};

void Slow(Delay delay) {
    if (delay == Delay::RealSleep) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    if (delay == Delay::Busy) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}

void PacedLoop(void* arg) {
    auto* w = static_cast<Worker*>(arg);
    while (!w->stop) {
        Slow(w->delay);
        w->events->push_back("w" + std::to_string(TickMs()));
        SleepMs(kPeriodMs);
    }
    w->running = false;
}

class ClockedWorkerTest : public ::testing::Test {
protected:
    void TearDown() override { StopVirtualClock(); }
};

// Frames of 16 ms on the clock's thread, a worker every 52 ms: a wake-up due
// by a frame's time comes before that frame, whatever the worker's speed.
TEST_F(ClockedWorkerTest, WakeUpsLandAtExactVirtualTimesInOrder) {
    constexpr int kFrames = 40;
    std::vector<std::string> expected;
    uint32_t wake = 0;
    for (uint32_t t = 0; t < kFrames * kFrameMs; t += kFrameMs) {
        for (; wake <= t; wake += kPeriodMs) expected.push_back("w" + std::to_string(wake));
        expected.push_back("f" + std::to_string(t));
    }
    // The join gives the worker its next turn, in which it sees the flag.
    const uint32_t endMs = wake;

    for (Delay delay : {Delay::None, Delay::RealSleep, Delay::Busy}) {
        StartVirtualClock(0);
        std::vector<std::string> events;
        Worker worker;
        worker.events = &events;
        worker.delay = delay;
        Thread* thread = StartClockedThread(&PacedLoop, &worker);
        ASSERT_NE(thread, nullptr);
        // Back once the worker's start has run to its first sleep.
        EXPECT_EQ(events, std::vector<std::string>{"w0"});
        for (int frame = 0; frame < kFrames; ++frame) {
            events.push_back("f" + std::to_string(PeekTickMs()));
            AdvanceVirtualClock(kFrameMs);
        }
        worker.stop = true;
        JoinThread(thread);
        EXPECT_EQ(events, expected) << "delay " << static_cast<int>(delay);
        EXPECT_EQ(PeekTickMs(), endMs);
        StopVirtualClock();
    }
}

// The mixer's shutdown: a flag, then the clock's thread sleeps in 10 ms
// steps until the worker says it left its loop. Its sleeps move the clock,
// so the sleeping worker gets its turn and the wait ends.
TEST_F(ClockedWorkerTest, StopFlagAndSleepLoopEndTheWorker) {
    StartVirtualClock(1000);
    std::vector<std::string> events;
    Worker worker;
    worker.events = &events;
    Thread* thread = StartClockedThread(&PacedLoop, &worker);
    ASSERT_NE(thread, nullptr);
    AdvanceVirtualClock(60);  // the worker's second turn was at 1052
    worker.stop = true;
    while (worker.running) SleepMs(10);
    EXPECT_EQ(PeekTickMs(), 1110u);  // its turn at 1104 came in the sleep from 1100
    JoinThread(thread);
    EXPECT_EQ(PeekTickMs(), 1110u);
    EXPECT_EQ(events, (std::vector<std::string>{"w1000", "w1052"}));
}

void EndAtOnce(void* arg) { static_cast<Worker*>(arg)->running = false; }

void SleepLong(void* arg) {
    SleepMs(1000000);
    static_cast<Worker*>(arg)->running = false;
}

void SleepPeriod(void* arg) {
    SleepMs(kPeriodMs);
    static_cast<Worker*>(arg)->running = false;
}

// A worker that ends before any sleep, one asleep when the clock stops, and
// one started without a clock, which sleeps for real.
TEST_F(ClockedWorkerTest, EndsAndStoppedClocksFreeTheWorker) {
    StartVirtualClock(0);
    Worker quick;
    Thread* thread = StartClockedThread(&EndAtOnce, &quick);
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(quick.running);  // back only once it ended
    JoinThread(thread);
    EXPECT_EQ(PeekTickMs(), 0u);

    Worker sleeper;
    thread = StartClockedThread(&SleepLong, &sleeper);
    ASSERT_NE(thread, nullptr);
    AdvanceVirtualClock(500);
    EXPECT_TRUE(sleeper.running);
    StopVirtualClock();  // wakes it
    JoinThread(thread);
    EXPECT_FALSE(sleeper.running);

    ASSERT_FALSE(VirtualClockRunning());
    Worker plain;
    const auto before = std::chrono::steady_clock::now();
    thread = StartClockedThread(&SleepPeriod, &plain);
    ASSERT_NE(thread, nullptr);
    JoinThread(thread);
    EXPECT_FALSE(plain.running);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(kPeriodMs));
    EXPECT_EQ(StartClockedThread(nullptr, nullptr), nullptr);
}

void MoveTheClockInTurn(void*) {
    SleepMs(kPeriodMs);
    AdvanceVirtualClock(100);
    SleepMs(10);
}

// A worker moving the clock in its turn: the clock's thread never turns it
// back, and the worker's next wake-up counts from where it moved it. A new
// clock frees the workers of the old one.
TEST_F(ClockedWorkerTest, AWorkerMovingTheClockNeverTurnsItBack) {
    StartVirtualClock(0);
    Thread* thread = StartClockedThread(&MoveTheClockInTurn, nullptr);
    ASSERT_NE(thread, nullptr);
    AdvanceVirtualClock(60);
    EXPECT_EQ(PeekTickMs(), 152u);
    JoinThread(thread);
    EXPECT_EQ(PeekTickMs(), 162u);

    Worker sleeper;
    thread = StartClockedThread(&SleepLong, &sleeper);
    ASSERT_NE(thread, nullptr);
    StartVirtualClock(0);  // wakes it: its wake-up belonged to the old clock
    JoinThread(thread);
    EXPECT_FALSE(sleeper.running);
}

}  // namespace
}  // namespace zyn::plat
