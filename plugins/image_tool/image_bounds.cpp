// plugins/image_tool/image_bounds.cpp - the per-image bounds every decoder
// checks before it allocates, and the one allocation of decoded pixels.
// Pure functions, any thread.
#include <cstdlib>

#include "decode.h"

namespace zyn::imagetool {

bool SizeAllowed(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

uint8_t* AllocatePixels(int64_t width, int64_t height) {
    if (!SizeAllowed(width, height)) return nullptr;
    return static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width * height) * 4));
}

}  // namespace zyn::imagetool
