// platform/resource_file.h - opening the game's resource files. Any thread.
#pragma once

#include <cstdio>
#include <string>

namespace zyn::plat {

// Opens a regular file for binary reading; null for a missing file and for
// anything that is not a regular file (a pipe, a device, a folder), which
// could block the host or never end. The check is made on the opened file,
// so a name swapped between a check and the open changes nothing.
FILE* OpenResourceFile(const char* path);

}  // namespace zyn::plat

namespace zyn::plat {

// Why `path` cannot be opened as a resource, in words for a log line: "no
// such file in the game folder '...'" (with the name of a file there that
// is one slip away, when there is one), "a folder, not a file", "not a
// regular file", or the system's reason. "" when it opens: then what failed
// was its contents.
std::string ResourceFileFault(const char* path);

}  // namespace zyn::plat
