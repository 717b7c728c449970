// platform/win32/win32_window.h - what the win32 backend keeps of the
// windows the host made, and what it knows of its console. Main thread.
#pragma once

#include "platform/window.h"

namespace zyn::plat {

// The newest window made by CreateWindow that still exists; null when none.
Window NewestHostWindow();
// Forgets them (end of a run).
void ForgetHostWindows();
// Copies to the screen wait for the vertical blank (--vsync, vsync 1).
bool VsyncWanted();
// Standard input is a console someone can type at.
bool StdinIsConsole();

}  // namespace zyn::plat
