// render/init_renderer.cpp - InitRenderer: the processor check that picks the
// blitter table's assignment, the table itself, and the vector kernels.
// Called once by display start-up, before anything draws.
#include <cstring>

#include "base/log.h"
#include "platform/os.h"
#include "render/blitters.h"
#include "render/draw_state_access.h"

namespace zyn {

namespace {

constexpr char kNoMmxVariable[] = "ZYNOR_NO_MMX";

// ZYNOR_NO_MMX=1 forces the assignment for processors without MMX. Processors
// outside the x86 family (type 0) compute the same arithmetic in scalar code
// and take the assignment with MMX.
bool HasMmx() {
    const char* forced = plat::GetEnvSetting(kNoMmxVariable);
    if (forced && std::strcmp(forced, "1") == 0) return false;
    const plat::CpuFeatures& cpu = plat::GetCpuFeatures();
    if (cpu.processorType == 0) return true;
    if (cpu.processorType == 386 || cpu.processorType == 486) return false;
    return cpu.mmx;
}

}  // namespace

void InitRenderer() {
    DrawState& state = MutableDrawState();
    state.blitterTable.fill(nullptr);
    state.hasMmx = HasMmx();
    auto cell = [&](int32_t mode, int32_t variant) -> Blitter& { return state.blitterTable[mode * kBlendVariants + variant]; };
    cell(0, 0) = BlitBox;
    cell(0, 1) = BlitNone;
    cell(1, 0) = BlitCopy;
    cell(1, 1) = state.hasMmx ? BlitAdd : BlitAlphaTest;
    cell(2, 1) = state.hasMmx ? BlitScaledAdd : BlitAlphaTest;
    cell(2, 4) = state.hasMmx ? BlitBlend : BlitAlphaTest;

    UseVectorPath(ChooseVectorPath());
    Log("> blitters: %s%s\n", VectorPathName(state.vectorPath), state.hasMmx ? "" : ", without MMX");
}

}  // namespace zyn
