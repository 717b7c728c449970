// audio/mixer_log.cpp - the mixer's log: one line per call, formatted into a
// buffer of the call's own (both threads log), handed to the sink.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "audio/mixer.h"

namespace zyn {

namespace {

// Calls of the sink under way, counted in two generations: replacing the
// sink starts a new one and waits for the old one to end, so that no thread
// is still inside a game's sink when its library is released.
struct SinkCalls {
    std::atomic<uint32_t> generation{0};
    std::atomic<int32_t> running[2] = {0, 0};
};
SinkCalls sinkCalls;
// Those of this thread: a sink may log, or replace the sink, itself.
thread_local int32_t runningHere[2] = {0, 0};

void CallSink(const char* line) {
    const uint32_t g = sinkCalls.generation.load() & 1u;
    sinkCalls.running[g].fetch_add(1);
    ++runningHere[g];
    if (SOMX_LogSink sink = Mixer().logSink.load()) sink(line);
    --runningHere[g];
    sinkCalls.running[g].fetch_sub(1);
}

}  // namespace

int32_t PrintLogLine(const char* text) {
    std::printf("%s", text);
    return 0;
}

SOMX_LogSink DefaultMixerLogSink() { return &PrintLogLine; }

void MixerLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts at 1023 characters and always terminates.
    if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
    va_end(args);
    CallSink(line);
}

void SOMX_SetLogCallback(SOMX_LogSink sink) {
    Mixer().logSink.store(sink);
    // A call that began before the store may still run the old sink; one
    // that begins after it counts in the new generation and reads the new
    // sink.
    const uint32_t old = sinkCalls.generation.fetch_add(1) & 1u;
    while (sinkCalls.running[old].load() > runningHere[old]) plat::SleepMs(1);
}

}  // namespace zyn
