// host/frame_pacer.h - the frame cap: --max-fps N (max_fps N) on every
// backend, and vsync that does not wait (a system whose vertical-blank wait
// returns at once) paced to the display's refresh. Both sleep between
// frames instead of spinning. Without either, frames run as fast as they
// can, as the main loop has them. Main thread.
#pragma once

#include <cstdint>

namespace zyn {

// Before the main loop: the cap from the options and zynor.ini (the command
// line wins), said in one line when there is one.
void StartFramePacing();
// At the top of each main-loop pass: sleeps until the next frame is due.
void WaitForFrameSlot();
// After a frame step: with vsync asked for, frames that come much faster
// than the display refreshes show that the wait does not wait.
void NoteFrameShown();

}  // namespace zyn
