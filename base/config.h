// base/config.h - the settings of "zynor.ini", read once at start-up.
#pragma once

#include <cstdint>

#include "platform/gamepad.h"
#include "platform/window.h"

namespace zyn {

// The gamepad controls that zynor.ini maps onto keys: the buttons (in
// gamepad.h's order), then the two triggers.
constexpr int kPadLeftTriggerControl = plat::kPadButtonCount;
constexpr int kPadRightTriggerControl = plat::kPadButtonCount + 1;
constexpr int kPadControlCount = plat::kPadButtonCount + 2;

struct Settings {
    int32_t enable_console = 0;
    int32_t log_to_file = 0;
    int32_t vsync = 0;  // present in step with the display's refresh
    int32_t reload_program = 0;  // reload the game program when its library changes
    int32_t pixel_budget_mb = 0;  // the cache's pixel budget in MiB; below 1: the default
    int32_t sound_budget_mb = 0;  // the mixer's budget for sample data in MiB; below 1: the default
    int32_t max_fps = 0;       // at most this many frames a second; below 1: no cap
    int32_t wait_at_exit = 1;  // 0: a run from a terminal ends without the key wait
    int32_t pad_stick_keys = 1;  // the left stick presses the keys of pad_up, pad_down, pad_left, pad_right
    // Settings naming a key: its virtual-key code, 0 for none.
    uint32_t screenshot_key = plat::VK_F12;
    // pad_a, pad_b, ... pad_right_trigger: the key each control presses. By
    // default the d-pad (and the left stick) are the arrow keys, A is Space,
    // Start is Enter and Back is Escape.
    uint32_t pad_keys[kPadControlCount] = {
        plat::VK_SPACE, 0, 0, 0, plat::VK_ESCAPE, 0, plat::VK_RETURN, 0, 0, 0, 0,
        plat::VK_UP, plat::VK_DOWN, plat::VK_LEFT, plat::VK_RIGHT, 0, 0,
    };
};

// "a", "left_shoulder", ... "right_trigger": the name of a control in its
// setting (pad_ and the name).
const char* PadControlName(int control);

// Reads "zynor.ini" from the working folder; a missing file leaves all off.
void ReadConfig();
Settings& GetSettings();

}  // namespace zyn
