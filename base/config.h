// base/config.h - the settings of "zynor.ini", read once at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gamepad.h"
#include "platform/scaling.h"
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
    // The key each gamepad control presses. By default the d-pad (and the
    // left stick) are the arrow keys, A is Space, Start is Enter and Back is
    // Escape.
    uint32_t pad_a = plat::VK_SPACE, pad_b = 0, pad_x = 0, pad_y = 0;
    uint32_t pad_back = plat::VK_ESCAPE, pad_guide = 0, pad_start = plat::VK_RETURN;
    uint32_t pad_left_stick = 0, pad_right_stick = 0, pad_left_shoulder = 0, pad_right_shoulder = 0;
    uint32_t pad_up = plat::VK_UP, pad_down = plat::VK_DOWN, pad_left = plat::VK_LEFT, pad_right = plat::VK_RIGHT;
    uint32_t pad_left_trigger = 0, pad_right_trigger = 0;
    // The window's client area at this many times the game's size ("window_scale 3");
    // kAutoWindowScale for "window_scale auto": the largest that fits the screen.
    int32_t window_scale = 1;
    // How the frame fills a larger window or screen: "scale_filter integer"
    // (whole multiples, black bars), "aspect" (any scale, the aspect kept), "stretch".
    plat::ScaleFit scale_filter = plat::ScaleFit::Integer;
    int32_t fullscreen_toggle = 1;  // Alt+Enter switches between a window and full screen; 0: left alone
    std::string record;  // "record FILE": the run's recording (the command line's --record wins)
};
inline constexpr int32_t kAutoWindowScale = 0;

// The key a gamepad control (below kPadControlCount) presses; 0 for none.
uint32_t PadControlKey(const Settings& settings, int control);
// The setting of a control: "pad_a", ... "pad_right_trigger".
const char* PadControlSetting(int control);

// Reads "zynor.ini" from the working folder; a missing file leaves all at
// their defaults (off, a window at the game's size, whole scales, Alt+Enter).
void ReadConfig();
Settings& GetSettings();

}  // namespace zyn
