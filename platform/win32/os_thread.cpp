// platform/win32/os_thread.cpp - the worker thread and the recursive lock:
// a system thread and a critical section (which is recursive by nature).

#include <new>

#include "platform/os.h"
#include "platform/common/os_tick.h"
#include "platform/window.h"
#include "platform/win32/win32_names.h"

namespace zyn::plat {

struct Thread {
    HANDLE handle = nullptr;
    ThreadFn fn = nullptr;
    void* arg = nullptr;
};

namespace {

DWORD WINAPI ThreadEntry(LPVOID param) {
    Thread* thread = static_cast<Thread*>(param);
    thread->fn(thread->arg);
    return 0;
}

}  // namespace

Thread* StartThread(ThreadFn fn, void* arg) {
    if (!fn) return nullptr;
    auto* t = new (std::nothrow) Thread;
    if (!t) return nullptr;
    t->fn = fn;
    t->arg = arg;
    t->handle = CreateThread(nullptr, 0, &ThreadEntry, t, 0, nullptr);
    if (!t->handle) {
        delete t;
        return nullptr;
    }
    return t;
}

bool ThreadsAvailable() { return true; }

void JoinThread(Thread* thread) {
    if (!thread) return;
    StepUntilThreadEnds(thread);
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

struct RecursiveLock::Impl {
    CRITICAL_SECTION section;
};

RecursiveLock::RecursiveLock() : impl_(std::make_unique<Impl>()) { InitializeCriticalSection(&impl_->section); }
RecursiveLock::~RecursiveLock() { DeleteCriticalSection(&impl_->section); }
void RecursiveLock::Lock() { EnterCriticalSection(&impl_->section); }
void RecursiveLock::Unlock() { LeaveCriticalSection(&impl_->section); }

}  // namespace zyn::plat
