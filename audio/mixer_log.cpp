// audio/mixer_log.cpp - the mixer's log: one line per call, formatted into a
// buffer of the call's own (both threads log), handed to the sink.
#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "audio/mixer.h"

namespace zyn {

int32_t PrintLogLine(const char* text) {
    std::printf("%s", text);
    return 0;
}

void MixerLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts at 1023 characters and always terminates.
    if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
    va_end(args);
    if (SOMX_LogSink sink = Mixer().logSink.load()) sink(line);
}

void SOMX_SetLogCallback(SOMX_LogSink sink) { Mixer().logSink.store(sink); }

}  // namespace zyn
