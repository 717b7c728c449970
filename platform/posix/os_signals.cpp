// platform/posix/os_signals.cpp - Ctrl+C and SIGTERM as a request to end the run,
// so that a run without a window to close still shuts down in order. The
// handler only sets flags; the main thread takes the request.
#include "platform/os.h"

#include <signal.h>

#include <atomic>

namespace zyn::plat {
namespace {

volatile sig_atomic_t stopAsked = 0;
// Not taken back by TakeStopSignal: the run stays asked to end.
std::atomic<bool> stopCame{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct Caught {
    bool active = false;
    struct sigaction savedInt {};
    struct sigaction savedTerm {};
};
Caught caught;

void OnStopSignal(int) {
    stopAsked = 1;
    stopCame.store(true, std::memory_order_relaxed);
}

void Catch(int signal, struct sigaction* saved) {
    sigaction(signal, nullptr, saved);
    if (saved->sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal asks; the handler then falls back to the default, so
    // a second one ends a run that does not stop.
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
    if (caught.active) return;
    stopAsked = 0;
    stopCame = false;
    Catch(SIGINT, &caught.savedInt);
    Catch(SIGTERM, &caught.savedTerm);
    caught.active = true;
}

void ReleaseStopSignals() {
    if (!caught.active) return;
    sigaction(SIGINT, &caught.savedInt, nullptr);
    sigaction(SIGTERM, &caught.savedTerm, nullptr);
    caught.active = false;
    stopAsked = 0;
    stopCame = false;
}

bool TakeStopSignal() {
    if (!stopAsked) return false;
    stopAsked = 0;
    return true;
}

bool StopSignalCame() { return stopCame.load(std::memory_order_relaxed); }

}  // namespace zyn::plat
