// platform/resource_file.h - opening the game's resource files. Any thread.
#pragma once

#include <cstdio>

namespace zyn::plat {

// Opens a regular file for binary reading; null for a missing file and for
// anything that is not a regular file (a pipe, a device, a folder), which
// could block the host or never end. The check is made on the opened file,
// so a name swapped between a check and the open changes nothing.
FILE* OpenResourceFile(const char* path);

}  // namespace zyn::plat
