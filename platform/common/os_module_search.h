// platform/common/os_module_search.h - where a library asked for by name is looked
// for, the same on every build: a name with a folder as given, else the
// working (game) folder, then the folder of the executable. Each build's
// os_module.cpp says what a folder is and whether a file is there. Any thread.
#pragma once

#include <string>

namespace zyn::plat {

// Supplied by the build's os_module.cpp.
extern const char kFolderSeparator;          // '/' or '\\'
bool NameHasFolder(const std::string& file);
bool FileIsThere(const std::string& path);

// "FILE not found: tried 'PATH', 'PATH'", naming every path ModuleSearchPath gives.
std::string ModuleNotFoundText(const char* name);

}  // namespace zyn::plat
