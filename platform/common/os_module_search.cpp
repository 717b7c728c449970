// platform/common/os_module_search.cpp - the search for a library file by name,
// shared by the Linux and Windows builds (os_module_search.h). Any thread.
#include "platform/common/os_module_search.h"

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

std::string ModuleNotFoundText(const char* name) {
    std::string tried;
    for (int i = 0; !ModuleSearchPath(name, i).empty(); ++i) {
        tried += (i ? ", '" : "'") + ModuleSearchPath(name, i) + "'";
    }
    return ModuleFileName(name) + " not found: tried " + (tried.empty() ? "nothing" : tried);
}

}  // namespace zyn::plat
