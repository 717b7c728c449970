// platform/posix/os_tick.cpp - the monotonic clock in milliseconds and sleep.
// Any thread.
#include <ctime>

#include "platform/os.h"
#include "platform/common/os_tick.h"

namespace zyn::plat {

uint32_t RealTickMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The 64-bit count cut to 32 bits wraps like the system tick.
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void RealSleepMs(uint32_t ms) {
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Linux timers already have millisecond resolution; the calls stay so that
// the host brackets its run the same way on every platform.
void BeginTimerPeriod(uint32_t) {}
void EndTimerPeriod(uint32_t) {}

}  // namespace zyn::plat
