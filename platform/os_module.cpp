// platform/os_module.cpp - shared libraries by their Windows names: "x.dll"
// becomes "x.so", looked for in the working folder, then beside the
// executable. Any thread; the error text is per thread.
#include "platform/os.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <strings.h>

namespace zyn::plat {
namespace {

thread_local std::string moduleError;

bool HasFolder(const std::string& file) {
    return file.find('/') != std::string::npos;
}

}  // namespace

std::string ModuleFileName(const char* name) {
    std::string file = name ? name : "";
    const size_t n = file.size();
    if (n >= 4 && strcasecmp(file.c_str() + n - 4, ".dll") == 0) file.replace(n - 4, 4, ".so");
    return file;
}

std::string ModuleSearchPath(const char* name, int index) {
    const std::string file = ModuleFileName(name);
    if (file.empty()) return "";
    if (HasFolder(file)) return index == 0 ? file : "";
    if (index == 0) return "./" + file;
    if (index == 1) {
        const std::string folder = ExecutableFolder();
        return folder.empty() ? "" : folder + "/" + file;
    }
    return "";
}

Module LoadModule(const char* name) {
    const std::string file = ModuleFileName(name);
    std::string tried;
    for (int i = 0;; ++i) {
        const std::string path = ModuleSearchPath(name, i);
        if (path.empty()) break;
        tried += (tried.empty() ? "'" : ", '") + path + "'";
        if (access(path.c_str(), F_OK) != 0) continue;
        // The first file found is the one used, as a loader would; a broken
        // file is reported, not skipped.
        Module module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* text = dlerror();
            std::string why = text ? text : "unknown error";
            // The loader's text repeats the path; name it once.
            if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
            moduleError = "cannot load '" + path + "': " + why;
        }
        return module;
    }
    moduleError = file + " not found: tried " + (tried.empty() ? "nothing" : tried);
    return nullptr;
}

const char* ModuleError() {
    return moduleError.c_str();
}

void* ModuleSymbol(Module module, const char* symbol) {
    if (!module || !symbol) return nullptr;
    return dlsym(module, symbol);
}

void FreeModule(Module module) {
    if (module) dlclose(module);
}

std::string ExecutableFolder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return "";
    path[n] = '\0';
    char* slash = strrchr(path, '/');
    if (!slash) return "";
    if (slash == path) return "/";
    *slash = '\0';
    return path;
}

}  // namespace zyn::plat
