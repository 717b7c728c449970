// platform/backend.h - choice of the backend ("headless", "sdl") and its
// run options, taken from the command line and the environment.
#pragma once

#include <string>
#include <vector>

namespace zyn::plat {

struct BackendOptions {
    std::string name;          // "headless" or "sdl"; empty: sdl when a display exists
    int frames = 0;            // headless: close the window after this many frames (0: never)
    int virtualFrameMs = 0;    // headless: 0 = real clock, else a virtual clock of this step
    std::vector<std::string> extra;  // backend-specific "--key value" pairs, in order
};

// Removes the options it knows from argv (--platform NAME, --frames N, ...)
// and reads ZYNOR_PLATFORM, ZYNOR_FRAMES. Returns the remaining arguments.
std::vector<std::string> ParseBackendOptions(int argc, char** argv, BackendOptions* out);
bool StartBackend(const BackendOptions& options);
void StopBackend();
const BackendOptions& CurrentBackend();

}  // namespace zyn::plat
