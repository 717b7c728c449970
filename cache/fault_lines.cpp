// cache/fault_lines.cpp - the words of the fault lines (fault_lines.h).
#include "cache/fault_lines.h"

#include "base/log.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

// A null path is quoted as '' because building a std::string from null is undefined.
std::string Quoted(const char* path) { return std::string("'") + (path ? path : "") + "'"; }

}  // namespace

std::string OpenFault(const char* path) {
    const std::string fault = plat::ResourceFileFault(path);
    return fault.empty() ? "" : Quoted(path) + ": " + fault;
}

// The file's own fault is asked for first, so a missing file is not blamed on the decoder. Unlike
// OpenFault, the result is never empty: a file that opens still gets one of the last two lines.
std::string ImageFileFault(const char* path, bool pluginLoaded) {
    const std::string fault = plat::ResourceFileFault(path);
    if (!fault.empty()) return Quoted(path) + ": " + fault;
    if (!pluginLoaded) return Quoted(path) + ": no image plug-in is loaded";
    return Quoted(path) + ": the image plug-in cannot decode it (the kit's plug-in reads PNG, JPEG, BMP and TGA)";
}

void LogFault(const std::string& fault) {
    if (!fault.empty()) Log("   %s\n", fault.c_str());
}

}  // namespace zyn
