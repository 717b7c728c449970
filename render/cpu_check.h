// render/cpu_check.h - what the processor offers the renderer: the MMX test
// that picks the blitter table's assignment, and the vector sets of the kernels.
#pragma once

namespace zyn {

struct RendererCpu {
    int processorType = 586;  // 386 and 486 have no MMX
    bool mmx = false;
    bool sse2 = false;
    bool avx2 = false;
};

const RendererCpu& GetRendererCpu();

}  // namespace zyn
