// platform/web/os_thread.cpp - one thread: the page is built without
// threads (they need a cross-origin-isolated page), and constructing a
// std::thread there aborts the page. So no worker ever starts; the mixer
// runs without its feeding thread and the host runs its pass.
#include "platform/common/os_tick.h"
#include "platform/os.h"

namespace zyn::plat {

Thread* StartThread(ThreadFn, void*) { return nullptr; }

void JoinThread(Thread*) {}

bool ThreadsAvailable() { return false; }

// Nothing to exclude on one thread.
struct RecursiveLock::Impl {};

RecursiveLock::RecursiveLock() : impl_(std::make_unique<Impl>()) {}
RecursiveLock::~RecursiveLock() = default;
void RecursiveLock::Lock() {}
void RecursiveLock::Unlock() {}

}  // namespace zyn::plat
