// platform/soft/capture.cpp - surface pixels to an RGB PNG.
#include "platform/soft/capture.h"

#include <vector>

#include "platform/common/picture_file.h"

namespace zyn::plat {

bool WriteSurfacePng(const SurfaceObject& surface, const WinRect& r, const std::string& path, std::string* error) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || r.left < 0 || r.top < 0 || r.right > surface.width || r.bottom > surface.height) {
        *error = "nothing to capture into " + path;
        return false;
    }
    const int bpp = surface.format.BytesPerPixel();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = surface.store.data() + static_cast<size_t>(r.top + y) * surface.pitchBytes +
                            static_cast<size_t>(r.left) * bpp;
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x, in += bpp, out += 3) {
            const uint32_t p = DecodePixel(surface.format, in);
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
        }
    }
    return WriteRgbPng(path, w, h, rgb, error);
}

}  // namespace zyn::plat
