// fuzz/font_descriptor_fuzz.cpp - ReadFontDescriptor with its image. Input:
// descriptor text, a 0 byte, then the image: width and height (one byte
// each) and RGBA bytes, zero-padded. An in-memory decoder serves that image
// for any non-empty path; glyphs go through the real PrepareSurface.
// Seeds in corpus/font_descriptor_fuzz/ follow that layout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/storage.h"
#include "fuzz/font_fuzz_support.h"
#include "render/render.h"

namespace {

struct Input {
    const uint8_t* image = nullptr;
    size_t imageBytes = 0;
};
Input input;
int outstanding = 0;

bool Load(ImageRecord* record, const char* path) {
    if (path[0] == '\0' || input.imageBytes < 2) return false;
    *record = ImageRecord{};
    record->bitsPerPixel = 32;
    record->width = input.image[0];
    record->height = input.image[1];
    record->flags = IMAGE_HAS_ALPHA;
    const size_t bytes = size_t(record->width) * size_t(record->height) * 4;
    if (bytes == 0) return true;  // success without pixels: must be refused
    record->pixels = static_cast<uint8_t*>(std::calloc(bytes, 1));
    std::memcpy(record->pixels, input.image + 2, std::min(bytes, input.imageBytes - 2));
    ++outstanding;
    return true;
}

void Release(ImageRecord* record) {
    std::free(record->pixels);
    --outstanding;
}

const ImageToolInterface kTool{nullptr, &Release, &Load};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zyn::InstallCacheHooks(&zyn::PrepareSurface, nullptr);
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textBytes = split ? size_t(split - data) : size;
    input.image = split ? split + 1 : nullptr;
    input.imageBytes = split ? size - textBytes - 1 : 0;

    const std::string path = zyn::fuzz::WriteScratchFile(".txt", data, textBytes);
    if (path.empty()) return 0;

    BitmapFont font{};
    font.name = zyn::CopyName(path.c_str());
    if (zyn::ReadFontDescriptorWith(&kTool, &font, path.c_str())) zyn::fuzz::CheckGlyphs(font);
    zyn::ClearFontRecord(&font);
    zyn::ReleaseName(font.name);
    if (outstanding != 0) __builtin_trap();  // every image goes back
    return 0;
}
