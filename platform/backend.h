// platform/backend.h - choice of the backend ("headless", "sdl") and its
// run options, taken from the command line and the environment. Every
// option "--some-name VALUE" (or "--some-name=VALUE") has the environment
// form ZYNOR_SOME_NAME=VALUE; the command line wins. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zyn::plat {

struct BackendOptions {
    std::string name;          // "headless" or "sdl"; empty: sdl when a display exists
    int frames = 0;            // close the window after this many frames (0: never)
    int virtualFrameMs = 0;    // 0 = real clock, else a virtual clock of this step per frame
    // Backend-specific "--key value" pairs, in order (key without the dashes).
    std::vector<std::pair<std::string, std::string>> extra;

    // The last value given for a backend-specific key, or null.
    const char* Extra(const char* key) const;
};

// Options known here:
//   --platform headless|sdl    --frames N    --virtual-clock MS
// and the headless backend's (see platform/README.md):
//   --desktop WxHxBPP  --modes LIST  --fail CALL=CODE,...  --lose LIST
//   --pitch-pad BYTES  --capture FRAMES  --capture-dir DIR  --script FILE
//   --input SCRIPT
// Removes the options it knows from argv and reads their environment forms.
// Returns the remaining arguments, argv[0] first. A bad value is reported
// on standard error and ignored.
std::vector<std::string> ParseBackendOptions(int argc, char** argv, BackendOptions* out);
// Resolves an empty name (sdl when DISPLAY or WAYLAND_DISPLAY is set, else
// headless) and starts that backend; false (with a line on standard error)
// when it cannot start.
bool StartBackend(const BackendOptions& options);
void StopBackend();
const BackendOptions& CurrentBackend();
// Frames finished since StartBackend (counted by FrameDone).
int FramesDone();
// The process's exit code for the host's: kBackendFailedExitCode instead of
// 0 when the backend could not do what the run asked (a capture not written).
constexpr int kBackendFailedExitCode = 3;
int RunExitCode(int hostExitCode);

}  // namespace zyn::plat
