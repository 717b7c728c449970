// platform/soft/backend_run.cpp - the run's bookkeeping the in-memory
// backends share (backend_run.h), and what the host asks of the run: its
// options and the picture a presentation showed. Main thread.
#include "platform/soft/backend_run.h"

#include "platform/os.h"
#include "platform/shown_picture.h"
#include "platform/soft/message_queue.h"
#include "platform/soft/native_events.h"
#include "platform/soft/native_pads.h"
#include "platform/soft/window_system.h"
#include "platform/window.h"

namespace zyn::plat {

BackendRun& GetBackendRun() {
    static BackendRun run;
    return run;
}

void StopBackendRun() {
    BackendRun& run = GetBackendRun();
    if (run.driver) {
        ResetWindowSystem();
        run.driver->Stop();
        SetActiveDriver(nullptr);
        run.driver.reset();
    }
    ResetMessageQueue();
    ResetNativeInput();
    ResetNativePads();
    StopVirtualClock();
    run.framesDone = 0;
    run.closing = false;
}

const BackendOptions& RunOptions() { return GetBackendRun().options; }

void KeepNextShownPicture() {
    if (Driver* driver = GetBackendRun().driver.get()) driver->KeepNextShown();
}

bool ReadShownPicture(ShownPicture* out) {
    Driver* driver = GetBackendRun().driver.get();
    return driver && driver->ReadShown(out);
}

void EndBackendFrame() {
    BackendRun& run = GetBackendRun();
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
