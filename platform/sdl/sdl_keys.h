// platform/sdl/sdl_keys.h - SDL keys to virtual-key codes. Pure.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace zyn::plat {

// 0 for keys that have no virtual-key code here.
uint32_t VirtualKeyFor(const SDL_Keysym& key);

}  // namespace zyn::plat
