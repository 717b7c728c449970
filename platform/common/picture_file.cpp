// platform/common/picture_file.cpp - pixel decoding and libpng's simplified writer.
#include "platform/common/picture_file.h"

#include <png.h>

namespace zyn::plat {

uint32_t DecodeMaskedPixel(int bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                           const uint8_t* p) {
    uint32_t v = 0;
    switch (bytesPerPixel) {
    case 1: return 0xFF000000u | p[0] * 0x010101u;  // no palette: grey levels
    case 2: v = p[0] | p[1] << 8; break;
    case 3: v = p[0] | p[1] << 8 | p[2] << 16; break;
    default: v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; break;
    }
    // Each channel widened to 8 bits by repeating its bits.
    auto channel = [v](uint32_t mask) -> uint32_t {
        if (!mask) return 0;
        const int bits = __builtin_popcount(mask);
        const uint32_t c = (v & mask) >> __builtin_ctz(mask);
        if (bits >= 8) return (c >> (bits - 8)) & 0xFF;
        uint32_t out = 0;
        int have = 0;
        for (; have < 8; have += bits) out = (out << bits) | c;
        return (out >> (have - 8)) & 0xFF;
    };
    return 0xFF000000u | channel(redMask) << 16 | channel(greenMask) << 8 | channel(blueMask);
}

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace zyn::plat
