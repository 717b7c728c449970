// platform/web/web_modules.h - the modules of a page: the game program and
// the image plug-in are linked into its one .wasm, and LoadModule finds them
// here by file name. The table is the page's own (modules.cpp).
#pragma once

#include <cstddef>

namespace zyn::plat {

struct WebModule {
    const char* file;      // "prog.wasm": what ModuleFileName makes of the name asked for
    const char* symbol;    // its one export
    void* address;
};

extern const WebModule kWebModules[];
extern const size_t kWebModuleCount;

}  // namespace zyn::plat
