// host/lifecycle.cpp - the process's life: start-up in its fixed order (any
// failure ends it after one log line), the check of the program's display
// and audio parameters (invalid ones are replaced by defaults, with a line),
// and the orderly shutdown (caches flushed in order, the display released
// last, then the key wait of a watched run and the end of the process).
// Main thread.
#include "host/host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/interface.h"
#include "base/config.h"
#include "base/log.h"
#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "display/display.h"
#include "host/audio_slots.h"
#include "host/console.h"
#include "host/input.h"
#include "host/record.h"
#include "host/window_proc.h"
#include "platform/backend.h"
#include "platform/os.h"
#include "render/render.h"

namespace zyn {

namespace {

// Someone watches the run and has not asked to skip the wait (--no-wait,
// wait_at_exit 0).
bool WaitForKeyAtExit() {
    return plat::RunIsInteractive() && !plat::RunOptions().noWait && GetSettings().wait_at_exit != 0;
}

}  // namespace

void ValidateVideoParams(HostInterface& host) {
    Log("> video parms: %dx%dx%d ", host.videoWidth, host.videoHeight, host.videoBpp);
    Log(host.windowed ? "windowed" : "fullscreen");
    // A size no display can make, or one over the pixel budget, is as
    // invalid as none at all.
    if ((host.windowed || (host.videoWidth > 0 && host.videoHeight > 0)) &&
        VideoSizeFits(host.videoWidth, host.videoHeight) && DisplayFitsPixelBudget(host.videoWidth, host.videoHeight)) {
        Log("\n");
        return;
    }
    Log(" ... invalid => forcing ok\n");
    host.videoWidth = 640;
    host.videoHeight = 480;
    host.videoBpp = 32;
    host.windowed = 0;
    Log("Prog Video parms: %dx%dx%d fullscreen", host.videoWidth, host.videoHeight, host.videoBpp);
}

namespace {

// What was wrong with the program's audio parameters, and what is allowed.
void LogAudioParamsFault(int32_t rate, int32_t channels) {
    if (rate != 22050 && rate != 44100) Log("> audioRate %d: allowed are 22050 and 44100\n", rate);
    if (channels <= 0) Log("> audioChannels %d: allowed are 1 and more (mixer channels)\n", channels);
}

}  // namespace

void ValidateAudioParams(HostInterface& host) {
    Log("> audio parms: %dHz stereo output with %d channels", host.audioRate, host.audioChannels);
    if (host.audioChannels > 0 && (host.audioRate == 22050 || host.audioRate == 44100)) {
        Log("\n");
        return;
    }
    Log(" ... invalid  => forcing ok\n");
    const int32_t askedRate = host.audioRate;
    const int32_t askedChannels = host.audioChannels;
    host.audioRate = 44100;
    host.audioChannels = 32;
    Log("Progs Audio parms: %dHz stereo output with %d channels ... ok\n", host.audioRate, host.audioChannels);
    LogAudioParamsFault(askedRate, askedChannels);
}

namespace {

// The window scale and the frame's fit: --scale over zynor.ini.
void ChooseScaling() {
    const Settings& settings = GetSettings();
    const int given = plat::RunOptions().windowScale;
    const int32_t scale = given >= 0 ? given : settings.window_scale;
    SetScaleOptions(ScaleOptions{std::max<int32_t>(1, scale), scale == kAutoWindowScale, settings.scale_filter});
}

}  // namespace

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
    ApplyReplayedSettings();
    if (GetSettings().pixel_budget_mb > 0) SetPixelBudgetBytes(uint64_t(GetSettings().pixel_budget_mb) << 20);
    if (GetSettings().sound_budget_mb > 0) SetSoundBudgetBytes(uint64_t(GetSettings().sound_budget_mb) << 20);
    InstallConsole();
    Log("INIT ZYNOR (BUILD 00%d)\n", kBuildNumber);
    Log("-----------------------\n");
    InstallCacheHooks(&PrepareSurface, &MixerSoundLoader);

    ProgInterface* prog = LoadProgramLibrary(plat::ModuleFileName("prog.dll").c_str(), ProgramReloadWanted());
    if (!prog || !CheckReplayedProgram()) return kStartupFailedExitCode;
    AcceptProgram(prog, host);

    const Settings& settings = GetSettings();
    Log("=> Config %d%d\n", settings.enable_console, settings.log_to_file);
    if (settings.vsync) plat::SetVsync(true);
    ChooseScaling();
    Log("=> Core init\n");
    if (!CoreInit()) return kStartupFailedExitCode;
    StartRunRecording();

    Log("=> Prog init\n");
    Log("> prog version %.2f\n", static_cast<double>(prog->version));
    prog->Init();
    StartProgramWatch("prog.dll");

    int exitCode = RunMainLoop();
    EndPasses();
    plat::EndTimerPeriod(1);
    Program()->Shutdown();  // the running program: it may have been reloaded
    UnloadProgramLibrary();
    ShutdownHost(exitCode);
}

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
    if (WaitForKeyAtExit()) {
        std::fputs("<Press enter to exit>\n", stdout);
        std::fflush(stdout);
        plat::WaitForConsoleKey();
    }
    FreeLogRing();
    plat::StopBackend();
    std::exit(plat::RunExitCode(exitCode));
}

}  // namespace zyn
