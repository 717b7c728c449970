// audio/mixer_log.cpp - the mixer's log: one line per call, formatted into a
// buffer of the call's own (both threads log). Lines logged inside the
// mixer's work wait in the thread's own queue until that work is done, so a
// sink that calls back into the mixer finds it whole; and a sink that is
// replaced is no longer called by any thread once the replacement returns.
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "audio/mixer.h"

namespace zyn {

namespace {

// The calls of the sink in progress on every thread.
struct SinkState {
    std::mutex lock;  // with the sink's changes and the counts
    std::condition_variable callEnded;
    int32_t calls = 0;
    // Calls made by threads that now wait in SOMX_SetLogCallback: those
    // threads cannot end them before they stop waiting.
    int32_t callsOfWaiters = 0;
};

SinkState& Sinks() {
    static SinkState state;
    return state;
}

// This thread's lines not yet delivered, each ended by its '\0'.
struct PendingLines {
    int32_t holds = 0;
    bool delivering = false;
    int32_t sinkCalls = 0;  // this thread's calls of a sink in progress
    std::string text;
    size_t next = 0;        // the first line not yet delivered
};

thread_local PendingLines pending;

void Deliver(const char* line) {
    SinkState& s = Sinks();
    SOMX_LogSink sink;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        sink = Mixer().logSink.load();
        if (!sink) return;
        ++s.calls;
    }
    ++pending.sinkCalls;
    sink(line);  // its result means nothing to the mixer
    --pending.sinkCalls;
    std::lock_guard<std::mutex> hold(s.lock);
    --s.calls;
    s.callEnded.notify_all();
}

// Lines a sink makes the mixer log join the end of the queue and are
// delivered by this loop, after the ones before them.
void DeliverPending() {
    if (pending.delivering) return;
    pending.delivering = true;
    char line[1024];
    while (pending.next < pending.text.size()) {
        const char* at = pending.text.c_str() + pending.next;
        const size_t bytes = std::strlen(at);
        // Copied out: the sink may log more, and the text may move.
        std::memcpy(line, at, bytes + 1);
        pending.next += bytes + 1;
        Deliver(line);
    }
    // Capacity kept: the queue allocates only when it grows past its size.
    pending.text.clear();
    pending.next = 0;
    pending.delivering = false;
}

}  // namespace

int32_t PrintLogLine(const char* text) {
    std::printf("%s", text);
    return 0;
}

SOMX_LogSink DefaultMixerLogSink() { return &PrintLogLine; }

LogHold::LogHold() { ++pending.holds; }

LogHold::~LogHold() {
    if (--pending.holds == 0) DeliverPending();
}

void MixerLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts at 1023 characters and always terminates.
    if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
    va_end(args);
    if (pending.text.capacity() == 0) pending.text.reserve(4096);
    pending.text.append(line, std::strlen(line) + 1);
    if (pending.holds == 0) DeliverPending();
}

void SOMX_SetLogCallback(SOMX_LogSink sink) {
    SinkState& s = Sinks();
    std::unique_lock<std::mutex> hold(s.lock);
    Mixer().logSink.store(sink);
    // The old sink may belong to a library about to be released: wait
    // until no other thread is still in it. This thread's own calls (a sink
    // replacing itself) end only after this returns, and so do those of
    // other threads waiting here.
    // The feeding thread waits for nobody: the caller's thread may be
    // inside a sink of its own, waiting for the feeding thread to end.
    if (OnFeedingThread()) return;
    s.callsOfWaiters += pending.sinkCalls;
    // Others waiting here may now be waiting only for this thread.
    s.callEnded.notify_all();
    s.callEnded.wait(hold, [&s] { return s.calls == s.callsOfWaiters; });
    s.callsOfWaiters -= pending.sinkCalls;
}

}  // namespace zyn
