// tools/font_baker/png_writer.h - writes 8-bit RGBA images as PNG (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::baker {

// rgba: width * height * 4 bytes, rows from the top.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace zyn::baker
