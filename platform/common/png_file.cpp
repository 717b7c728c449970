// platform/common/png_file.cpp - shown pictures written as RGB PNG files
// through libpng's simplified writer (its own target: the builds of the
// kernels alone have no libpng).
#include <png.h>

#include "platform/shown_picture.h"

namespace zyn::plat {

bool WritePngFile(const std::string& path, const ShownPicture& picture, std::string* error) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0 || picture.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        *error = "nothing to capture into " + path;
        return false;
    }
    std::vector<uint8_t> rgb(picture.pixels.size() * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i];
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), w * 3, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace zyn::plat
