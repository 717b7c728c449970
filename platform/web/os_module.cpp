// platform/web/os_module.cpp - modules on a page: nothing is loaded at run
// time; "x.dll" is read as "x.wasm" and found in the page's table of the
// modules linked into it (web_modules.h). Main thread.
#include <unistd.h>

#include <cstring>
#include <string>
#include <strings.h>

#include "platform/common/os_module_search.h"
#include "platform/os.h"
#include "platform/web/web_modules.h"

namespace zyn::plat {
namespace {

std::string moduleError;

std::string FilePart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ModuleFileName(const char* name) {
    std::string file = name ? name : "";
    const size_t n = file.size();
    if (n >= 4 && strcasecmp(file.c_str() + n - 4, ".dll") == 0) file.replace(n - 4, 4, ".wasm");
    return file;
}

const char kFolderSeparator = '/';

bool NameHasFolder(const std::string& file) { return file.find('/') != std::string::npos; }

bool FileIsThere(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

Module LoadModule(const char* name) {
    const std::string file = FilePart(ModuleFileName(name));
    for (size_t i = 0; i < kWebModuleCount; ++i) {
        if (file == kWebModules[i].file) return const_cast<WebModule*>(&kWebModules[i]);
    }
    moduleError = file + " is not linked into this page";
    return nullptr;
}

Module LoadModuleCopy(const std::string& path) {
    moduleError = "cannot load '" + path + "': a page's modules are linked into it";
    return nullptr;
}

const char* ModuleError() { return moduleError.c_str(); }

void* ModuleSymbol(Module module, const char* symbol) {
    const auto* entry = static_cast<const WebModule*>(module);
    if (!entry || !symbol || std::strcmp(entry->symbol, symbol) != 0) return nullptr;
    return entry->address;
}

void FreeModule(Module) {}

// The page has no executable of its own to look beside.
std::string ExecutableFolder() { return ""; }

}  // namespace zyn::plat
