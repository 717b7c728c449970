// platform/soft/capture.h - writing what reached the screen as a PNG,
// converted back from the display's pixel format. Main thread.
#pragma once

#include <string>

#include "platform/soft/display_system.h"

namespace zyn::plat {

// Writes the part r of the surface as an RGB PNG; false, with the reason in
// *error, when the file cannot be written.
bool WriteSurfacePng(const SurfaceObject& surface, const WinRect& r, const std::string& path, std::string* error);

}  // namespace zyn::plat
