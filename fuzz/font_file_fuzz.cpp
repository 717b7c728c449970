// fuzz/font_file_fuzz.cpp - ReadFontFile on arbitrary bytes. The input is
// written to a scratch file whose name carries ".zft", read into a record
// outside the cache, and released again, so leaks show up as findings.
// Seed: corpus/font_file_fuzz/dejavu_sans_4px.zft, remade with
// zynor-font-baker -s 4 -d seed -o <that path>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "cache/fonts.h"
#include "cache/cache.h"

namespace {

const std::string& ScratchPath() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() /
                ("zynor_font_fuzz_" + std::to_string(random()) + ".zft"))
            .string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = ScratchPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    BitmapFont font{};
    font.name = zyn::CopyName(path.c_str());
    if (zyn::ReadFontFile(&font)) {
        // A font that loads must have a store for every glyph with both sides.
        for (const Glyph& g : font.glyphs) {
            const bool sized = g.surface.width > 0 && g.surface.height > 0;
            if (sized != (g.surface.pixels != nullptr)) __builtin_trap();
            if (sized) {
                volatile uint32_t last = g.surface.pixels[size_t(g.surface.width) * g.surface.height - 1];
                (void)last;
            }
        }
    }
    zyn::ClearFontRecord(&font);
    zyn::ReleaseName(font.name);
    return 0;
}
