// display/video.cpp - the display's life: detection and loading of the
// driver library, start-up, rebuilding with new video parameters, release
// of the driver objects and shutdown. Main thread.
#include "base/log.h"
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

// The library stays loaded and detection is not repeated.
bool ReInitVideo(HostInterface& host, const WindowSetup& window) {
    DisplayState& display = GetDisplayState();
    if (!VideoSizeFits(host.videoWidth, host.videoHeight)) {
        // Refused before anything is torn down; the fields describe the
        // display that stays.
        Log("<= [FAIL] ReInitVideo %dx%d: no display of that size\n", host.videoWidth, host.videoHeight);
        host.videoWidth = display.madeWidth;
        host.videoHeight = display.madeHeight;
        host.windowed = static_cast<uint8_t>(display.madeWindowed);
        return false;
    }
    if (display.directDraw) RestoreDisplayMode(display.directDraw);
    ReleaseDisplayObjects();
    DestroyHostWindow();
    Log("=> ReInitVideo %dx%dx%d %d\n", host.videoWidth, host.videoHeight, host.videoBpp, host.windowed ? 1 : 0);
    // The old window's quit message is on its way to the message pump.
    GetWindowState().reinitPending = true;
    const bool ready = SetupDisplay(host, window);
    if (window.windowReplaced) window.windowReplaced();
    return ready;
}

void ShutdownDisplay() {
    DisplayState& display = GetDisplayState();
    if (display.directDraw) RestoreDisplayMode(display.directDraw);
    ReleaseDisplayObjects();
    UnloadDirectDraw();
    DestroyHostWindow();
}

}  // namespace zyn
