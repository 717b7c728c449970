// platform/common/picture_file.h - what every backend's capture shares: a
// pixel of a display format decoded to 0xFFRRGGBB, and RGB rows written as
// a PNG file. Pure apart from the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::plat {

// bytesPerPixel 1 (grey levels, no palette), 2, 3 or 4; each channel by
// its mask, widened to 8 bits by repeating its bits.
uint32_t DecodeMaskedPixel(int bytesPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                           const uint8_t* pixel);
// rgb: width x height x 3 bytes, rows top first. False, with the reason in
// *error, when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string* error);

}  // namespace zyn::plat
