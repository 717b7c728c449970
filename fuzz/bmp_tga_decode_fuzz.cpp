// fuzz/bmp_tga_decode_fuzz.cpp - the BMP and TGA decoder with stb_image
// compiled into this program (a header library), so that coverage, the
// address and the memory sanitizer see inside stb too, not only our checks
// around it. A decoded image must be within the bounds and every one of its
// bytes initialised: the sum reads them all.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zyn::imagetool;
    if (!LooksLikeBmp(data, size) && !LooksLikeTga(data, size)) return 0;
    Decoded image;
    if (!DecodeBmpOrTga(data, size, &image)) {
        if (image.pixels) __builtin_trap();  // a failure hands out nothing
        return 0;
    }
    if (!image.pixels || !SizeAllowed(image.width, image.height)) __builtin_trap();
    const size_t bytes = size_t(image.width) * size_t(image.height) * 4;
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum += image.pixels[i];
    // A branch on the sum: the memory sanitizer reports it when any byte was
    // never written.
    if (sum == 0xFFFFFFFFu) std::abort();
    std::free(image.pixels);
    return 0;
}
