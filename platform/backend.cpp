// platform/backend.cpp - option parsing, the choice of backend, and the
// frame bookkeeping every backend shares: the frame count, the virtual
// clock's step and the frame limit. Main thread.
#include "platform/backend.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/driver.h"
#include "platform/message_queue.h"
#include "platform/native_events.h"
#include "platform/os.h"
#include "platform/window.h"
#include "platform/window_system.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateHeadlessDriver();
std::unique_ptr<Driver> CreateSdlDriver();  // null when built without SDL

namespace {

// Options taken from the command line; those past the first three go to extra.
constexpr const char* kKnownOptions[] = {
    "platform", "frames", "virtual-clock",
    "desktop", "modes", "fail", "lose", "pitch-pad", "capture", "capture-dir", "script", "input",
};

struct BackendRun {
    BackendOptions options;
    std::unique_ptr<Driver> driver;
    int framesDone = 0;
    bool closing = false;   // the frame limit has asked the window to close
};

BackendRun run;
// Kept past StopBackend: the exit code is decided after the backend stops.
bool runFailed = false;

std::string EnvName(const char* option) {
    std::string name = "ZYNOR_";
    for (const char* c = option; *c; ++c) name += *c == '-' ? '_' : static_cast<char>(toupper(*c));
    return name;
}

bool ParseCount(const char* option, const std::string& text, int* out) {
    char* end = nullptr;
    const long v = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000L) {
        fprintf(stderr, "platform: bad value for --%s: '%s' (ignored)\n", option, text.c_str());
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

void Apply(BackendOptions* out, const std::string& key, const std::string& value) {
    if (key == "platform") {
        if (value == "headless" || value == "sdl") {
            out->name = value;
        } else {
            fprintf(stderr, "platform: unknown backend '%s' (choose headless or sdl)\n", value.c_str());
        }
    } else if (key == "frames") {
        ParseCount("frames", value, &out->frames);
    } else if (key == "virtual-clock") {
        ParseCount("virtual-clock", value, &out->virtualFrameMs);
    } else {
        out->extra.emplace_back(key, value);
    }
}

bool HasDisplay() {
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

}  // namespace

const char* BackendOptions::Extra(const char* key) const {
    for (auto it = extra.rbegin(); it != extra.rend(); ++it) {
        if (it->first == key) return it->second.c_str();
    }
    return nullptr;
}

std::vector<std::string> ParseBackendOptions(int argc, char** argv, BackendOptions* out) {
    BackendOptions parsed;
    for (const char* option : kKnownOptions) {
        if (const char* value = getenv(EnvName(option).c_str())) Apply(&parsed, option, value);
    }
    std::vector<std::string> rest;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        bool taken = false;
        if (i > 0 && strncmp(arg, "--", 2) == 0) {
            for (const char* option : kKnownOptions) {
                const size_t n = strlen(option);
                if (strncmp(arg + 2, option, n) != 0) continue;
                if (arg[2 + n] == '=') {
                    Apply(&parsed, option, arg + 3 + n);
                    taken = true;
                } else if (arg[2 + n] == '\0') {
                    if (i + 1 < argc) {
                        Apply(&parsed, option, argv[++i]);
                    } else {
                        fprintf(stderr, "platform: --%s needs a value (ignored)\n", option);
                    }
                    taken = true;
                }
                if (taken) break;
            }
        }
        if (!taken) rest.emplace_back(arg);
    }
    if (out) *out = parsed;
    return rest;
}

bool StartBackend(const BackendOptions& options) {
    StopBackend();
    runFailed = false;
    run.options = options;
    const bool chosen = !run.options.name.empty();
    if (!chosen) run.options.name = HasDisplay() ? "sdl" : "headless";
    run.driver = run.options.name == "sdl" ? CreateSdlDriver() : CreateHeadlessDriver();
    if (!run.driver && !chosen) {
        run.options.name = "headless";
        run.driver = CreateHeadlessDriver();
    }
    if (!run.driver) {
        fprintf(stderr, "platform: the %s backend is not built in\n", run.options.name.c_str());
        return false;
    }
    SetActiveDriver(run.driver.get());
    if (!run.driver->Start(run.options)) {
        fprintf(stderr, "platform: the %s backend did not start\n", run.options.name.c_str());
        SetActiveDriver(nullptr);
        run.driver.reset();
        return false;
    }
    if (run.options.virtualFrameMs > 0) StartVirtualClock(0);
    return true;
}

void StopBackend() {
    if (run.driver) {
        runFailed = runFailed || run.driver->RunFailed();
        ResetWindowSystem();
        run.driver->Stop();
        SetActiveDriver(nullptr);
        run.driver.reset();
    }
    ResetMessageQueue();
    ResetNativeInput();
    StopVirtualClock();
    run.framesDone = 0;
    run.closing = false;
}

const BackendOptions& CurrentBackend() { return run.options; }

int RunExitCode(int hostExitCode) {
    const bool failed = runFailed || (run.driver && run.driver->RunFailed());
    return hostExitCode == 0 && failed ? kBackendFailedExitCode : hostExitCode;
}

int FramesDone() { return run.framesDone; }

void FrameDone() {
    ++run.framesDone;
    if (run.options.virtualFrameMs > 0) AdvanceVirtualClock(static_cast<uint32_t>(run.options.virtualFrameMs));
    if (run.driver) run.driver->FrameDone();
    if (run.options.frames <= 0 || run.framesDone < run.options.frames || run.closing) return;
    // The limit ends the run as a user would: the window is asked to close.
    run.closing = true;
    if (Window window = MainWindow()) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        PostQuitMessage(0);
    }
}

}  // namespace zyn::plat
