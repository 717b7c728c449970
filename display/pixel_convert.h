// display/pixel_convert.h - conversion of 32-bit frame pixels (0xAARRGGBB) to
// the display's 32-, 24- (B, G, R bytes) and 16-bit (RGB565 by truncation)
// formats. A scalar reference and vector versions that give the same bytes;
// the best available is chosen once. Pure functions, any thread.
#pragma once

#include <cstdint>

namespace zyn {

// Row converters: `count` pixels from src to dst; dst need not be aligned.
struct ConvertKernels {
    const char* name;
    void (*to24)(uint8_t* dst, const uint32_t* src, int32_t count);
    void (*to16)(uint8_t* dst, const uint32_t* src, int32_t count);
};

enum class ConvertPath { scalar, ssse3, avx2 };

const char* ConvertPathName(ConvertPath path);
bool ConvertPathAvailable(ConvertPath path);  // compiled in and offered by this processor
const ConvertKernels& ConvertKernelsFor(ConvertPath path);  // scalar when unavailable
const ConvertKernels& ScalarConvertKernels();
// The best available path, or the one ZYNOR_CONVERT (scalar, ssse3, avx2)
// names when it is available. Chosen on first use.
const ConvertKernels& ActiveConvertKernels();

// One frame pixel in the 16-bit display format.
constexpr uint16_t PackRgb565(uint32_t pixel) {
    return static_cast<uint16_t>(((pixel >> 8) & 0xF800u) | ((pixel >> 5) & 0x07E0u) | ((pixel >> 3) & 0x001Fu));
}

// Converts width x height pixels of a frame whose rows are srcPitchWords
// apart into rows pitchBytes apart at dst, by depth 32, 24 or 16. Any other
// depth writes nothing and returns false. The caller guarantees pitchBytes >=
// width * bytes per pixel and room for height rows.
bool ConvertFrame(uint8_t* dst, int32_t pitchBytes, const uint32_t* src, int32_t srcPitchWords, int32_t width,
                  int32_t height, int32_t bpp, const ConvertKernels& kernels);
inline int32_t BytesPerPixel(int32_t bpp) { return bpp == 32 ? 4 : bpp == 24 ? 3 : bpp == 16 ? 2 : 0; }

}  // namespace zyn
