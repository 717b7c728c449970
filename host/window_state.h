// host/window_state.h - the window flags and client rectangle written by the
// window procedure and read by the main loop, the frame step and presentation.
#pragma once

#include <zynor/surface.h>

#include "platform/window.h"

namespace zyn {

struct WindowState {
    bool windowActive = true;
    bool windowVisible = true;
    Rect clientRect{0, 0, 0, 0};    // client area in screen pixels
    plat::Window hostWindow = nullptr;
    // Set when the display was rebuilt: the old window's quit message is
    // swallowed once by the message pump.
    bool reinitPending = false;
};

WindowState& GetWindowState();

}  // namespace zyn
