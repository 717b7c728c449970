// tools/icon_png.cpp - the host's icon as a PNG file, for the .desktop entry
// of a packaged game: zynor-icon-png OUT.png [SIZE]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/soft/cursor_icon.h"
#include "tools/font_baker/png_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zynor-icon-png OUT.png [SIZE]\n");
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 48;
    const std::vector<uint32_t> pixels = zyn::plat::HostIconPixels(size);
    std::vector<uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (uint32_t p : pixels) {  // 0xAARRGGBB
        rgba.push_back(static_cast<uint8_t>(p >> 16));
        rgba.push_back(static_cast<uint8_t>(p >> 8));
        rgba.push_back(static_cast<uint8_t>(p));
        rgba.push_back(static_cast<uint8_t>(p >> 24));
    }
    std::string error;
    if (!zyn::baker::WritePng(argv[1], size, size, rgba, &error)) {
        std::fprintf(stderr, "zynor-icon-png: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
