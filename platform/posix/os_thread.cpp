// platform/posix/os_thread.cpp - the worker thread and the recursive lock.
#include "platform/os.h"
#include "platform/common/os_tick.h"

#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace zyn::plat {

struct Thread {
    std::thread thread;
};

Thread* StartThread(ThreadFn fn, void* arg) {
    if (!fn) return nullptr;
    auto* t = new (std::nothrow) Thread;
    if (!t) return nullptr;
    try {
        t->thread = std::thread(fn, arg);
    } catch (const std::system_error&) {
        delete t;
        return nullptr;
    }
    return t;
}

bool ThreadsAvailable() { return true; }

void JoinThread(Thread* thread) {
    if (!thread) return;
    StepUntilThreadEnds(thread);
    if (thread->thread.joinable()) thread->thread.join();
    delete thread;
}

struct RecursiveLock::Impl {
    std::recursive_mutex mutex;
};

RecursiveLock::RecursiveLock() : impl_(std::make_unique<Impl>()) {}
RecursiveLock::~RecursiveLock() = default;
void RecursiveLock::Lock() { impl_->mutex.lock(); }
void RecursiveLock::Unlock() { impl_->mutex.unlock(); }

}  // namespace zyn::plat
