// platform/common/os_tick.h - the system's own clock and sleep, under the virtual
// clock of os_clock.cpp: posix/os_tick.cpp here, win32/os_tick.cpp there.
#pragma once

#include <cstdint>

namespace zyn::plat {

uint32_t RealTickMs();          // wraps like the system tick
void RealSleepMs(uint32_t ms);

struct Thread;
// JoinThread's first step: on the virtual clock's thread, a clocked worker
// is given its turns until it ends (os_clock.cpp).
void StepUntilThreadEnds(Thread* thread);

}  // namespace zyn::plat
