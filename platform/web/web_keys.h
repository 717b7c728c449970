// platform/web/web_keys.h - a browser key event's key and code to a
// virtual-key code, as the other backends map their keys.
#pragma once

#include <cstdint>

namespace zyn::plat {

// key: what the key types on this layout ("a", "Shift"); code: the key's
// place on the keyboard ("KeyA", "Backquote"). 0 when the key has no code.
uint32_t VirtualKeyFor(const char* key, const char* code);

}  // namespace zyn::plat
