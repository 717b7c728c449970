// platform/backend.h - choice of the backend ("headless", "sdl") and its
// run options, taken from the command line and the environment. Every
// option "--some-name VALUE" (or "--some-name=VALUE") has the environment
// form ZYNOR_SOME_NAME=VALUE; the command line wins. Main thread.
#pragma once

#include <string>
#include <vector>

namespace zyn::plat {

// A backend-specific option: "--key value" (key without the dashes).
struct BackendOption {
    std::string key;
    std::string value;
    bool commandLine = false;  // given on the command line, not in the environment
};

// The largest virtual step per frame. Past a second a step is a stall to
// the main loop (which a run may want to show), but each step's sound is
// mixed before the next frame: hours per frame make a run nothing stops.
constexpr int kMaxVirtualFrameMs = 10000;

struct BackendOptions {
    std::string name;          // "headless" or "sdl"; empty: sdl when a display exists
    int frames = 0;            // close the window after this many frames (0: never)
    int virtualFrameMs = 0;    // 0 = real clock, else a virtual clock of this step per frame
    bool vsync = false;        // present in step with the display's refresh (sdl)
    int maxFps = -1;           // at most this many frames a second (0: no cap; -1: not given)
    bool noWait = false;       // end without waiting for a key
    int windowScale = -1;      // --scale: the window at this many times the game's size; 0: auto; -1: not given
    // Backend-specific options, in order: the environment's, then the command line's.
    std::vector<BackendOption> extra;

    // The last value given for a backend-specific key, or null.
    const char* Extra(const char* key) const;
};

// The largest --max-fps: a cap above it would be a sleep shorter than the tick.
constexpr int kMaxFramesPerSecond = 1000;

// Options known here:
//   --platform headless|sdl    --frames N    --virtual-clock MS    --vsync[=0|1]
//   --max-fps N    --no-wait[=0|1]
//   --scale N|auto
// and the headless backend's (see platform/README.md):
//   --desktop WxHxBPP  --modes LIST  --fail CALL=CODE,...  --lose LIST
//   --pitch-pad BYTES  --capture FRAMES  --capture-dir DIR  --sound-fail LIST
//   --audio-capture FILE  --script FILE
//   --input SCRIPT  --replay FILE  --force-replay
// and every backend's --record FILE (platform/recording.h).
// Removes the options it knows from argv and reads their environment forms.
// Returns the remaining arguments, argv[0] first. A bad value in the
// environment is reported on standard error and ignored; one on the command
// line goes to *errors (reported and ignored as well when errors is null).
std::vector<std::string> ParseBackendOptions(int argc, char** argv, BackendOptions* out,
                                             std::vector<std::string>* errors = nullptr);
// One line per option above: "  --name VALUE   what it does"; then, on a
// build without the headless backend, the options it lacks (a lacked option
// or its ZYNOR_ setting is refused in the same words).
std::string BackendOptionsHelp();
// The help's last paragraphs: the environment forms, where to read more, the
// exit codes, as they are on this build.
std::string BackendHelpNotes();
// What is wrong with the backend-specific options given on the command line,
// read as the backend will read them (relative paths from the working folder).
std::vector<std::string> CheckCommandLineOptions(const BackendOptions& options);
// A run another program of this build hosts (the Windows build's
// zynor-headless.exe, for --platform headless and --replay): it is run with
// this process's command line, in this folder, standard streams shared,
// and its exit code is returned; -1 when this process runs the game itself.
int RunBackendElsewhere(const BackendOptions& options);
// Resolves an empty name (sdl when a display answers, else headless) and
// starts that backend; false (with a line on standard error) when it cannot
// start. A headless run without a frame limit says once how it ends.
bool StartBackend(const BackendOptions& options);
void StopBackend();
// A recording's header facts of the backend: its name, the desktop, the
// display modes it lists.
void RecordBackendFacts();
// Presentation in step with the display's refresh; the SDL backend applies
// it to the windows it makes from then on. Call before the display starts.
void SetVsync(bool on);
// A run someone watches: a window on a display, no frame limit, started from
// a terminal. Only such a run waits for a key before it ends.
bool RunIsInteractive();
// The options the run was started with (the backend's name resolved).
const BackendOptions& RunOptions();
// The process's exit code for the host's: kBackendFailedExitCode instead of
// 0 when the backend could not do what the run asked (a capture not written).
constexpr int kBackendFailedExitCode = 3;
int RunExitCode(int hostExitCode);

}  // namespace zyn::plat
