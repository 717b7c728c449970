// tools/font_baker/png_writer.cpp - libpng's simplified write interface,
// which reports errors in the image record instead of jumping.
#include "tools/font_baker/png_writer.h"

#include <png.h>

#include <cstring>

namespace zyn::baker {

// Checks that the buffer holds exactly width * height * 4 bytes, so 3x2 pixels need 24, because
// libpng gets only a pointer and reads as much as the sides demand.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgba, std::string* error) {
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        if (error) *error = "image size does not match its pixels";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 keeps 8-bit samples without conversion; the second is the row stride and means
    // rows packed without gaps.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        if (error) *error = "cannot write '" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace zyn::baker
