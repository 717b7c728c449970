// cache/plugin.cpp - loading the image decoder plug-in through the platform's
// shared-library calls. Main thread only; one library for the whole run.
#include "cache/plugin.h"

#include "platform/os.h"

namespace zyn {

namespace {

struct LoadedImageTool {
    plat::Module module = nullptr;
    const ImageToolInterface* table = nullptr;
};
LoadedImageTool loaded;
std::string loadError;

}  // namespace

const ImageToolInterface* LoadImageTool() {
    if (loaded.table) return loaded.table;
    plat::Module module = plat::LoadModule("image_tool.dll");
    if (!module) {
        loadError = plat::ModuleError();
        return nullptr;
    }
    std::string file = "'";  // built by appends: GCC 12 warns wrongly on "'" + string
    file += plat::FindModuleFile("image_tool.dll");
    file += "'";
    auto getInterface = reinterpret_cast<U_GetInterfaceFn>(plat::ModuleSymbol(module, "U_GetInterface"));
    const ImageToolInterface* table = getInterface ? getInterface() : nullptr;
    // The host calls ImageLoad and ImageRelease; a table without them is no plug-in.
    if (!table || !table->ImageLoad || !table->ImageRelease) {
        loadError = !getInterface ? file + " exports no U_GetInterface"
                    : !table      ? file + ": U_GetInterface returned null"
                                  : file + ": its table lacks ImageLoad or ImageRelease";
        plat::FreeModule(module);
        return nullptr;
    }
    loaded = {module, table};
    return table;
}

const ImageToolInterface* ImageTool() { return loaded.table; }

const char* ImageToolError() { return loadError.c_str(); }

void UnloadImageTool() {
    if (loaded.module) plat::FreeModule(loaded.module);
    loaded = {};
}

}  // namespace zyn
