// platform/posix/os_module.cpp - shared libraries by their Windows names: "x.dll"
// becomes "x.so", looked for in the working folder, then beside the
// executable. Any thread; the error text is per thread.
#include "platform/os.h"
#include "platform/common/os_module_search.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace zyn::plat {
namespace {

thread_local std::string moduleError;

bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// "cannot load 'PATH': REASON"; the loader's own text repeats the path.
std::string LoaderError(const std::string& path, const char* text) {
    std::string why = text ? text : "unknown error";
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    return "cannot load '" + path + "': " + why;
}

}  // namespace

std::string ModuleFileName(const char* name) {
    std::string file = name ? name : "";
    const size_t n = file.size();
    if (n >= 4 && strcasecmp(file.c_str() + n - 4, ".dll") == 0) file.replace(n - 4, 4, ".so");
    return file;
}

const char kFolderSeparator = '/';

bool NameHasFolder(const std::string& file) { return file.find('/') != std::string::npos; }

bool FileIsThere(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

Module LoadModule(const char* name) {
    const std::string path = FindModuleFile(name);
    if (path.empty()) {
        moduleError = ModuleNotFoundText(name);
        return nullptr;
    }
    // The first file found is the one used, as a loader would; a broken
    // file is reported, not skipped.
    Module module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) moduleError = LoaderError(path, dlerror());
    return module;
}

Module LoadModuleCopy(const std::string& path) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        moduleError = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string copy = std::string(tmp && *tmp ? tmp : "/tmp") + "/zynor-prog-XXXXXX.so";
    const int out = mkstemps(copy.data(), 3);
    if (out < 0) {
        moduleError = "cannot make a copy of " + path + ": " + std::strerror(errno);
        close(in);
        return nullptr;
    }
    bool copied = true;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !WriteAll(out, buffer, static_cast<size_t>(n))) {
            copied = false;
            break;
        }
    }
    close(in);
    copied = close(out) == 0 && copied;
    Module module = nullptr;
    if (!copied) {
        moduleError = "cannot copy " + path + " to " + copy;
    } else if (!(module = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL))) {
        const char* why = dlerror();
        std::string text = why ? why : "unknown error";
        // Name the file the user knows, not the copy.
        for (size_t at; (at = text.find(copy)) != std::string::npos;) text.replace(at, copy.size(), path);
        moduleError = LoaderError(path, text.c_str());
    }
    // The mapping outlives the name.
    unlink(copy.c_str());
    return module;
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
