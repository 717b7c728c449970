// cache/fault_lines.h - the second line after a failed load, naming what is
// at fault: the usual line ("failed: bad or unfound file"), which games and
// tools read as it stands, stays as it is and this one follows it. Main
// thread only.
#pragma once

#include <string>

namespace zyn {

// "'PATH': " and why an image file gave no picture: the file's own fault
// (missing, with a near name; a folder; unreadable) or, when it opens, that
// the image plug-in could not decode it (or that there is no plug-in).
std::string ImageFileFault(const char* path, bool pluginLoaded = true);
// "'PATH': " and why it cannot be opened; "" when it opens.
std::string OpenFault(const char* path);
// Logs "   FAULT\n"; nothing for an empty fault.
void LogFault(const std::string& fault);

}  // namespace zyn
