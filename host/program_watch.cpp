// host/program_watch.cpp - reloading a rebuilt game program: between frames
// the library's file is looked at every 50 ms; a change that has stayed the
// same for 250 ms (the linker is done) is swapped in. Main thread.
#include "host/program_watch.h"

#include "base/config.h"
#include "base/log.h"
#include "host/program.h"
#include "platform/os.h"

namespace zyn {

namespace {

constexpr uint32_t kPollMs = 50;
constexpr uint32_t kSettleMs = 250;

struct ProgramWatch {
    bool requested = false;  // --reload
    bool watching = false;
    std::string path;
    plat::FileStamp loaded;   // the file the running program came from (or last tried)
    plat::FileStamp pending;  // a changed file, waiting to settle
    uint32_t pendingSinceMs = 0;
    uint32_t lastPollMs = 0;
};
ProgramWatch watch;

}  // namespace

void RequestProgramReload() { watch.requested = true; }

bool ProgramReloadWanted() { return watch.requested || GetSettings().reload_program != 0; }

void StartProgramWatch(const char* libraryName) {
    watch.watching = ProgramReloadWanted();
    if (!watch.watching) return;
    watch.path = plat::FindModuleFile(libraryName);
    watch.loaded = plat::StampFile(watch.path);
    watch.pending = watch.loaded;
    watch.lastPollMs = watch.pendingSinceMs = plat::TickMs();
    Log("> Prog reload: watching '%s'\n", watch.path.c_str());
}

void ReloadProgramIfChanged() {
    if (!watch.watching) return;
    const uint32_t now = plat::TickMs();
    if (now - watch.lastPollMs < kPollMs) return;
    watch.lastPollMs = now;
    const plat::FileStamp stamp = plat::StampFile(watch.path);
    if (stamp == watch.loaded || !stamp.exists) {
        watch.pending = watch.loaded;  // back as it was, or gone for now (being rewritten)
        return;
    }
    if (!(stamp == watch.pending)) {
        watch.pending = stamp;
        watch.pendingSinceMs = now;
        return;
    }
    if (now - watch.pendingSinceMs < kSettleMs) return;
    // Tried once per change: a broken file is not loaded again until it changes.
    watch.loaded = stamp;
    ReloadProgramLibrary(watch.path.c_str());
}

}  // namespace zyn
