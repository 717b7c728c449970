// platform/os.h - clock, sleep, timer period, shared libraries, threads, a
// recursive lock, the message box, the console key wait and processor
// features. The only place besides the backends that talks to the OS.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zyn::plat {

// Millisecond tick; unsigned 32-bit, wraps. The headless backend may run it
// on a virtual clock (see backend.h).
uint32_t TickMs();
void BeginTimerPeriod(uint32_t ms);
void EndTimerPeriod(uint32_t ms);
void SleepMs(uint32_t ms);

// Shared libraries, asked for by their Windows names ("prog.dll"); mapped to
// the platform's file name and searched in the working (game) folder, then in
// the folder of the executable.
using Module = void*;
std::string ModuleFileName(const char* name);  // "prog.dll" -> "prog.so"
Module LoadModule(const char* name);
void* ModuleSymbol(Module module, const char* symbol);
void FreeModule(Module module);
std::string ExecutableFolder();

// One worker thread at a time is all the host needs; joinable.
using ThreadFn = void (*)(void* arg);
struct Thread;
Thread* StartThread(ThreadFn fn, void* arg);
void JoinThread(Thread* thread);  // waits and frees

class RecursiveLock {
public:
    RecursiveLock();
    ~RecursiveLock();
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;
    void Lock();
    void Unlock();
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The message box of the selected backend (headless: standard error).
void ShowMessageBox(const char* text, const char* caption);

// Waits for one key press on the console without echo; returns at once when
// standard input is not a terminal.
void WaitForConsoleKey();

struct CpuFeatures {
    int processorType = 586;  // 386 and 486 mean no MMX
    bool mmx = false;
    bool sse2 = false;
    bool avx2 = false;
};
const CpuFeatures& GetCpuFeatures();

}  // namespace zyn::plat
