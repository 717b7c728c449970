// platform/win32/os_tick.cpp - the multimedia timer's millisecond tick, its
// resolution, and sleep. Any thread.

#include "platform/os.h"
#include "platform/window.h"
#include "platform/win32/win32_names.h"
#include <mmsystem.h>
#include "platform/common/os_tick.h"

namespace zyn::plat {

uint32_t RealTickMs() { return timeGetTime(); }

void RealSleepMs(uint32_t ms) { Sleep(ms); }

void BeginTimerPeriod(uint32_t ms) { timeBeginPeriod(ms); }
void EndTimerPeriod(uint32_t ms) { timeEndPeriod(ms); }

}  // namespace zyn::plat
