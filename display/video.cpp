// display/video.cpp - the display's life: detection and loading of the
// driver library, start-up, rebuilding with new video parameters, release
// of the driver objects and shutdown. Main thread.
#include <cstdio>

#include "base/log.h"
#include "cache/cache.h"
#include "display/display.h"
#include "display/display_state.h"
#include "display/window_state.h"
#include "render/render.h"

namespace zyn {

using namespace plat;

// A probe that leaves nothing behind.
bool DetectDirectDraw() {
    if (!LoadDisplayLibrary()) return false;
    if (!DisplayLibraryHasEntry()) {
        FreeDisplayLibrary();
        return false;
    }
    DisplayDevice* device = nullptr;
    if (DirectDrawCreate(&device) < 0) {
        FreeDisplayLibrary();
        return false;
    }
    const bool usable = SetCooperativeLevel(device, nullptr, DDSCL_NORMAL) >= 0;
    ReleaseDevice(device);
    FreeDisplayLibrary();
    return usable;
}

bool LoadDirectDraw() {
    UnloadDirectDraw();
    if (LoadDisplayLibrary() && DisplayLibraryHasEntry()) return true;
    UnloadDirectDraw();
    Log("<= [FAIL] DX5 library init failed.\n");
    return false;
}

void UnloadDirectDraw() {
    if (DisplayLibraryLoaded()) FreeDisplayLibrary();
}

void ReleaseDisplayObjects() {
    DisplayState& display = GetDisplayState();
    if (display.backSurface) ReleaseSurface(display.backSurface);
    display.backSurface = nullptr;
    GiveBackPixelBytes(display.backSurfaceBytes);
    display.backSurfaceBytes = 0;
    if (display.primarySurface) ReleaseSurface(display.primarySurface);
    display.primarySurface = nullptr;
    if (display.directDraw) ReleaseDevice(display.directDraw);
    display.directDraw = nullptr;
}

bool InitVideo(HostInterface& video, const WindowSetup& window) {
    InitRenderer();
    SelectDefaultBlendMode();
    if (!DetectDirectDraw()) {
        Log("<= [FATAL] DirectX5+ not detected\n");
        return false;
    }
    Log("> [OK] DirectX5+ is installed.\n");
    if (!LoadDirectDraw()) return false;
    return SetupDisplay(video, window);
}

namespace {

// The fields describe the display in use: the last one made.
void DescribeMadeDisplay(HostInterface& host) {
    const DisplayState& display = GetDisplayState();
    host.videoWidth = display.madeWidth;
    host.videoHeight = display.madeHeight;
    host.videoBpp = display.madeBpp;
    host.windowed = static_cast<uint8_t>(display.madeWindowed);
}

// Refused before anything is torn down: the display that works stays.
bool Refuse(HostInterface& host, const char* why) {
    Log("<= [FAIL] ReInitVideo %dx%d: %s\n", host.videoWidth, host.videoHeight, why);
    DescribeMadeDisplay(host);
    return false;
}

void TearDownDisplay() {
    DisplayState& display = GetDisplayState();
    if (display.directDraw) RestoreDisplayMode(display.directDraw);
    ReleaseDisplayObjects();
    DestroyHostWindow();  // posts the quit message the main loop swallows
}

// Sets up the display the fields ask for. When that fails, the display the
// program had is made again, so that it goes on being shown, and the fields
// describe it; the program learns that its own failed. `what` names the
// attempt in the log. Either way the window was replaced.
bool SetUpOrGoBack(HostInterface& host, const WindowSetup& window, bool keepFrameBuffer, const char* what,
                   const char* noDisplayLine) {
    const bool ready = SetupDisplay(host, window, keepFrameBuffer);
    if (!ready) {
        DescribeMadeDisplay(host);
        Log("=> %s failed: back to %dx%dx%d %d\n", what, host.videoWidth, host.videoHeight, host.videoBpp,
            host.windowed ? 1 : 0);
        TearDownDisplay();
        if (!SetupDisplay(host, window, keepFrameBuffer)) Log("%s", noDisplayLine);
        // A failed set-up leaves the frame buffer of the display made last.
        DescribeMadeDisplay(host);
    }
    if (window.windowReplaced) window.windowReplaced();
    return ready;
}

}  // namespace

// The library stays loaded and detection is not repeated.
bool ReInitVideo(HostInterface& host, const WindowSetup& window) {
    if (!VideoSizeFits(host.videoWidth, host.videoHeight)) return Refuse(host, "no display of that size");
    if (!DisplayFitsPixelBudget(host.videoWidth, host.videoHeight)) {
        char why[64];
        std::snprintf(why, sizeof why, "over the pixel budget (%u MiB)",
                      static_cast<unsigned>(PixelBudgetBytes() >> 20));
        return Refuse(host, why);
    }
    TearDownDisplay();
    Log("=> ReInitVideo %dx%dx%d %d\n", host.videoWidth, host.videoHeight, host.videoBpp, host.windowed ? 1 : 0);
    return SetUpOrGoBack(host, window, false, "ReInitVideo", "<= [FAIL] ReInitVideo: no display\n");
}

bool ToggleFullScreen(HostInterface& host, const WindowSetup& window) {
    TearDownDisplay();
    host.windowed = host.windowed ? 0 : 1;
    return SetUpOrGoBack(host, window, true, host.windowed ? "a window" : "full screen",
                         "<= [FAIL] Alt+Enter: no display\n");
}

void ShutdownDisplay() {
    DisplayState& display = GetDisplayState();
    if (display.directDraw) RestoreDisplayMode(display.directDraw);
    ReleaseDisplayObjects();
    UnloadDirectDraw();
    DestroyHostWindow();
}

}  // namespace zyn
