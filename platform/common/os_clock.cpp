// platform/common/os_clock.cpp - the millisecond tick, sleep, timer period, the
// virtual clock of deterministic runs and the workers clocked by it. The
// tick is safe on any thread; the virtual clock advances only on the thread
// that started it (and on whoever calls AdvanceVirtualClock).
#include "platform/os.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "platform/common/os_tick.h"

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

// A clocked worker, as the clock sees it. Running: between its start or a
// wake-up and its next sleep; the clock waits for it. Asleep: until the
// clock reaches wakeMs. Free: a plain thread (no clock, or the clock stopped).
enum class WorkerState { Running, Asleep, Free, Ended };

struct ClockedWorker {
    ThreadFn fn = nullptr;
    void* arg = nullptr;
    Thread* thread = nullptr;
    WorkerState state = WorkerState::Free;
    uint32_t wakeMs = 0;
};

// The clock's turns with its workers. `workers` holds the stepped ones
// (Running or Asleep), in start order; everything here under `lock`.
struct Lockstep {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::shared_ptr<ClockedWorker>> workers;
    std::atomic<size_t> stepped{0};  // workers.size(), read without the lock
};

Lockstep lockstep;
thread_local ClockedWorker* currentWorker = nullptr;

void WaitWhileAnyRuns(std::unique_lock<std::mutex>& hold) {
    lockstep.changed.wait(hold, [] {
        return std::none_of(lockstep.workers.begin(), lockstep.workers.end(),
                            [](const auto& w) { return w->state == WorkerState::Running; });
    });
}

// Moves the clock to the earliest wake-up at most `limitMs` ahead and lets
// the workers due then run until they sleep again or end. False when none
// is due that soon (the clock then has not moved).
bool RunNextWakeUp(std::unique_lock<std::mutex>& hold, uint32_t limitMs) {
    WaitWhileAnyRuns(hold);
    const uint32_t now = virtualClock.nowMs.load(std::memory_order_relaxed);
    // Differences count forward, across the wrap; a wake-up the clock
    // passed without a turn (a worker moved it itself) is due at once.
    const auto ahead = [now](const ClockedWorker& w) {
        const uint32_t forward = w.wakeMs - now;
        return static_cast<int32_t>(forward) < 0 ? 0u : forward;
    };
    bool found = false;
    uint32_t soonest = 0;
    for (const auto& w : lockstep.workers) {
        if (w->state == WorkerState::Asleep && ahead(*w) <= limitMs && (!found || ahead(*w) < soonest)) {
            soonest = ahead(*w);
            found = true;
        }
    }
    if (!found) return false;
    virtualClock.nowMs.store(now + soonest, std::memory_order_release);
    for (const auto& w : lockstep.workers) {
        if (w->state == WorkerState::Asleep && ahead(*w) == soonest) w->state = WorkerState::Running;
    }
    lockstep.changed.notify_all();
    WaitWhileAnyRuns(hold);
    return true;
}

// The clock moves on by `ms`, its workers taking their turns on the way.
void MoveClock(uint32_t ms) {
    // A worker moving the clock itself cannot wait for its own turn.
    if (lockstep.stepped.load(std::memory_order_acquire) == 0 || currentWorker) {
        virtualClock.nowMs.fetch_add(ms, std::memory_order_acq_rel);
        return;
    }
    std::unique_lock<std::mutex> hold(lockstep.lock);
    const uint32_t target = virtualClock.nowMs.load(std::memory_order_relaxed) + ms;
    for (;;) {
        const uint32_t left = target - virtualClock.nowMs.load(std::memory_order_relaxed);
        if (static_cast<int32_t>(left) < 0) return;  // a worker moved it further itself
        if (!RunNextWakeUp(hold, left)) break;
    }
    virtualClock.nowMs.store(target, std::memory_order_release);
}

void Unstep(const std::shared_ptr<ClockedWorker>& worker, WorkerState state) {
    worker->state = state;
    auto& list = lockstep.workers;
    list.erase(std::remove(list.begin(), list.end(), worker), list.end());
    lockstep.stepped.store(list.size(), std::memory_order_release);
    lockstep.changed.notify_all();
}

// True when the caller slept on the virtual clock; false: sleep for real.
bool SleepInStep(uint32_t ms) {
    ClockedWorker* self = currentWorker;
    if (!self) return false;
    std::unique_lock<std::mutex> hold(lockstep.lock);
    if (self->state != WorkerState::Running) return false;
    // At least 1 ms: a worker sleeping 0 in a loop would otherwise keep its
    // turn for ever.
    self->wakeMs = virtualClock.nowMs.load(std::memory_order_relaxed) + std::max<uint32_t>(ms, 1);
    self->state = WorkerState::Asleep;
    lockstep.changed.notify_all();
    // Woken by its turn, or set free by a stopped clock.
    lockstep.changed.wait(hold, [self] { return self->state != WorkerState::Asleep; });
    return true;
}

void ClockedEntry(void* param) {
    auto* handed = static_cast<std::shared_ptr<ClockedWorker>*>(param);
    const std::shared_ptr<ClockedWorker> self = std::move(*handed);
    delete handed;
    currentWorker = self.get();
    self->fn(self->arg);
    currentWorker = nullptr;
    std::lock_guard<std::mutex> hold(lockstep.lock);
    Unstep(self, WorkerState::Ended);
}

}  // namespace

uint32_t TickMs() {
    if (!virtualClock.running.load(std::memory_order_acquire)) return RealTickMs();
    if (!OnOwnerThread()) return virtualClock.nowMs.load(std::memory_order_acquire);
    uint32_t now = virtualClock.nowMs.load(std::memory_order_relaxed);
    if (virtualClock.hasLastRead && now == virtualClock.lastReadMs) {
        MoveClock(1);  // a spin waiting for the next millisecond gets it
        now = virtualClock.nowMs.load(std::memory_order_relaxed);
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
    if (SleepInStep(ms)) return;
    RealSleepMs(ms);
}

void StartVirtualClock(uint32_t startMs) {
    std::lock_guard<std::mutex> hold(lockstep.lock);
    // Wake-up times of an earlier clock mean nothing on this one.
    while (!lockstep.workers.empty()) Unstep(lockstep.workers.front(), WorkerState::Free);
    virtualClock.owner = std::this_thread::get_id();
    virtualClock.nowMs.store(startMs, std::memory_order_relaxed);
    virtualClock.hasLastRead = false;
    virtualClock.running.store(true, std::memory_order_release);
}

void StopVirtualClock() {
    std::lock_guard<std::mutex> hold(lockstep.lock);
    virtualClock.running.store(false, std::memory_order_release);
    while (!lockstep.workers.empty()) Unstep(lockstep.workers.front(), WorkerState::Free);
}

bool VirtualClockRunning() {
    return virtualClock.running.load(std::memory_order_acquire);
}

void AdvanceVirtualClock(uint32_t ms) { MoveClock(ms); }

Thread* StartClockedThread(ThreadFn fn, void* arg) {
    if (!fn) return nullptr;
    auto worker = std::make_shared<ClockedWorker>();
    worker->fn = fn;
    worker->arg = arg;
    bool stepped = false;
    {
        std::lock_guard<std::mutex> hold(lockstep.lock);
        if (virtualClock.running.load(std::memory_order_acquire)) {
            // Stepped from before its first instruction: its start is a turn too.
            worker->state = WorkerState::Running;
            lockstep.workers.push_back(worker);
            lockstep.stepped.store(lockstep.workers.size(), std::memory_order_release);
            stepped = true;
        }
    }
    auto* handed = new (std::nothrow) std::shared_ptr<ClockedWorker>(worker);
    Thread* thread = handed ? StartThread(&ClockedEntry, handed) : nullptr;
    std::unique_lock<std::mutex> hold(lockstep.lock);
    if (!thread) {
        delete handed;
        if (stepped) Unstep(worker, WorkerState::Ended);
        return nullptr;
    }
    worker->thread = thread;
    if (stepped && OnOwnerThread()) {
        lockstep.changed.wait(hold, [&] { return worker->state != WorkerState::Running; });
    }
    return thread;
}

void StepUntilThreadEnds(Thread* thread) {
    if (!thread || currentWorker || !OnOwnerThread()) return;
    std::unique_lock<std::mutex> hold(lockstep.lock);
    const auto stepped = [thread] {
        return std::any_of(lockstep.workers.begin(), lockstep.workers.end(),
                           [thread](const auto& w) { return w->thread == thread; });
    };
    // Not found: it ended, was never clocked, or the clock stopped.
    for (;;) {
        WaitWhileAnyRuns(hold);
        if (!stepped() || !RunNextWakeUp(hold, UINT32_MAX)) return;
    }
}

}  // namespace zyn::plat
