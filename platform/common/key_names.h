// platform/common/key_names.h - the names of virtual keys as input scripts
// and recordings write them (F1, UP, PGDN, CONSOLE...). Pure functions.
#pragma once

#include <cstdint>
#include <string>

namespace zyn::plat {

// A virtual-key code from a number, a letter or digit, or a name (F1, UP, PGDN...).
bool ParseVirtualKey(const std::string& token, uint32_t* vk);
// The word ParseVirtualKey reads back as vk: a name where the key has one,
// a capital letter or digit, else the code in decimal.
std::string VirtualKeyWord(uint32_t vk);

}  // namespace zyn::plat
