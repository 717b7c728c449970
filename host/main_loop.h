// host/main_loop.h - the main loop and the frame step. Main thread.
#pragma once

#include <cstdint>

namespace zyn {

// Runs until the quit flag ends an iteration. Returns the exit code for the
// orderly shutdown: 0 after Quit, the quit message's code after a close.
int RunMainLoop();
void FrameStep(int32_t deltaMs);

}  // namespace zyn
