// display/display.h - display set-up (driver, host window, mode, surfaces,
// frame buffer), its rebuilding and teardown, and presentation of the frame
// buffer. Main thread only.
#pragma once

#include <cstdint>

#include <zynor/host.h>

#include "platform/display.h"
#include "platform/window.h"

namespace zyn {

// What set-up takes from the host for the window it makes, at each call:
// the host owns all of it and nothing is kept past the call.
struct WindowSetup {
    const char* title = "";                // the game program's title
    plat::WindowProc procedure = nullptr;  // the host window's message procedure
    // After ReInitVideo replaced the window (whether or not the new set-up
    // worked): the old window's quit message is on its way to the pump.
    void (*windowReplaced)() = nullptr;
};

// `video` below is the host table's video fields: videoWidth, videoHeight and
// windowed are read, videoBpp is written with the depth chosen.

// Core start-up: renderer, driver detection and loading, then SetupDisplay.
bool InitVideo(HostInterface& video, const WindowSetup& window);
// Behind the HostInterface slot: rebuilds the display from the video
// parameters the program has just written. False when the new set-up failed.
bool ReInitVideo(HostInterface& video, const WindowSetup& window);
// The last step of a frame: converts the frame buffer into the back surface
// and copies it to the screen.
void PresentFrame(const HostInterface& video);
// clientRect from the host window (in a window) or the screen (full screen).
void RefreshClientRect(const HostInterface& video);
// Shutdown: the display mode restored, every driver object, the library
// and the window released.
void ShutdownDisplay();

// Whether the display can make a frame of that size (both sides 1..16384).
// Other sizes are invalid parameters: start-up replaces them and ReInitVideo
// refuses them, keeping the display it has.
bool VideoSizeFits(int32_t width, int32_t height);
// Whether a display of that size fits the pixel budget: its frame buffer
// (nothing new when a store of that size can serve again) and its back
// surface (four bytes a pixel, whatever the depth), with the back surface in
// use given back. A size that does not fit is invalid like the others.
bool DisplayFitsPixelBudget(int32_t width, int32_t height);

// The steps, in the order InitVideo, ReInitVideo and shutdown use them.
bool DetectDirectDraw();
bool LoadDirectDraw();
void UnloadDirectDraw();
bool SetupDisplay(HostInterface& video, const WindowSetup& window);
bool CreateHostWindow(const HostInterface& video, const WindowSetup& window);
void DestroyHostWindow();
// An EnumDisplayModes callback; context points to a ModeSearch.
struct ModeSearch {
    const HostInterface* video = nullptr;  // the mode wanted
    bool found = false;
};
uint32_t MatchDisplayMode(const plat::DisplayMode& mode, void* context);
plat::DisplaySurface* CreateBackSurface(int32_t width, int32_t height);
void ReleaseDisplayObjects();

}  // namespace zyn
