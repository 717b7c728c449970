// render/kernel_select.cpp - which kernel table is in force. The choice is
// made at InitRenderer from the processor (ZYNOR_BLITTERS may ask for a
// lower one); tests and benchmarks switch it to compare the paths.
#include <cstring>

#include "platform/os.h"
#include "render/draw_state_access.h"
#include "render/kernels.h"

namespace zyn {

const char* VectorPathName(VectorPath path) {
    switch (path) {
    case VectorPath::sse2: return "sse2";
    case VectorPath::avx2: return "avx2";
    default: return "scalar";
    }
}

bool VectorPathAvailable(VectorPath path) {
    switch (path) {
    case VectorPath::scalar: return true;
#if ZYNOR_X86_KERNELS
    case VectorPath::sse2: return plat::GetCpuFeatures().sse2;
    case VectorPath::avx2: return plat::GetCpuFeatures().avx2;
#endif
    default: return false;
    }
}

VectorPath ChooseVectorPath() {
    if (const char* asked = plat::GetEnvSetting(plat::EnvSetting::Blitters)) {
        for (VectorPath p : {VectorPath::scalar, VectorPath::sse2, VectorPath::avx2})
            if (std::strcmp(asked, VectorPathName(p)) == 0 && VectorPathAvailable(p)) return p;
    }
    for (VectorPath p : {VectorPath::avx2, VectorPath::sse2})
        if (VectorPathAvailable(p)) return p;
    return VectorPath::scalar;
}

const BlitKernels& KernelsFor(VectorPath path) {
    if (!VectorPathAvailable(path)) return ScalarKernels();
#if ZYNOR_X86_KERNELS
    if (path == VectorPath::avx2) return kAvx2Kernels;
    if (path == VectorPath::sse2) return kSse2Kernels;
#endif
    return ScalarKernels();
}

const BlitKernels& ActiveKernels() {
    const BlitKernels* k = GetDrawState().kernels;
    return k ? *k : ScalarKernels();
}

void UseVectorPath(VectorPath path) {
    DrawState& state = MutableDrawState();
    state.vectorPath = VectorPathAvailable(path) ? path : VectorPath::scalar;
    state.kernels = &KernelsFor(state.vectorPath);
}

}  // namespace zyn
