// display/convert_kernels.h - the row converters of each path, shared by the
// selection and the vector files (whose tails use the scalar ones).
#pragma once

#include "display/pixel_convert.h"

namespace zyn {

void ConvertRow24Scalar(uint8_t* dst, const uint32_t* src, int32_t count);
void ConvertRow16Scalar(uint8_t* dst, const uint32_t* src, int32_t count);

// Defined only where compiled in (x86 builds).
void ConvertRow24Ssse3(uint8_t* dst, const uint32_t* src, int32_t count);
void ConvertRow16Ssse3(uint8_t* dst, const uint32_t* src, int32_t count);
void ConvertRow24Avx2(uint8_t* dst, const uint32_t* src, int32_t count);
void ConvertRow16Avx2(uint8_t* dst, const uint32_t* src, int32_t count);

}  // namespace zyn
