// platform/win32/backend.cpp - the one backend of the Windows build: the
// system does the windows, the display and the sound; what is left here is
// the run's bookkeeping (frames done, the virtual clock's step, the frame
// limit and Ctrl+C closing the window as a user would). Main thread.
#include "platform/backend.h"

#include <cstdio>

#include "platform/common/backend_options.h"
#include "platform/os.h"
#include "platform/window.h"
#include "platform/win32/win32_names.h"
#include "platform/win32/win32_window.h"


namespace zyn::plat {

namespace {

struct BackendRun {
    BackendOptions options;
    bool started = false;
    int framesDone = 0;
    bool closing = false;   // the window has been asked to close
};
BackendRun run;

void CloseMainWindow() {
    run.closing = true;
    if (Window window = NewestHostWindow()) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else {
        PostQuitMessage(0);
    }
}

}  // namespace

// The headless backend's options are refused while they are parsed
// (backend_options.cpp); none reaches here.
std::vector<std::string> CheckCommandLineOptions(const BackendOptions&) { return {}; }

bool StartBackend(const BackendOptions& options) {
    StopBackend();
    run.options = options;
    run.options.name = "win32";
    run.started = true;
    CatchStopSignals();
    if (run.options.virtualFrameMs > 0) StartVirtualClock(0);
    return true;
}

void StopBackend() {
    if (run.started) ReleaseStopSignals();
    ForgetHostWindows();
    StopVirtualClock();
    run = BackendRun{};
}

int RunExitCode(int hostExitCode) { return hostExitCode; }

// Copies into the primary surface wait for the vertical blank (display.cpp).
void SetVsync(bool on) { run.options.vsync = on; }

bool VsyncWanted() { return run.options.vsync; }

const BackendOptions& RunOptions() { return run.options; }

bool RunIsInteractive() { return run.options.frames <= 0 && StdinIsConsole(); }

void FrameDone() {
    ++run.framesDone;
    if (run.options.virtualFrameMs > 0) AdvanceVirtualClock(static_cast<uint32_t>(run.options.virtualFrameMs));
    if (run.closing) return;
    if (TakeStopSignal() || (run.options.frames > 0 && run.framesDone >= run.options.frames)) CloseMainWindow();
}

}  // namespace zyn::plat
