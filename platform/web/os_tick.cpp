// platform/web/os_tick.cpp - the page's clock (performance.now, through
// emscripten_get_now) and sleep. Sleeping hands the page back to the
// browser for that long: the build unwinds the stack (ASYNCIFY) and comes
// back from a timer, so events and painting go on meanwhile. Main thread.
#include <emscripten.h>

#include <cstdint>

#include "platform/common/os_tick.h"
#include "platform/os.h"

namespace zyn::plat {

uint32_t RealTickMs() {
    // Milliseconds since the page opened; cut to 32 bits it wraps like the system tick.
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

void RealSleepMs(uint32_t ms) { emscripten_sleep(ms); }

// The browser's timers have no period to set.
void BeginTimerPeriod(uint32_t) {}
void EndTimerPeriod(uint32_t) {}

}  // namespace zyn::plat
