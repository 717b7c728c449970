// host/startup.cpp - HostMain and CoreInit: every subsystem comes up in a
// fixed order; any failure ends start-up after one log line.
#include "host/startup.h"

#include <string>

#include "base/config.h"
#include "base/log.h"
#include "cache/cache.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "display/display.h"
#include "host/audio_slots.h"
#include "host/console.h"
#include "host/host_interface.h"
#include "host/input.h"
#include "host/main_loop.h"
#include "host/params.h"
#include "host/program.h"
#include "host/program_watch.h"
#include "host/window_proc.h"
#include "platform/backend.h"
#include "platform/os.h"
#include "render/render.h"

namespace zyn {

bool CoreInit() {
    HostInterface& host = GetHostCore().table;
    ClearInputArrays();
    ClearCacheStorage();
    if (!LoadImageTool()) {
        // Name the file actually looked for on this platform.
        const std::string file = plat::ModuleFileName("image_tool.dll");
        Log("<= Missing file: '%s'.\n", file.c_str());
        Log("<= %s\n", ImageToolError());
        plat::ShowMessageBox(("Missing file " + file + "\n").c_str(), "zynor is upset");
        return false;
    }
    ValidateVideoParams(host);
    ValidateAudioParams(host);
    Log("> video & core init\n");
    if (!InitVideo(GetHostCore().table, HostWindowSetup())) return false;
    Log("> audio init\n");
    GetHostCore().audioEnabled = StartAudio();
    return true;
}

int HostMain() {
    CreateLogRing();
    HostInterface* host = InitHostInterface();
    ReadConfig();
    if (GetSettings().pixel_budget_mb > 0) SetPixelBudgetBytes(uint64_t(GetSettings().pixel_budget_mb) << 20);
    InstallConsole();
    Log("INIT ZYNOR (BUILD 00%d)\n", kBuildNumber);
    Log("-----------------------\n");
    InstallCacheHooks(&PrepareSurface, &MixerSoundLoader);

    ProgInterface* prog = LoadProgramLibrary(plat::ModuleFileName("prog.dll").c_str(), ProgramReloadWanted());
    if (!prog) return kStartupFailedExitCode;
    AcceptProgram(prog, host);

    const Settings& settings = GetSettings();
    Log("=> Config %d%d\n", settings.enable_console, settings.log_to_file);
    if (settings.vsync) plat::SetVsync(true);
    Log("=> Core init\n");
    if (!CoreInit()) return kStartupFailedExitCode;

    Log("=> Prog init\n");
    Log("> prog version %.2f\n", static_cast<double>(prog->version));
    prog->Init();
    StartProgramWatch("prog.dll");

    int exitCode = RunMainLoop();
    plat::EndTimerPeriod(1);
    Program()->Shutdown();  // the running program: it may have been reloaded
    UnloadProgramLibrary();
    ShutdownHost(exitCode);
}

}  // namespace zyn
