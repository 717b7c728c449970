// display/display_state.h - the display's one instance: the driver's device
// and the two surfaces presentation uses. The window and its flags are in
// display/window_state.h; the frame buffer is the renderer's. Main thread.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace zyn {

struct DisplayState {
    plat::DisplayDevice* directDraw = nullptr;       // second device interface
    plat::DisplaySurface* primarySurface = nullptr;  // the screen
    plat::DisplaySurface* backSurface = nullptr;     // the frame in the display's format
    // The video parameters of the last set-up that succeeded.
    int32_t madeWidth = 0, madeHeight = 0, madeBpp = 0, madeWindowed = 0;
    // What the back surface counts against the pixel budget while it exists.
    uint64_t backSurfaceBytes = 0;
};

DisplayState& GetDisplayState();

// The frame buffer's cache entry.
inline constexpr char kFrameBufferName[] = "ZYN_FRAME_BUFFER";

}  // namespace zyn
