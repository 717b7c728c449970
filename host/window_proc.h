// host/window_proc.h - the host window's message procedure, the client
// rectangle it keeps, and the mouse cursor chosen by name. Main thread.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "platform/window.h"

namespace zyn {

intptr_t HostWindowProc(plat::Window window, uint32_t message, plat::WParam wParam, plat::LParam lParam);

// What display set-up takes from the host: the program's title, this
// procedure, and the mouse buttons forgotten when the window is replaced.
WindowSetup HostWindowSetup();

// "ARROW", "IBEAM", ..., "FINGER_POINT" (the host's own pointing hand);
// other names give the arrow, null hides the cursor. Returns the cursor shown
// before.
void* SetMouseCursor(const char* name);

// Client pixels to the game's logical pixels by clientRect and the video
// size; 0 where the scale leaves no finite value (an empty client area).
double LogicalMouseX(uint32_t clientX);
double LogicalMouseY(uint32_t clientY);

}  // namespace zyn
