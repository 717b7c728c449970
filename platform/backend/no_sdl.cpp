// platform/backend/no_sdl.cpp - a build without the SDL backend (the Windows
// build's headless host): asked for, it is not there.
#include <memory>

#include "platform/driver.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateSdlDriver() { return nullptr; }

}  // namespace zyn::plat
