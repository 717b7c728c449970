// platform/common/os_module_search.cpp - the search for a library file by name,
// shared by the Linux and Windows builds (os_module_search.h). Any thread.
#include "platform/common/os_module_search.h"

#include <cstring>

#include "platform/os.h"

namespace zyn::plat {

std::string ModuleSearchPath(const char* name, int index) {
    const std::string file = ModuleFileName(name);
    if (file.empty()) return "";
    if (NameHasFolder(file)) return index == 0 ? file : "";
    if (index == 0) return std::string(".") + kFolderSeparator + file;
    if (index == 1) {
        const std::string folder = ExecutableFolder();
        return folder.empty() ? "" : folder + kFolderSeparator + file;
    }
    return "";
}

std::string FindModuleFile(const char* name) {
    for (int i = 0;; ++i) {
        const std::string path = ModuleSearchPath(name, i);
        if (path.empty() || FileIsThere(path)) return path;
    }
}

namespace {

// The same library built for the other system: "prog.dll" on Linux, "prog.so"
// on Windows, with the system's name; empty names when the name has no such ending.
struct ForeignFile {
    std::string name;
    const char* system = nullptr;
};

ForeignFile ForeignModuleFile(const char* name) {
    const std::string own = ModuleFileName(name);
    const auto endsWith = [](const std::string& text, const char* end) {
        const size_t n = std::strlen(end);
        return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
    };
    if (endsWith(own, ".so")) return {own.substr(0, own.size() - 3) + ".dll", "Windows"};
    if (endsWith(own, ".dll")) return {own.substr(0, own.size() - 4) + ".so", "Linux"};
    return {};
}

}  // namespace

std::string ModuleNotFoundText(const char* name) {
    std::string tried;
    for (int i = 0; !ModuleSearchPath(name, i).empty(); ++i) {
        tried += (i ? ", '" : "'") + ModuleSearchPath(name, i) + "'";
    }
    std::string text = ModuleFileName(name) + " not found: tried " + (tried.empty() ? "nothing" : tried);
    // A game built for the other system is the usual reason.
    const ForeignFile foreign = ForeignModuleFile(name);
    const std::string own = ModuleFileName(name);
    for (int i = 0; !foreign.name.empty(); ++i) {
        std::string path = ModuleSearchPath(name, i);
        if (path.empty()) break;
        path.replace(path.size() - own.size(), own.size(), foreign.name);
        if (!FileIsThere(path)) continue;
        text += "; '" + path + "' is there, a library built for " + foreign.system + ": this build loads " + own;
        break;
    }
    return text;
}

}  // namespace zyn::plat
