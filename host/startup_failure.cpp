// host/startup_failure.cpp - the start-up failure's lines in a message box
// for a run whose console closes with it (startup_failure.h).
#include "host/startup_failure.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "base/log.h"
#include "platform/os.h"

namespace zyn {

namespace {

constexpr const char* kFailureStarts[] = {"<= [FATAL] ", "<= [FAIL] ", "<= Missing file"};

bool StartsFailure(const char* line) {
    for (const char* start : kFailureStarts)
        if (std::strncmp(line, start, std::strlen(start)) == 0) return true;
    return false;
}

}  // namespace

std::string StartupFailureLines() {
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    const LogRing& ring = GetLogRing();
    if (!ring.store) return "";
    // The completed lines, oldest first (the ring's current line is unfinished).
    std::vector<std::string> lines;
    for (int32_t back = ring.lineCount - 1; back >= 1; --back) {
        const char* line = LogRingLine((ring.currentLine + ring.lineCount - back) % ring.lineCount);
        lines.emplace_back(line, strnlen(line, static_cast<size_t>(ring.lineBytes)));
    }
    size_t from = lines.size();
    for (size_t i = lines.size(); i-- > 0;) {
        if (StartsFailure(lines[i].c_str())) {
            from = i;
            break;
        }
    }
    std::string text;
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        text += lines[i];
        if (text.back() != '\n') text += '\n';
    }
    return text;
}

void ShowStartupFailure() {
    if (!plat::ConsoleClosesWithRun()) return;
    const std::string lines = StartupFailureLines();
    if (lines.empty() || lines.rfind("<= Missing file", 0) == 0) return;
    plat::ShowMessageBox(("zynor could not start the game:\n\n" + lines).c_str(), "zynor could not start");
}

}  // namespace zyn
