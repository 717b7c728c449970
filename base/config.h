// base/config.h - the settings of "zynor.ini", read once at start-up.
#pragma once

#include <cstdint>

namespace zyn {

struct Settings {
    int32_t enable_console = 0;
    int32_t log_to_file = 0;
    int32_t vsync = 0;  // present in step with the display's refresh
    int32_t reload_program = 0;  // reload the game program when its library changes
    int32_t pixel_budget_mb = 0;  // the cache's pixel budget in MiB; below 1: the default
    int32_t sound_budget_mb = 0;  // the mixer's budget for sample data in MiB; below 1: the default
    int32_t max_fps = 0;       // at most this many frames a second; below 1: no cap
    int32_t wait_at_exit = 1;  // 0: a run from a terminal ends without the key wait
    // Settings naming a key: its virtual-key code, 0 for none.
    uint32_t screenshot_key = 0x7B;  // F12
};

// Reads "zynor.ini" from the working folder; a missing file leaves all off.
void ReadConfig();
Settings& GetSettings();

}  // namespace zyn
