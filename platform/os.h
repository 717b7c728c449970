// platform/os.h - clock, sleep, timer period, shared libraries, threads, a
// recursive lock, the message box, the console key wait, processor
// features and the ZYNOR_* settings. The only place besides the backends
// that talks to the OS.
// Thread-safe unless noted; the virtual clock belongs to the thread that starts it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zyn::plat {

// Millisecond tick; unsigned 32-bit, wraps. The headless backend may run it
// on a virtual clock (see backend.h). Differences of two ticks are taken
// modulo 2^32: TickMs() - earlier is correct across the wrap.
uint32_t TickMs();
// The same tick, read without the owning thread's spin step: what a
// bookkeeper reads without moving a virtual clock on.
uint32_t PeekTickMs();
void BeginTimerPeriod(uint32_t ms);
void EndTimerPeriod(uint32_t ms);
void SleepMs(uint32_t ms);

// Virtual clock, for deterministic runs. While it runs, TickMs returns the
// virtual time; it moves only by AdvanceVirtualClock and by SleepMs on the
// owning thread (which then returns at once). A tick read on the owning
// thread that would repeat the previous read moves the clock 1 ms on, so a
// loop that spins for the next millisecond never stalls. Other threads read
// the same time and really sleep, except the clocked workers below.
void StartVirtualClock(uint32_t startMs);
void StopVirtualClock();
bool VirtualClockRunning();
void AdvanceVirtualClock(uint32_t ms);

// Shared libraries, asked for by their Windows names ("prog.dll"); mapped to
// the platform's file name and searched in the working (game) folder, then in
// the folder of the executable. A name with a folder in it is used as given.
using Module = void*;
std::string ModuleFileName(const char* name);  // "prog.dll" -> "prog.so"
// The paths LoadModule tries for a name, in order.
std::string ModuleSearchPath(const char* name, int index);  // "" past the last
Module LoadModule(const char* name);
// Why the last LoadModule on this thread failed, naming the file looked for.
const char* ModuleError();
void* ModuleSymbol(Module module, const char* symbol);
void FreeModule(Module module);
std::string ExecutableFolder();
// The file LoadModule would load for `name`; "" when there is none.
std::string FindModuleFile(const char* name);
// Loads a private copy of the library file at `path`, so that the copy is
// loaded afresh even while a library of the same file or name is loaded
// (the loader would hand that one back). The copy leaves no file behind.
// Null on failure, with ModuleError saying why.
Module LoadModuleCopy(const std::string& path);

// A file's identity, size and last change: a rewritten or replaced file gets
// a different stamp. Links are followed. exists is false when it cannot be read.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t sizeBytes = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampFile(const std::string& path);

// One worker thread at a time is all the host needs; joinable.
using ThreadFn = void (*)(void* arg);
struct Thread;
Thread* StartThread(ThreadFn fn, void* arg);  // null when no thread could start
// False where no worker thread can run (a page built without threads):
// StartThread always gives null there, and callers do a worker's job on
// the main thread.
bool ThreadsAvailable();
void JoinThread(Thread* thread);  // waits and frees; null is ignored

// A worker that paces itself with SleepMs. Without a virtual clock it is a
// plain thread. Started while a virtual clock runs, it runs in step with
// the clock, so that what it does happens at exact virtual times:
// - its SleepMs(ms) waits until the virtual tick reaches now + ms (ms at
//   least 1);
// - whoever moves the clock on first lets every clocked worker whose
//   wake-up time is reached run, in the order of those times (the clock
//   standing at each), until it sleeps again or ends; a worker still
//   running its start is waited for the same way;
// - started on the clock's thread, StartClockedThread returns once the
//   worker first sleeps or ends; JoinThread there moves the clock on from
//   wake-up to wake-up until the worker ends.
// So the clock's thread and its workers take turns. A clocked worker must
// therefore wait for the clock's thread only by sleeping. Stopping (or
// starting again) the clock wakes its sleepers at once and makes them plain
// threads.
Thread* StartClockedThread(ThreadFn fn, void* arg);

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

// The message box of the selected backend (headless: standard error). One
// OK button; returns when the user has dismissed it.
void ShowMessageBox(const char* text, const char* caption);
// Backends install their own box; null restores standard error.
using MessageBoxHandler = void (*)(const char* text, const char* caption);
void SetMessageBoxHandler(MessageBoxHandler handler);

// Waits for one key press on the console without echo; returns at once when
// standard input is not a terminal.
void WaitForConsoleKey();

// A run whose console was made for it alone and closes with it: started by a
// double click, not from a command prompt (Windows). Its log is never seen,
// so a start-up failure is also shown in a message box. False on Linux.
bool ConsoleClosesWithRun();

// Ctrl+C (SIGINT) and SIGTERM become a request to end the run, taken on the
// main thread with TakeStopSignal; a second one ends the process at once.
// A signal the parent set to be ignored stays ignored.
void CatchStopSignals();
void ReleaseStopSignals();
bool TakeStopSignal();  // true once per signal that came
// True from the first stop signal on, taken or not, until the signals are
// released: work that would only delay the end can then be cut short. Any thread.
bool StopSignalCame();

// The one processor check: the renderer, presentation and the sound mix
// pick their vector paths from it (platform/vector_path.h).
struct CpuFeatures {
    int processorType = 586;  // 386 and 486 mean no MMX
    bool mmx = false;
    bool sse2 = false;
    bool ssse3 = false;
    bool avx2 = false;        // only when the OS saves the wide registers
    bool avx512 = false;      // AVX-512 F and BW, when the OS saves the 512-bit registers and masks
};
const CpuFeatures& GetCpuFeatures();

// The ZYNOR_* settings. The platform reads each backend option's
// environment form; a subsystem names its own variables (the vector paths,
// ZYNOR_NO_MMX) beside what they choose. Every one is listed in
// platform/README.md. Null when unset; read at each call.

// An option's environment form: ZYNOR_ + its name in capitals, '_' for '-'
// ("capture-dir" is ZYNOR_CAPTURE_DIR).
const char* GetOptionEnvSetting(const char* option);
// "ZYNOR_CAPTURE_DIR" for "capture-dir".
std::string OptionEnvName(const char* option);
// Any other ZYNOR_* variable, by its whole name.
const char* GetEnvSetting(const char* name);

}  // namespace zyn::plat
