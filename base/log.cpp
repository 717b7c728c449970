// base/log.cpp - Log: one lock around formatting, standard output, the ring
// and the file, so the main thread and the mixer's thread never tear a line.
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace zyn {

namespace {
std::recursive_mutex logLock;  // recursive: a log sink may log again
char logBuffer[1024];
}  // namespace

std::recursive_mutex& LogLock() { return logLock; }

void Log(const char* format, ...) {
    std::lock_guard<std::recursive_mutex> hold(logLock);
    va_list args;
    va_start(args, format);
    std::vsnprintf(logBuffer, sizeof logBuffer, format, args);
    va_end(args);
    std::fputs(logBuffer, stdout);
    std::fflush(stdout);
    AppendToLogRing(logBuffer);
}

}  // namespace zyn
