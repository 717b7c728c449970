// platform/soft/backend_run.cpp - the run's bookkeeping the in-memory
// backends share (backend_run.h), and what the host asks of the run: its
// options and the picture a presentation showed. Main thread.
#include "platform/soft/backend_run.h"

#include <cstdio>
#include <string>

#include "platform/os.h"
#include "platform/recording.h"
#include "platform/shown_picture.h"
#include "platform/soft/display_system.h"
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

int RunBackendElsewhere(const BackendOptions&) { return -1; }

void RecordBackendFacts() {
    const ScreenState& screen = GetWindowSystem().screen;
    RecordFact("backend", GetBackendRun().options.name);
    RecordFact("desktop", std::to_string(screen.desktopWidth) + "x" + std::to_string(screen.desktopHeight) + "x" +
                              std::to_string(screen.desktop555 ? 15 : screen.desktopDepth));
    // As --modes takes them.
    std::string modes;
    for (const DisplayMode& m : ConfiguredDisplayModes()) {
        if (!modes.empty()) modes += ",";
        modes += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" + std::to_string(m.bitsPerPixel) + "@" +
                 std::to_string(m.refreshHz);
    }
    RecordFact("modes", modes.empty() ? "none" : modes);
}

void StopBackendRun() {
    BackendRun& run = GetBackendRun();
    StopRecording();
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
    ResetPasses();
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
