// platform/common/backend_options.h - the backends each build has, as the
// option parsing shared by every build and the backend choice see them.
// Main thread.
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
