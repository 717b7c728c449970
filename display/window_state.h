// display/window_state.h - the window flags, the client rectangle, the host
// window and its icon: written by the window procedure and display set-up,
// read by the main loop, the frame step and presentation. Main thread.
#pragma once

#include <zynor/surface.h>

#include "platform/window.h"

namespace zyn {

struct WindowState {
    bool windowActive = true;
    bool windowVisible = true;
    Rect clientRect{0, 0, 0, 0};    // client area in screen pixels
    plat::Window hostWindow = nullptr;
    plat::Icon windowIcon = nullptr;  // set on each new window at WM_CREATE
    // Set when the display was rebuilt: the old window's quit message is
    // swallowed once by the message pump.
    bool reinitPending = false;
};

WindowState& GetWindowState();

}  // namespace zyn
