// base/log.h - the host's one log: standard output, the log ring behind the
// console, and "zyn.log" (one completed line at a time when log_to_file is on).
// Log may be called from the main thread and the mixer's thread at once.
#pragma once

#include <cstdint>
#include <mutex>

namespace zyn {

// Formats into the one 1024-byte buffer (text beyond 1023 characters is cut).
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct LogRing {
    char* store = nullptr;     // lineCount * lineBytes, zero-filled
    int32_t lineBytes = 128;   // geometry read by every computation
    int32_t lineCount = 512;
    int32_t currentLine = 0;   // the line being written
    char* cursor = nullptr;    // unset until the first append
};

void CreateLogRing();
void FreeLogRing();
// Adds text character by character; the console uses it for typed lines.
void AppendToLogRing(const char* text);
char* LogRingLine(int32_t index);
const LogRing& GetLogRing();
// Completed lines that "zyn.log" did not get since CreateLogRing (the first
// is also said at once, WARN on standard output); the count is said on
// standard output at the end of the run when there were any.
uint64_t UnwrittenLogLines();
void ReportUnwrittenLogLines();

// The lock Log holds; the console holds it too while it adds typed lines and
// reads the ring, since the mixer's thread may log at the same time.
std::recursive_mutex& LogLock();

}  // namespace zyn
