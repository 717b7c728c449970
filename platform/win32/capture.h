// platform/win32/capture.h - --capture and --capture-dir on the system's own
// display: the picture of a frame is what its copies into the primary
// surface put in the window's client area (the whole screen in full
// screen), made as the in-memory display would make it, so that a
// headless replay of the frame gives the same bytes. Main thread.
#pragma once

#include "platform/common/capture_options.h"

struct IDirectDrawSurface;

namespace zyn::plat {

// At the backend's start; frames none once it stops.
void StartScreenCapture(const CaptureConfig& config);
// A copy of srcRect of `source` into destRect (screen pixels) of the
// primary surface is about to be made; nulls are the whole surfaces.
void NoteCopyToScreen(IDirectDrawSurface* source, const RECT* srcRect, const RECT* destRect);
// The end of frame `frame`: its picture, when one is wanted and was copied.
void ScreenFrameDone(int frame);
// A picture could not be written (said once on standard error).
bool ScreenCaptureFailed();

}  // namespace zyn::plat
