// base/log_ring.cpp - the ring of completed log lines shown by the console.
// Callers serialise (Log holds its lock; the console runs on the main thread).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/config.h"
#include "base/log.h"

namespace zyn {

namespace {

LogRing ring;
bool fileWarned = false;
uint64_t unwrittenLines = 0;  // completed lines that did not reach zyn.log this run

constexpr char kFileWarning[] = "WARN: zyn.log cannot be written; the log goes on without it\n";

// Said once per run, as a line of its own in the ring and on standard output.
void WarnAboutFile() {
    if (fileWarned) return;
    fileWarned = true;
    std::fputs(kFileWarning, stdout);
    std::fflush(stdout);
    AppendToLogRing(kFileWarning);
}

// True when the whole line reached the file. A full disk shows only at the
// flush or the close, so every step is checked.
bool AppendLineToFile(const char* line) {
    FILE* file = std::fopen("zyn.log", "at");
    if (!file) return false;
    bool written = std::fputs(line, file) >= 0;
    written = std::fputc('\n', file) != EOF && written;
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    return written;
}

int32_t LineLength() { return static_cast<int32_t>(ring.cursor - LogRingLine(ring.currentLine)); }

}  // namespace

const LogRing& GetLogRing() { return ring; }

void CreateLogRing() {
    std::free(ring.store);
    ring.store = static_cast<char*>(std::calloc(static_cast<size_t>(ring.lineCount) * ring.lineBytes, 1));
    ring.currentLine = 0;
    ring.cursor = nullptr;
    fileWarned = false;
    unwrittenLines = 0;
}

void FreeLogRing() {
    std::free(ring.store);
    ring.store = nullptr;
    ring.cursor = nullptr;
}

uint64_t UnwrittenLogLines() {
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    return unwrittenLines;
}

void ReportUnwrittenLogLines() {
    const uint64_t lost = UnwrittenLogLines();
    if (lost == 0) return;
    std::printf("WARN: %llu %s of this run's log could not be written to zyn.log\n",
                static_cast<unsigned long long>(lost), lost == 1 ? "line" : "lines");
    std::fflush(stdout);
}

char* LogRingLine(int32_t index) { return ring.store + static_cast<size_t>(index) * ring.lineBytes; }

void AppendToLogRing(const char* text) {
    if (!ring.store) return;
    if (!ring.cursor) ring.cursor = LogRingLine(ring.currentLine);
    for (const char* p = text; *p; ++p) {
        if (*p != '\n' && LineLength() < ring.lineBytes - 1) {
            *ring.cursor++ = *p;
            *ring.cursor = '\0';
            continue;
        }
        const bool unwritten = GetSettings().log_to_file && !AppendLineToFile(LogRingLine(ring.currentLine));
        ring.currentLine = (ring.currentLine + 1) % ring.lineCount;
        ring.cursor = LogRingLine(ring.currentLine);
        ring.cursor[0] = '\0';
        if (unwritten) {
            ++unwrittenLines;
            WarnAboutFile();
        }
        if (*p != '\n') {
            *ring.cursor++ = *p;
            *ring.cursor = '\0';
        }
    }
}

}  // namespace zyn
