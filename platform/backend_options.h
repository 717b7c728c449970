// platform/backend_options.h - what the option parsing shared by every
// build asks of the build's own backends. Main thread.
#pragma once

#include <string>

namespace zyn::plat {

// The backends of this build, as --platform takes them ("headless|sdl").
extern const char* const kBackendNames;
// What --platform does here, for the help text.
extern const char* const kBackendHelp;
// Whether this build has the in-memory backend and its options.
extern const bool kHasHeadlessBackend;
bool IsBackendName(const std::string& name);

}  // namespace zyn::plat
