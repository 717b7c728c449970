// platform/soft/primary_picture.cpp - the primary surface's pixels under the
// host's window, decoded.
#include "platform/soft/primary_picture.h"

#include <algorithm>

#include "platform/soft/display_system.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {

bool ReadPrimaryPicture(ShownPicture* out) {
    const SurfaceObject* primary = PrimarySurface();
    if (!primary) return false;
    WinRect r{0, 0, primary->width, primary->height};
    const WindowObject* w = LiveWindow(MainWindow());
    if (!GetWindowSystem().screen.modeSet && w) {
        const WinRect c = ClientRectOnScreen(*w);
        r = WinRect{std::max(c.left, 0), std::max(c.top, 0), std::min(c.right, primary->width),
                    std::min(c.bottom, primary->height)};
    }
    out->width = std::max(r.right - r.left, 0);
    out->height = std::max(r.bottom - r.top, 0);
    out->pixels.clear();
    if (out->width == 0 || out->height == 0) return false;
    out->pixels.reserve(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    const PixelFormat& f = primary->format;
    const int bytes = f.BytesPerPixel();
    for (int y = r.top; y < r.bottom; ++y) {
        const uint8_t* in = primary->store.data() + static_cast<size_t>(y) * primary->pitchBytes +
                            static_cast<size_t>(r.left) * bytes;
        for (int x = r.left; x < r.right; ++x, in += bytes)
            out->pixels.push_back(
                DecodeScreenPixel(static_cast<uint32_t>(bytes), f.redMask, f.greenMask, f.blueMask, in));
    }
    return true;
}

}  // namespace zyn::plat
