// platform/key_names.h - virtual keys by name, as the settings of zynor.ini
// and the headless input script write them. Pure.
#pragma once

#include <cstdint>
#include <string>

namespace zyn::plat {

// A virtual-key code (1..254) from a number ("65", "0x41"), a letter or
// digit ("a", "7"), or a name, in any case: F1..F24, LEFT, UP, RIGHT, DOWN,
// PGUP, PGDN, HOME, END, INSERT, DELETE, BACK, ENTER, ESC, TAB, SPACE,
// SHIFT, CTRL, ALT, PAUSE, CONSOLE (220) and a few other spellings.
bool ParseVirtualKey(const std::string& token, uint32_t* vk);

}  // namespace zyn::plat
