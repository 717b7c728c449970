// render/prepare_surface.cpp - the cache's preparation hook: decoded pixels
// (bytes R G B A in memory) become pixel words 0xAARRGGBB, and the surface
// learns whether its alpha is a mask (0 or 255 only). Main thread only.
#include <cstring>

#include "base/log.h"
#include "render/render.h"

namespace zyn {

bool PrepareSurface(Surface* s) {
    if (!s) {
        Log("(no pixels for surface) ");
        return true;
    }
    if (!s->pixels) {
        Log("(no pixels for surface) ");
    } else {
        s->alphaIsMask = 1;
        const size_t count = s->width > 0 && s->height > 0 ? size_t(s->width) * size_t(s->height) : 0;
        auto* bytes = reinterpret_cast<unsigned char*>(s->pixels);
        bool mask = true;
        for (size_t i = 0; i < count; ++i, bytes += 4) {
            const uint32_t word = PackColor(bytes[0], bytes[1], bytes[2], bytes[3]);
            mask &= bytes[3] == 0 || bytes[3] == 255;
            std::memcpy(bytes, &word, 4);
        }
        if (!mask) s->alphaIsMask = 0;
    }
    s->hwSurface = 0;
    return true;
}

}  // namespace zyn
