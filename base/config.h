// base/config.h - the settings of "zynor.ini", read once at start-up.
#pragma once

#include <cstdint>

#include "platform/scaling.h"

namespace zyn {

struct Settings {
    int32_t enable_console = 0;
    int32_t log_to_file = 0;
    int32_t vsync = 0;  // present in step with the display's refresh
    int32_t reload_program = 0;  // reload the game program when its library changes
    int32_t pixel_budget_mb = 0;  // the cache's pixel budget in MiB; below 1: the default
    int32_t sound_budget_mb = 0;  // the mixer's budget for sample data in MiB; below 1: the default
    // The window's client area at this many times the game's size ("window_scale 3");
    // kAutoWindowScale for "window_scale auto": the largest that fits the screen.
    int32_t window_scale = 1;
    // How the frame fills a larger window or screen: "scale_filter integer"
    // (whole multiples, black bars), "aspect" (any scale, the aspect kept), "stretch".
    plat::ScaleFit scale_filter = plat::ScaleFit::Integer;
    int32_t fullscreen_toggle = 1;  // Alt+Enter switches between a window and full screen; 0: left alone
};
inline constexpr int32_t kAutoWindowScale = 0;

// Reads "zynor.ini" from the working folder; a missing file leaves all at
// their defaults (off, a window at the game's size, whole scales, Alt+Enter).
void ReadConfig();
Settings& GetSettings();

}  // namespace zyn
