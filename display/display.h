// display/display.h - display set-up (driver, host window, mode, surfaces,
// frame buffer), its rebuilding and teardown, and presentation of the frame
// buffer. Main thread only.
#pragma once

#include <cstdint>

#include "platform/display.h"

namespace zyn {

// Core start-up: renderer, driver detection and loading, then SetupDisplay.
bool InitVideo();
// The HostInterface slot: rebuilds the display from the video parameters
// the program has just written. False when the new set-up failed.
bool ReInitVideo();
// The last step of a frame: converts the frame buffer into the back surface
// and copies it to the screen.
void PresentFrame();
// Shutdown: the display mode restored, every driver object, the library
// and the window released.
void ShutdownDisplay();

// Whether the display can make a frame of that size (both sides 1..16384).
// Other sizes are invalid parameters: start-up replaces them and ReInitVideo
// refuses them, keeping the display it has.
bool VideoSizeFits(int32_t width, int32_t height);

// The steps, in the order InitVideo, ReInitVideo and shutdown use them.
bool DetectDirectDraw();
bool LoadDirectDraw();
void UnloadDirectDraw();
bool SetupDisplay();
bool CreateHostWindow();
void DestroyHostWindow();
// An EnumDisplayModes callback; context points to the found flag.
uint32_t MatchDisplayMode(const plat::DisplayMode& mode, void* context);
plat::DisplaySurface* CreateBackSurface(int32_t width, int32_t height);
void ReleaseDisplayObjects();

}  // namespace zyn
