// platform/backend/backend.cpp - the choice of backend, and the frame bookkeeping
// every backend shares: the frame count, the virtual clock's step and the
// frame limit. The options themselves: backend_options.cpp. Main thread.
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "platform/common/backend_options.h"
#include "platform/driver.h"
#include "platform/headless/headless_options.h"
#include "platform/soft/message_queue.h"
#include "platform/soft/native_events.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "platform/soft/display_system.h"
#include "platform/window.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateHeadlessDriver();
std::unique_ptr<Driver> CreateSdlDriver();  // null when built without SDL

namespace {

struct BackendRun {
    BackendOptions options;
    std::unique_ptr<Driver> driver;
    int framesDone = 0;
    bool closing = false;   // the frame limit has asked the window to close
};

BackendRun run;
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

int RunBackendElsewhere(const BackendOptions&) { return -1; }

bool StartBackend(const BackendOptions& options) {
    StopBackend();
    runFailed = false;
    run.options = options;
    if (run.options.Extra("replay") && run.options.name == "sdl") {
        fputs("platform: a replay runs on the headless backend, not on sdl\n", stderr);
        return false;
    }
    // A replay runs without a screen wherever it is started.
    if (run.options.Extra("replay")) run.options.name = "headless";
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
    if (run.options.virtualFrameMs > 0 || Replaying()) StartVirtualClock(0);
    if (run.options.name == "headless" && run.options.frames <= 0 && run.driver->LastPass() <= 0) {
        fputs("platform: headless run without a frame limit: it runs until the game quits; "
              "bound it with --frames N, or stop it with Ctrl+C\n",
              stderr);
    }
    return true;
}

void StopBackend() {
    if (run.driver) {
        StopRecording();
        runFailed = runFailed || run.driver->RunFailed() || RecordingFailed();
        ResetWindowSystem();
        run.driver->Stop();
        SetActiveDriver(nullptr);
        run.driver.reset();
    }
    ResetMessageQueue();
    ResetNativeInput();
    StopVirtualClock();
    ResetPasses();
    run.framesDone = 0;
    run.closing = false;
}

int RunExitCode(int hostExitCode) {
    const bool failed = runFailed || (run.driver && run.driver->RunFailed()) || RecordingFailed();
    return hostExitCode == 0 && failed ? kBackendFailedExitCode : hostExitCode;
}

void SetVsync(bool on) {
    run.options.vsync = on;
    if (run.driver) run.driver->SetVsync(on);
}

bool RunIsInteractive() {
    return run.driver && run.options.name != "headless" && run.options.frames <= 0 && StdinIsTerminal();
}

void RecordBackendFacts() {
    const ScreenState& screen = GetWindowSystem().screen;
    RecordFact("backend", run.options.name);
    RecordFact("desktop", std::to_string(screen.desktopWidth) + "x" + std::to_string(screen.desktopHeight) + "x" +
                              std::to_string(screen.desktop555 ? 15 : screen.desktopDepth));
    RecordFact("modes", ModesWord(ConfiguredDisplayModes()));
}

void FrameDone() {
    ++run.framesDone;
    // A replay's clock follows the recorded times instead (ReadPassTick).
    if (run.options.virtualFrameMs > 0 && !Replaying()) {
        AdvanceVirtualClock(static_cast<uint32_t>(run.options.virtualFrameMs));
    }
    if (run.driver) run.driver->FrameDone();
    int limit = run.options.frames;
    const int last = run.driver ? run.driver->LastPass() : 0;
    const bool atLast = last > 0 && (limit <= 0 || last < limit);
    if (atLast) limit = last;
    if (limit > 0 && run.framesDone >= limit && !run.closing) {
        // The limit ends the run as a user would: the window is asked to close.
        run.closing = true;
        if (atLast && !run.driver->LastPassLine().empty()) {
            fprintf(stderr, "platform: %s\n", run.driver->LastPassLine().c_str());
        }
        if (Window window = MainWindow()) {
            RecordCloseRequest();  // a replay of this run closes it in the same pass
            PostMessage(window, WM_CLOSE, 0, 0);
        } else {
            PostQuitMessage(0);
        }
    }
    PassDone();
}

}  // namespace zyn::plat
