// platform/web/backend.cpp - the one backend of the web build; the run's
// bookkeeping (frames done, the virtual clock's step, the frame limit) is
// soft/backend_run.cpp's, as on Linux. Its options come from the page's
// address as the command line (page/zynor-page.js). Main thread.
#include "platform/backend.h"

#include <cstdio>
#include <memory>

#include "platform/driver.h"
#include "platform/os.h"
#include "platform/soft/backend_run.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {

std::unique_ptr<Driver> CreateWebDriver();

namespace {

BackendRun& run = GetBackendRun();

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

void StopBackend() { StopBackendRun(); }

int RunExitCode(int hostExitCode) { return hostExitCode; }

// The browser paints at its own refresh: every frame waits for it.
void SetVsync(bool on) { run.options.vsync = on; }

// Nobody is at a terminal to press a key.
bool RunIsInteractive() { return false; }

void FrameDone() { EndBackendFrame(); }

}  // namespace zyn::plat
