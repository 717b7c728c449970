// render/kernels.h - the rectangle loops behind the blitters and fills, in a
// scalar reference and in vector versions (SSE2, AVX2, AVX-512) that give the
// same bits.
// One table of them is in force, chosen at InitRenderer; tests and benchmarks
// may pick another. Stride of every surface: its width in words.
#pragma once

#include <cstdint>

namespace zyn {

struct PixelRect {
    uint32_t* dst;
    const uint32_t* src;
    int32_t dstPitchWords;
    int32_t srcPitchWords;
    int32_t width;
    int32_t height;
};

// a255 is the constant weight taken from the global alpha (0..255).
struct BlitKernels {
    const char* name;
    void (*copy)(const PixelRect& r);
    void (*add)(const PixelRect& r);
    void (*maskCopy)(const PixelRect& r);     // pixels with alpha != 0
    void (*alphaTest)(const PixelRect& r);    // pixels with alpha > 128
    void (*blendConst)(const PixelRect& r, uint32_t a255);      // weight a255
    void (*blendAlpha)(const PixelRect& r, uint32_t a255);      // weight (alpha * a255) >> 8
    void (*scaledAddConst)(const PixelRect& r, uint32_t a255);
    void (*scaledAddAlpha)(const PixelRect& r, uint32_t a255);
    void (*fill)(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color);
    void (*blendFill)(uint32_t* dst, int32_t pitchWords, int32_t w, int32_t h, uint32_t color, uint32_t a255);
};

enum class VectorPath { scalar, sse2, avx2, avx512 };

const char* VectorPathName(VectorPath path);
// Compiled in and offered by this processor.
bool VectorPathAvailable(VectorPath path);
// The best available path, or the one ZYNOR_BLITTERS (scalar, sse2, avx2,
// avx512) names if that one is available.
VectorPath ChooseVectorPath();
const BlitKernels& KernelsFor(VectorPath path);  // the scalar table if unavailable

// The table in force, and the reference that overlapping source and target use.
const BlitKernels& ActiveKernels();
const BlitKernels& ScalarKernels();
void UseVectorPath(VectorPath path);

// The copy of every vector path: rows by memcpy (source and target apart).
void CopyRows(const PixelRect& r);

// Defined only where compiled in (see kernel_select.cpp).
extern const BlitKernels kSse2Kernels;
extern const BlitKernels kAvx2Kernels;
extern const BlitKernels kAvx512Kernels;

}  // namespace zyn
