// display/window_state.h - the host window, its icon and its client
// rectangle: display set-up owns and writes them; everyone else reads them
// (the window procedure, input and presentation). Whether the window is
// active or visible is the host's (host/window_proc.h). Main thread.
#pragma once

#include <zynor/surface.h>

#include "platform/window.h"

namespace zyn {

struct WindowState {
    Rect clientRect{0, 0, 0, 0};    // client area in screen pixels
    // Where the frame shows, in screen pixels: inside clientRect as the
    // scale fit places it (all of it when the frame fills it), the rest black.
    Rect frameRect{0, 0, 0, 0};
    plat::Window hostWindow = nullptr;
    plat::Icon windowIcon = nullptr;  // set on each new window at WM_CREATE
};

const WindowState& GetWindowState();
// display/ only (and the tests that set up a window by hand).
WindowState& MutableWindowState();

}  // namespace zyn
