// platform/key_names.h - virtual keys and gamepad controls by name, as the
// settings of zynor.ini and the headless input script write them. Pure.
#pragma once

#include <cstdint>
#include <string>

namespace zyn::plat {

// A virtual-key code (1..254) from a number ("65", "0x41"), a letter or
// digit ("a", "7"), or a name, in any case: F1..F24, LEFT, UP, RIGHT, DOWN,
// PGUP, PGDN, HOME, END, INSERT, DELETE, BACK, ENTER, ESC, TAB, SPACE,
// SHIFT, CTRL, ALT, PAUSE, CONSOLE (220) and a few other spellings.
bool ParseVirtualKey(const std::string& token, uint32_t* vk);

// A gamepad's buttons (gamepad.h's order): "a", "b", "x", "y", "back",
// "guide", "start", "left_stick", "right_stick", "left_shoulder",
// "right_shoulder", "up", "down", "left", "right"; and its axes: "left_x",
// "left_y", "right_x", "right_y", "left_trigger", "right_trigger". Null past
// the last.
const char* PadButtonName(int button);
const char* PadAxisName(int axis);
// The index of a name above (exactly as written there); -1 for none.
int PadButtonByName(const std::string& name);
int PadAxisByName(const std::string& name);

}  // namespace zyn::plat
