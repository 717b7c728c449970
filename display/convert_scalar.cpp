// display/convert_scalar.cpp - the reference conversions, one pixel at a time.
// The vector versions are checked against these byte for byte.
#include "display/convert_kernels.h"

namespace zyn {

void ConvertRow24Scalar(uint8_t* dst, const uint32_t* src, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        const uint32_t p = src[x];
        dst[0] = static_cast<uint8_t>(p);
        dst[1] = static_cast<uint8_t>(p >> 8);
        dst[2] = static_cast<uint8_t>(p >> 16);
        dst += 3;
    }
}

void ConvertRow16Scalar(uint8_t* dst, const uint32_t* src, int32_t count) {
    for (int32_t x = 0; x < count; ++x) {
        const uint16_t word = PackRgb565(src[x]);
        dst[0] = static_cast<uint8_t>(word);
        dst[1] = static_cast<uint8_t>(word >> 8);
        dst += 2;
    }
}

}  // namespace zyn
