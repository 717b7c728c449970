// platform/backend/backend.cpp - the choice of backend on Linux; the frame
// bookkeeping it shares with the web (the frame count, the virtual clock's
// step, the frame limit) is soft/backend_run.cpp. The options themselves:
// backend_options.cpp. Main thread.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/common/backend_options.h"
#include "platform/driver.h"
#include "platform/headless/headless_options.h"
#include "platform/soft/backend_run.h"
#include "platform/os.h"
#include "platform/window.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateHeadlessDriver();
std::unique_ptr<Driver> CreateSdlDriver();  // null when built without SDL

namespace {

BackendRun& run = GetBackendRun();
// Kept past StopBackend: the exit code is decided after the backend stops.
bool runFailed = false;

bool HasDisplay() {
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace

std::vector<std::string> CheckCommandLineOptions(const BackendOptions& options) {
    BackendOptions given = options;
    given.extra.clear();
    for (const BackendOption& o : options.extra) {
        if (o.commandLine) given.extra.push_back(o);
    }
    if (given.extra.empty()) return {};
    return HeadlessOptionProblems(given);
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
    bool started = run.driver->Start(run.options);
    if (!started && !chosen && run.options.name == "sdl") {
        // A display variable with nothing behind it: the run still goes on, visibly headless.
        fprintf(stderr, "platform: %s; running headless\n", run.driver->StartError().c_str());
        SetActiveDriver(nullptr);
        run.options.name = "headless";
        run.driver = CreateHeadlessDriver();
        SetActiveDriver(run.driver.get());
        started = run.driver->Start(run.options);
    }
    if (!started) {
        const std::string& why = run.driver->StartError();
        fprintf(stderr, "platform: the %s backend did not start%s%s\n", run.options.name.c_str(),
                why.empty() ? "" : ": ", why.c_str());
        SetActiveDriver(nullptr);
        run.driver.reset();
        return false;
    }
    if (run.options.virtualFrameMs > 0) StartVirtualClock(0);
    if (run.options.name == "headless" && run.options.frames <= 0) {
        fputs("platform: headless run without a frame limit: it runs until the game quits; "
              "bound it with --frames N, or stop it with Ctrl+C\n",
              stderr);
    }
    return true;
}

void StopBackend() {
    if (run.driver) runFailed = runFailed || run.driver->RunFailed();
    StopBackendRun();
}

int RunExitCode(int hostExitCode) {
    const bool failed = runFailed || (run.driver && run.driver->RunFailed());
    return hostExitCode == 0 && failed ? kBackendFailedExitCode : hostExitCode;
}

void SetVsync(bool on) {
    run.options.vsync = on;
    if (run.driver) run.driver->SetVsync(on);
}

bool RunIsInteractive() {
    return run.driver && run.options.name != "headless" && run.options.frames <= 0 && StdinIsTerminal();
}

void FrameDone() { EndBackendFrame(); }

}  // namespace zyn::plat
