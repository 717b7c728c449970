// display/display.h - display set-up (driver, host window, mode, surfaces,
// frame buffer), its rebuilding and teardown, and presentation of the frame
// buffer. Main thread only.
#pragma once

#include <cstdint>

#include <zynor/host.h>

#include "platform/display.h"
#include "platform/scaling.h"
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

// How the frame is scaled: the window's size when set-up makes it, and the
// fit of the frame into the window (at that size, or resized by the user)
// and into a full screen at the desktop's mode. The host sets them once,
// before start-up, from the command line and the settings.
struct ScaleOptions {
    int32_t windowScale = 1;  // the client area is this many times the frame a side
    bool autoScale = false;   // instead, the largest whole scale at which the window fits the screen
    plat::ScaleFit fit = plat::ScaleFit::Integer;
};
void SetScaleOptions(const ScaleOptions& options);
const ScaleOptions& GetScaleOptions();

// `video` below is the host table's video fields: videoWidth, videoHeight and
// windowed are read, videoBpp is written with the depth chosen.

// Core start-up: renderer, driver detection and loading, then SetupDisplay.
bool InitVideo(HostInterface& video, const WindowSetup& window);
// Behind the HostInterface slot: rebuilds the display from the video
// parameters the program has just written. False when the new set-up failed.
bool ReInitVideo(HostInterface& video, const WindowSetup& window);
// Switches between a window and full screen (Alt+Enter): the display is
// made again with `windowed` flipped, keeping the frame buffer as it is
// (the same store and pixels, the draw target the program chose). When the
// other kind cannot be made, the display goes back to the one it was.
// False then.
bool ToggleFullScreen(HostInterface& video, const WindowSetup& window);
// The last step of a frame: converts the frame buffer into the back surface
// and copies it to the screen.
void PresentFrame(const HostInterface& video);
// clientRect from the host window (in a window) or the screen (full
// screen), and frameRect inside it.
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
// keepFrameBuffer: the frame buffer of the display before (of the same
// size) goes on as it is instead of a new, blank one.
bool SetupDisplay(HostInterface& video, const WindowSetup& window, bool keepFrameBuffer = false);
bool CreateHostWindow(const HostInterface& video, const WindowSetup& window);
// Full screen at the desktop's mode: the popup window covers the screen.
void CoverScreen();
void DestroyHostWindow();
// An EnumDisplayModes callback; context points to a ModeSearch.
struct ModeSearch {
    const HostInterface* video = nullptr;  // the mode wanted
    bool found = false;
    bool sizeListed = false;  // a mode of the wanted size at 16, 24 or 32 bits went by
};
uint32_t MatchDisplayMode(const plat::DisplayMode& mode, void* context);
plat::DisplaySurface* CreateBackSurface(int32_t width, int32_t height);
void ReleaseDisplayObjects();

}  // namespace zyn
