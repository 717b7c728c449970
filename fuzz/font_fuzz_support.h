// fuzz/font_fuzz_support.h - what the font fuzz targets share: the scratch
// file through which bytes reach readers that open files by name (one per
// process, named at random for parallel jobs), and the check of a loaded font.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <zynor/font.h>

namespace zyn::fuzz {

// Writes the bytes to this process's scratch file ending in `suffix` and
// returns its path, or an empty text when it cannot be written.
inline std::string WriteScratchFile(const char* suffix, const uint8_t* data, size_t size) {
    static const std::string base = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() / ("zynor_font_fuzz_" + std::to_string(random())))
            .string();
    }();
    const std::string path = base + suffix;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

// A loaded font holds a store for exactly the glyphs with both sides, each
// as large as its size says (the sanitizer sees the last word read).
inline void CheckGlyphs(const BitmapFont& font) {
    for (const Glyph& g : font.glyphs) {
        const bool sized = g.surface.width > 0 && g.surface.height > 0;
        if (sized != (g.surface.pixels != nullptr)) __builtin_trap();
        if (!sized) continue;
        volatile uint32_t last = g.surface.pixels[size_t(g.surface.width) * size_t(g.surface.height) - 1];
        (void)last;
    }
}

}  // namespace zyn::fuzz
