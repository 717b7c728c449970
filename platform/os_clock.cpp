// platform/os_clock.cpp - the millisecond tick, sleep, timer period and the
// virtual clock of deterministic runs. The tick is safe on any thread; the
// virtual clock advances only on the thread that started it.
#include "platform/os.h"

#include <atomic>
#include <thread>

#include "platform/os_tick.h"

namespace zyn::plat {
namespace {

struct VirtualClock {
    std::atomic<bool> running{false};
    std::atomic<uint32_t> nowMs{0};
    std::thread::id owner;
    uint32_t lastReadMs = 0;    // owner's previous read
    bool hasLastRead = false;
};

VirtualClock virtualClock;

bool OnOwnerThread() {
    return std::this_thread::get_id() == virtualClock.owner;
}

}  // namespace

uint32_t TickMs() {
    if (!virtualClock.running.load(std::memory_order_acquire)) return RealTickMs();
    if (!OnOwnerThread()) return virtualClock.nowMs.load(std::memory_order_acquire);
    uint32_t now = virtualClock.nowMs.load(std::memory_order_relaxed);
    if (virtualClock.hasLastRead && now == virtualClock.lastReadMs) {
        now += 1;  // a spin waiting for the next millisecond gets it
        virtualClock.nowMs.store(now, std::memory_order_release);
    }
    virtualClock.lastReadMs = now;
    virtualClock.hasLastRead = true;
    return now;
}

uint32_t PeekTickMs() {
    if (!virtualClock.running.load(std::memory_order_acquire)) return RealTickMs();
    return virtualClock.nowMs.load(std::memory_order_acquire);
}

void SleepMs(uint32_t ms) {
    if (virtualClock.running.load(std::memory_order_acquire) && OnOwnerThread()) {
        AdvanceVirtualClock(ms);
        return;
    }
    RealSleepMs(ms);
}

void StartVirtualClock(uint32_t startMs) {
    virtualClock.owner = std::this_thread::get_id();
    virtualClock.nowMs.store(startMs, std::memory_order_relaxed);
    virtualClock.hasLastRead = false;
    virtualClock.running.store(true, std::memory_order_release);
}

void StopVirtualClock() {
    virtualClock.running.store(false, std::memory_order_release);
}

bool VirtualClockRunning() {
    return virtualClock.running.load(std::memory_order_acquire);
}

void AdvanceVirtualClock(uint32_t ms) {
    virtualClock.nowMs.fetch_add(ms, std::memory_order_acq_rel);
}

}  // namespace zyn::plat
