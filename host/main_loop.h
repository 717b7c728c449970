// host/main_loop.h - the main loop and the frame step. Main thread.
#pragma once

#include <cstdint>

namespace zyn {

struct FrameRate {
    uint32_t lastTick = 0;
    int32_t frameCount = 0;
    float frameSeconds = 0.0f;
    float framesPerSecond = 0.0f;
};

FrameRate& GetFrameRate();

// Runs until the quit flag ends an iteration. Returns the exit code for the
// orderly shutdown: 0 after Quit, the quit message's code after a close.
int RunMainLoop();
void FrameStep(int32_t deltaMs);

}  // namespace zyn
