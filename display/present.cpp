// display/present.cpp - PresentFrame: the whole frame buffer converted into
// the back surface at the lock's pitch, then copied to the screen into
// frameRect (the client area, or its part the scale fit chose, the rest
// filled black; at its own size in full screen at the game's mode). Main
// thread, once per frame step.
#include <algorithm>

#include "base/log.h"
#include "display/display.h"
#include "display/display_state.h"
#include "display/pixel_convert.h"
#include "display/window_state.h"
#include "render/render.h"

namespace zyn {

namespace {

using namespace plat;

constexpr uint32_t kLockFlags = DDLOCK_WAIT | DDLOCK_WRITEONLY;

DisplayResult LockBackSurface(DisplaySurface* back, SurfaceDesc* desc) {
    *desc = SurfaceDesc{};
    return LockSurface(back, nullptr, desc, kLockFlags);
}

// Rows and columns are bounded by both the frame and the locked surface, so
// a frame of another size or a depth that does not fit the pitch can never
// write outside the surface.
void ConvertInto(const SurfaceDesc& desc, const Surface& frame, int32_t bpp) {
    const int32_t bytes = BytesPerPixel(bpp);
    if (!desc.pixels || bytes == 0 || desc.pitchBytes <= 0) return;  // other depths: nothing written
    const int32_t width = std::min({frame.width, static_cast<int32_t>(desc.width), desc.pitchBytes / bytes});
    const int32_t rows = std::min(frame.height, static_cast<int32_t>(desc.height));
    ConvertFrame(static_cast<uint8_t*>(desc.pixels), desc.pitchBytes, frame.pixels, frame.width, width, rows, bpp,
                 ActiveConvertKernels());
}

WinRect ToWin(const Rect& r) { return WinRect{r.left, r.top, r.right, r.bottom}; }

// The bands of clientRect around frameRect, black: they are filled every
// frame, since nothing else draws there. A frame that fills the client
// area (at its own size, or stretched) has none.
void FillBars(const DisplayState& display, const WindowState& window) {
    const Rect& c = window.clientRect;
    const Rect& f = window.frameRect;
    const WinRect bands[] = {{c.left, c.top, c.right, f.top},
                             {c.left, f.bottom, c.right, c.bottom},
                             {c.left, f.top, f.left, f.bottom},
                             {f.right, f.top, c.right, f.bottom}};
    for (const WinRect& band : bands) {
        if (band.right > band.left && band.bottom > band.top) ColorFill(display.primarySurface, &band, 0, DDBLT_WAIT);
    }
}

// In a window the copy stretches the frame into frameRect; in full screen
// a frame at its own size goes unstretched to its corner.
DisplayResult CopyToScreen(const DisplayState& display, const HostInterface& host) {
    const Rect& f = GetWindowState().frameRect;
    const bool ownSize = f.right - f.left == host.videoWidth && f.bottom - f.top == host.videoHeight;
    if (!host.windowed && ownSize)
        return BltFast(display.primarySurface, f.left, f.top, display.backSurface, nullptr, DDBLTFAST_WAIT);
    const WinRect dest = ToWin(f);
    return Blt(display.primarySurface, &dest, display.backSurface, nullptr, DDBLT_WAIT);
}

}  // namespace

void PresentFrame(const HostInterface& host) {
    const DisplayState& display = GetDisplayState();
    const Surface* frame = GetFrameBuffer();
    // Without surfaces (a failed back surface or rebuild) there is nothing to show.
    if (!display.backSurface || !display.primarySurface || !frame || !frame->pixels) return;

    SurfaceDesc desc;
    if (LockBackSurface(display.backSurface, &desc) < 0) {
        Log("Lock Failed, restoring surface..\n");
        RestoreSurface(display.backSurface);
        if (LockBackSurface(display.backSurface, &desc) < 0) return;
        Log("Restore & Lock ok.\n");
    }
    ConvertInto(desc, *frame, host.videoBpp);
    UnlockSurface(display.backSurface, nullptr);

    FillBars(display, GetWindowState());
    const DisplayResult r = CopyToScreen(display, host);
    if (r < 0) Log("Blit failed: 0x%x\n", static_cast<uint32_t>(r));
    if (r == DDERR_SURFACELOST) {
        Log("bb -> fb blit: 0x%x\n", static_cast<uint32_t>(r));
        RestoreSurface(display.primarySurface);
        CopyToScreen(display, host);  // the mode's own copy; its result is not examined
    }
}

}  // namespace zyn
