// platform/soft/backend_run.h - the run of a backend on the in-memory
// systems (headless, SDL, the web): its driver, the frames done, the
// virtual clock's step and the frame limit, kept the same way whichever
// build chooses the backend (backend/ on Linux, web/). Main thread.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/driver.h"

namespace zyn::plat {

struct BackendRun {
    BackendOptions options;
    std::unique_ptr<Driver> driver;
    int framesDone = 0;
    bool closing = false;   // the frame limit has asked the window to close
};

BackendRun& GetBackendRun();
// The driver stops once the window system has let go of its windows; the
// queue, the input held and the virtual clock are forgotten. The options stay.
void StopBackendRun();
// The end of a frame: the count, the virtual clock's step, the driver's own
// end of frame and, at the frame limit, the window asked to close.
void EndBackendFrame();

}  // namespace zyn::plat
