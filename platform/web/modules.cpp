// platform/web/modules.cpp - the table of a page's modules, linked into the
// page with the game program and the image plug-in (their one export each).
#include "platform/web/web_modules.h"

// Declared by their own headers as returning their records; here only the
// address is taken.
extern "C" void* ZP_GetInterface(void);
extern "C" void* U_GetInterface(void);

namespace zyn::plat {

const WebModule kWebModules[] = {
    {"prog.wasm", "ZP_GetInterface", reinterpret_cast<void*>(&ZP_GetInterface)},
    {"image_tool.wasm", "U_GetInterface", reinterpret_cast<void*>(&U_GetInterface)},
};
const size_t kWebModuleCount = sizeof kWebModules / sizeof kWebModules[0];

}  // namespace zyn::plat
