// platform/sdl/sdl_driver.cpp - the SDL2 backend: a real window, its input
// and the message box. Main thread.
#include <SDL.h>

#include <memory>

#include "platform/driver.h"

namespace zyn::plat {

// The SDL window and input are not in yet: asking for this backend fails
// cleanly and the run can use --platform headless.
std::unique_ptr<Driver> CreateSdlDriver() { return nullptr; }

}  // namespace zyn::plat
