// platform/web/backend.cpp - the one backend of the web build, and the run's
// bookkeeping: frames done, the virtual clock's step, the frame limit. Its
// options come from the page's address as ZYNOR_* variables (page/zynor-page.js).
// Main thread.
#include "platform/backend.h"

#include <cstdio>
#include <memory>

#include "platform/driver.h"
#include "platform/os.h"
#include "platform/soft/message_queue.h"
#include "platform/soft/native_events.h"
#include "platform/soft/window_system.h"
#include "platform/window.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateWebDriver();

namespace {

struct BackendRun {
    BackendOptions options;
    std::unique_ptr<Driver> driver;
    int framesDone = 0;
    bool closing = false;   // the frame limit has asked the window to close
};
BackendRun run;

}  // namespace

std::vector<std::string> CheckCommandLineOptions(const BackendOptions& options) {
    std::vector<std::string> problems;
    for (const BackendOption& o : options.extra) {
        if (o.commandLine) problems.push_back("--" + o.key + " is an option of the in-memory backend, not of the web");
    }
    return problems;
}

bool StartBackend(const BackendOptions& options) {
    StopBackend();
    run.options = options;
    run.options.name = "web";
    run.driver = CreateWebDriver();
    SetActiveDriver(run.driver.get());
    if (!run.driver->Start(run.options)) {
        fprintf(stderr, "platform: the web backend did not start: %s\n", run.driver->StartError().c_str());
        SetActiveDriver(nullptr);
        run.driver.reset();
        return false;
    }
    if (run.options.virtualFrameMs > 0) StartVirtualClock(0);
    return true;
}

void StopBackend() {
    if (run.driver) {
        ResetWindowSystem();
        run.driver->Stop();
        SetActiveDriver(nullptr);
    }
    ResetMessageQueue();
    ResetNativeInput();
    StopVirtualClock();
    run = BackendRun{};
}

int RunExitCode(int hostExitCode) { return hostExitCode; }

// The browser paints at its own refresh: every frame waits for it.
void SetVsync(bool on) { run.options.vsync = on; }

// Nobody is at a terminal to press a key.
bool RunIsInteractive() { return false; }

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
