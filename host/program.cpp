// host/program.cpp - the game program: loading it through its one export,
// letting it go (nothing the host keeps leads into a released library), and
// swapping a rebuilt one in while the host runs: between frames the
// library's file is looked at every 50 ms, and a change that has stayed the
// same for 250 ms (the linker is done) is loaded. Main thread.
#include "host/host.h"

#include <cstring>
#include <string>

#include "base/config.h"
#include "base/log.h"
#include "display/window_state.h"
#include "host/audio_slots.h"
#include "platform/os.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/text.h"

namespace zyn {

namespace {

struct ProgramLibrary {
    plat::Module module = nullptr;
    ProgInterface* prog = nullptr;
};
ProgramLibrary library;

constexpr char kDefaultTitle[] = "Untitled ZYNOR Prog";

enum class Export { Ok, Missing, Failed };

// The export looked up and called.
Export GetProgInterface(plat::Module module, ProgInterface** prog) {
    *prog = nullptr;
    auto getInterface = reinterpret_cast<ZP_GetInterfaceFn>(plat::ModuleSymbol(module, "ZP_GetInterface"));
    if (!getInterface) return Export::Missing;
    *prog = getInterface();
    return *prog ? Export::Ok : Export::Failed;
}

void SetHostAndTitle(ProgInterface* prog, HostInterface* host) {
    prog->host = host;
    if (!std::memchr(prog->title, '\0', sizeof prog->title))
        std::memcpy(prog->title, kDefaultTitle, sizeof kDefaultTitle);
}

// The required callbacks the program left null, "Init, Frame" or "".
std::string MissingCallbacks(const ProgInterface& prog) {
    std::string missing;
    const auto add = [&missing](bool absent, const char* name) {
        if (absent) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    add(!prog.Init, "Init");
    add(!prog.Frame, "Frame");
    add(!prog.Shutdown, "Shutdown");
    return missing;
}

bool SameParams(const ProgParams& a, const ProgParams& b) {
    return a.videoWidth == b.videoWidth && a.videoHeight == b.videoHeight && a.videoBpp == b.videoBpp &&
           a.windowed == b.windowed && a.audioRate == b.audioRate && a.audioChannels == b.audioChannels &&
           a.suspendAudioWhenInactive == b.suspendAudioWhenInactive;
}

// Before a program's library is released: nothing the host keeps may lead
// into it afterwards. The program may have written functions of its own
// into the host's table and the mixer's, set its own mixer sink, played
// samples it made in its own memory and drawn into a surface of its own.
void ForgetProgram() {
    InitHostInterface();  // the slots only; the video and audio fields stay
    ForgetProgramSounds();
    ResetDrawState();
    SetTextLayout(0, 0);
}

}  // namespace

ProgInterface* Program() { return library.prog; }

void SendProgramEvent(int32_t kind, intptr_t word1, int32_t word2, int32_t word3) {
    ProgInterface* prog = library.prog;
    if (prog && prog->OnEvent) prog->OnEvent(ProgEvent{kind, word1, word2, word3});
}

ProgInterface* LoadProgramLibrary(const char* fileName, bool privateCopy) {
    Log("> Prog lib: '%s'\n", fileName);
    const std::string path = privateCopy ? plat::FindModuleFile(fileName) : "";
    // Without a file to copy, LoadModule says so.
    library.module = path.empty() ? plat::LoadModule(fileName) : plat::LoadModuleCopy(path);
    if (!library.module) {
        Log("<= [FATAL] ProgImp Library not found or bad.\n");
        Log("<= %s\n", plat::ModuleError());
        return nullptr;
    }
    ProgInterface* prog = nullptr;
    switch (GetProgInterface(library.module, &prog)) {
    case Export::Missing:
        Log("<= [FATAL] ProgImp Library, no ZP_GetInterface function exported.\n");
        plat::FreeModule(library.module);
        library.module = nullptr;
        return nullptr;
    case Export::Failed:
        Log("<= [FATAL] ProgImp Library, ZP_GetInterface failed.\n");
        return nullptr;
    case Export::Ok:
        break;
    }
    // The host calls these without asking: a null one would crash the first call.
    if (const std::string missing = MissingCallbacks(*prog); !missing.empty()) {
        Log("<= [FATAL] ProgImp Library, required callback left null: %s.\n", missing.c_str());
        Log("<= ZP_GetInterface must set Init, Frame and Shutdown (OnEvent may stay null)\n");
        plat::FreeModule(library.module);
        library.module = nullptr;
        return nullptr;
    }
    Log("<= [OK] ProgImp Library Loaded ok.\n");
    library.prog = prog;
    return prog;
}

void UnloadProgramLibrary() {
    if (library.module) {
        ForgetProgram();
        plat::FreeModule(library.module);
    }
    library.module = nullptr;
    library.prog = nullptr;
}

void AcceptProgram(ProgInterface* prog, HostInterface* host) {
    SetHostAndTitle(prog, host);
    static_assert(sizeof(ProgParams) == 28, "seven parameter words");
    std::memcpy(&host->videoWidth, &prog->params, sizeof(ProgParams));
}

bool ReloadProgramLibrary(const char* path) {
    Log("=> Prog reload: '%s'\n", path);
    plat::Module module = plat::LoadModuleCopy(path);
    if (!module) {
        Log("<= [FAIL] Prog reload: %s. The running program stays.\n", plat::ModuleError());
        return false;
    }
    ProgInterface* prog = nullptr;
    const char* why = nullptr;
    std::string missing;
    switch (GetProgInterface(module, &prog)) {
    case Export::Missing: why = "no ZP_GetInterface function exported"; break;
    case Export::Failed: why = "ZP_GetInterface failed"; break;
    case Export::Ok:
        missing = MissingCallbacks(*prog);
        if (!missing.empty()) {
            missing = "required callback left null: " + missing;
            why = missing.c_str();
        }
        break;
    }
    if (why) {
        Log("<= [FAIL] Prog reload: %s. The running program stays.\n", why);
        plat::FreeModule(module);
        return false;
    }
    ProgInterface* old = library.prog;
    const bool sameParams = SameParams(old->params, prog->params);
    StopSound(-1);  // every channel: the old program's sounds end with it
    old->Shutdown();
    ForgetProgram();  // also what its Shutdown left
    plat::FreeModule(library.module);
    library.module = module;
    library.prog = prog;
    // The display and the mixer stay as they are; so do the cached resources.
    SetHostAndTitle(prog, &GetHostCore().table);
    // The caption is the program's title: the new program's from now on.
    if (plat::Window window = GetWindowState().hostWindow) plat::SetWindowText(window, prog->title);
    if (!sameParams) Log("> Prog reload: new video and audio parameters take effect at the next start.\n");
    Log("<= [OK] Prog reloaded, version %.2f.\n", static_cast<double>(prog->version));
    prog->Init();
    return true;
}

// ---- reloading a rebuilt program ----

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
