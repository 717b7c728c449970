// host/window_proc.h - the host window's message procedure, whether the
// window is active and visible (the host's own flags: the window itself and
// its client rectangle are the display's), and the mouse cursor chosen by
// name. Main thread.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "platform/window.h"

namespace zyn {

struct WindowFlags {
    bool active = true;   // the host window has the focus
    bool visible = true;  // not minimised
};
const WindowFlags& GetWindowFlags();
// The one writer of `active`: the activation message, and the main loop's
// look at the active window on every pass.
void NoteWindowActive(bool active);
// Both flags as at start-up.
void ResetWindowFlags();

intptr_t HostWindowProc(plat::Window window, uint32_t message, plat::WParam wParam, plat::LParam lParam);

// A key pressed or released by something other than the keyboard (a
// gamepad): what a key-down or key-up message does, typing nothing.
void KeyFromPad(uint32_t virtualKey, bool down);

// What display set-up takes from the host: the program's title, this
// procedure, and what a replaced window means here (the mouse buttons are
// forgotten, the old window's quit message swallowed).
WindowSetup HostWindowSetup();

// "ARROW", "IBEAM", ..., "FINGER_POINT" (the host's own pointing hand);
// other names give the arrow, null hides the cursor. Returns the cursor shown
// before.
void* SetMouseCursor(const char* name);

// After Alt+Enter (fullscreen_toggle 1, the default): the display switches
// between a window and full screen. The main loop calls it after each
// message pump, outside the window procedure.
void ApplyFullScreenToggle();

// Client pixels to the game's logical pixels by where the frame shows
// (frameRect, inside clientRect) and the video size; 0 where the scale
// leaves no finite value (an empty client area).
double LogicalMouseX(uint32_t clientX);
double LogicalMouseY(uint32_t clientY);

}  // namespace zyn
