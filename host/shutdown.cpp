// host/shutdown.cpp - the orderly shutdown: caches flushed in order, the
// display released last, then the key wait and the end of the process.
#include <cstdio>
#include <cstdlib>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "display/display.h"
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
    FlushFontCache();  // logs its own line
    Log("-Shutdown Graphics\n");
    Log("-Shutdown Core\n");
    ShutdownDisplay();
    std::fputs("<Press enter to exit>\n", stdout);
    std::fflush(stdout);
    plat::WaitForConsoleKey();
    FreeLogRing();
    plat::StopBackend();
    std::exit(plat::RunExitCode(exitCode));
}

}  // namespace zyn
