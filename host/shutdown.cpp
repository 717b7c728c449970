// host/shutdown.cpp - the orderly shutdown: caches flushed in order, the
// display released last, then the key wait of a watched run and the end
// of the process.
#include <cstdio>
#include <cstdlib>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "display/display.h"
#include "host/audio_slots.h"
#include "host/host_interface.h"
#include "host/log.h"
#include "host/startup.h"
#include "platform/backend.h"
#include "platform/os.h"

namespace zyn {

void ShutdownHost(int exitCode) {
    Log("-Bitmap Cache flush\n");
    FlushBitmapCache();
    Log("-Sound Cache flush\n");
    FlushSoundCache();
    Log("-Shutdown Sound\n");
    ShutdownAudio();
    FlushFontCache();  // logs its own line
    Log("-Shutdown Graphics\n");
    Log("-Shutdown Core\n");
    ShutdownDisplay();
    ReportUnwrittenLogLines();  // after the last line, before the key prompt
    // A run that ends by itself (headless, a frame limit, no terminal) has
    // nobody to press a key.
    if (plat::RunIsInteractive()) {
        std::fputs("<Press enter to exit>\n", stdout);
        std::fflush(stdout);
        plat::WaitForConsoleKey();
    }
    FreeLogRing();
    plat::StopBackend();
    std::exit(plat::RunExitCode(exitCode));
}

}  // namespace zyn
