// display/convert_select.cpp - which conversion path runs, chosen once from
// the processor (ZYNOR_CONVERT may ask for a lower one), and the whole-frame
// conversion that presentation and the benchmarks call.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "display/convert_kernels.h"
#include "platform/os.h"

namespace zyn {

namespace {

const ConvertKernels kScalar{"scalar", &ConvertRow24Scalar, &ConvertRow16Scalar};
#if ZYNOR_CONVERT_X86
const ConvertKernels kSsse3{"ssse3", &ConvertRow24Ssse3, &ConvertRow16Ssse3};
const ConvertKernels kAvx2{"avx2", &ConvertRow24Avx2, &ConvertRow16Avx2};
#endif

ConvertPath ChoosePath() {
    if (const char* asked = plat::GetEnvSetting(plat::EnvSetting::Convert)) {
        for (ConvertPath p : {ConvertPath::scalar, ConvertPath::ssse3, ConvertPath::avx2})
            if (std::strcmp(asked, ConvertPathName(p)) == 0 && ConvertPathAvailable(p)) return p;
    }
    for (ConvertPath p : {ConvertPath::avx2, ConvertPath::ssse3})
        if (ConvertPathAvailable(p)) return p;
    return ConvertPath::scalar;
}

}  // namespace

const char* ConvertPathName(ConvertPath path) {
    switch (path) {
    case ConvertPath::ssse3: return "ssse3";
    case ConvertPath::avx2: return "avx2";
    default: return "scalar";
    }
}

bool ConvertPathAvailable(ConvertPath path) {
    switch (path) {
    case ConvertPath::scalar: return true;
#if ZYNOR_CONVERT_X86
    case ConvertPath::ssse3: return plat::GetCpuFeatures().ssse3;
    case ConvertPath::avx2: return plat::GetCpuFeatures().avx2;
#endif
    default: return false;
    }
}

const ConvertKernels& ScalarConvertKernels() { return kScalar; }

const ConvertKernels& ConvertKernelsFor(ConvertPath path) {
    if (!ConvertPathAvailable(path)) return kScalar;
#if ZYNOR_CONVERT_X86
    if (path == ConvertPath::avx2) return kAvx2;
    if (path == ConvertPath::ssse3) return kSsse3;
#endif
    return kScalar;
}

const ConvertKernels& ActiveConvertKernels() {
    static const ConvertKernels& active = ConvertKernelsFor(ChoosePath());
    return active;
}

bool ConvertFrame(uint8_t* dst, int32_t pitchBytes, const uint32_t* src, int32_t srcPitchWords, int32_t width,
                  int32_t height, int32_t bpp, const ConvertKernels& kernels) {
    void (*row)(uint8_t*, const uint32_t*, int32_t) = nullptr;
    if (bpp == 24) row = kernels.to24;
    else if (bpp == 16) row = kernels.to16;
    else if (bpp != 32) return false;
    if (width <= 0 || height <= 0) return true;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (bpp == 32 && static_cast<size_t>(pitchBytes) == rowBytes && srcPitchWords == width) {
        std::memcpy(dst, src, rowBytes * static_cast<size_t>(height));
        return true;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = dst + static_cast<ptrdiff_t>(y) * pitchBytes;
        const uint32_t* in = src + static_cast<ptrdiff_t>(y) * srcPitchWords;
        if (row) row(out, in, width);
        else std::memcpy(out, in, rowBytes);
    }
    return true;
}

}  // namespace zyn
