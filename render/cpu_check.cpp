// render/cpu_check.cpp - the processor check, from the platform layer when it
// is linked in, otherwise from the compiler's own cpuid support (which also
// asks the OS whether it saves the wide registers).
#include "render/cpu_check.h"

#if ZYNOR_RENDER_PLATFORM_CPU
#include "platform/os.h"
#endif

namespace zyn {

namespace {

RendererCpu Detect() {
    RendererCpu cpu;
#if ZYNOR_RENDER_PLATFORM_CPU
    const plat::CpuFeatures& f = plat::GetCpuFeatures();
    cpu.processorType = f.processorType;
    cpu.mmx = f.mmx;
    cpu.sse2 = f.sse2;
    cpu.avx2 = f.avx2;
#elif defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    cpu.mmx = __builtin_cpu_supports("mmx");
    cpu.sse2 = __builtin_cpu_supports("sse2");
    cpu.avx2 = __builtin_cpu_supports("avx2");
#else
    cpu.processorType = 0;
#endif
    return cpu;
}

}  // namespace

const RendererCpu& GetRendererCpu() {
    static const RendererCpu cpu = Detect();
    return cpu;
}

}  // namespace zyn
