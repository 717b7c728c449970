// render/blitters.cpp - what each blitter does with the global alpha and the
// source's flags: the shortcuts (block copy, mask copy) and the weighted
// paths, all run by the kernel table in force. A source whose pixels overlap
// the target's goes through the scalar kernels, whose pixel order defines it.
#include <cstdint>

#include "render/blitters.h"
#include "render/draw_state_access.h"

namespace zyn {

namespace {

// Compares the whole pixel stores, not the rectangles drawn, so two separate areas of one surface
// still count as overlapping. The ranges are half-open: a 16 x 16 store is 1024 bytes, and one
// beginning exactly 1024 bytes later does not overlap it.
bool StoresOverlap(const Surface& a, const Surface& b) {
    auto begin = [](const Surface& s) { return reinterpret_cast<uintptr_t>(s.pixels); };
    auto end = [&](const Surface& s) { return begin(s) + uintptr_t(s.width) * uintptr_t(s.height) * 4; };
    return begin(a) < end(b) && begin(b) < end(a);
}

struct Job {
    PixelRect rect;
    const BlitKernels* kernels;
};

// The size comes from d alone and s gives only the starting pixel, so s must span at least as many
// pixels as d. Rows have no padding, hence pitch equals width: on a target 640 wide, top 2 and
// left 5 start at pixel 1285.
Job MakeJob(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    PixelRect r;
    r.dst = target.pixels + int64_t{d.top} * target.width + d.left;
    r.src = source.pixels + int64_t{s.top} * source.width + s.left;
    r.dstPitchWords = target.width;
    r.srcPitchWords = source.width;
    r.width = d.right - d.left;
    r.height = d.bottom - d.top;
    return {r, StoresOverlap(source, target) ? &ScalarKernels() : &ActiveKernels()};
}

}  // namespace

void BlitBox(const Surface&, const Rect&, Surface&, const Rect& d) {
    DrawState& state = MutableDrawState();
    // SetColor overwrites the shared draw colour, so the caller's colour is kept here and put back
    // after the fill.
    const uint32_t kept = state.drawColor;
    SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    FillRect(d.left, d.top, d.right - d.left, d.bottom - d.top);
    state.drawColor = kept;
}

// A real function rather than a null cell, because SetBlendMode refuses a mode whose cell is null.
void BlitNone(const Surface&, const Rect&, Surface&, const Rect&) {}

void BlitCopy(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    Job job = MakeJob(source, s, target, d);
    job.kernels->copy(job.rect);
}

// Global alpha is only a gate here: the alphaTest kernel receives no weight, so 0.25 and 0.75 draw
// alike.
void BlitAlphaTest(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    const float a = GetDrawState().globalAlpha;
    if (a <= 0.0f) return;
    Job job = MakeJob(source, s, target, d);
    if (a >= 1.0f && !source.hasAlpha)
        job.kernels->copy(job.rect);
    else
        job.kernels->alphaTest(job.rect);
}

// Ignores the global alpha altogether, so it adds at full strength even when that is 0.
void BlitAdd(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    Job job = MakeJob(source, s, target, d);
    job.kernels->add(job.rect);
}

void BlitScaledAdd(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    const float a = GetDrawState().globalAlpha;
    if (a <= 0.0f) return;
    Job job = MakeJob(source, s, target, d);
    // Full alpha and no source alpha leave nothing to weight, so the plain add suffices; otherwise
    // 0.5 becomes the weight trunc(127.5) = 127.
    if (a >= 1.0f && !source.hasAlpha)
        job.kernels->add(job.rect);
    else if (source.hasAlpha)
        job.kernels->scaledAddAlpha(job.rect, GlobalAlpha255(a));
    else
        job.kernels->scaledAddConst(job.rect, GlobalAlpha255(a));
}

void BlitBlend(const Surface& source, const Rect& s, Surface& target, const Rect& d) {
    const float a = GetDrawState().globalAlpha;
    if (a <= 0.0f) return;
    Job job = MakeJob(source, s, target, d);
    // The order matters: a source without alpha is copied before its mask flag is looked at, and
    // the mask copy serves only full global alpha. At 0.5 a mask source with alpha is blended with
    // weight 127.
    if (a >= 1.0f && !source.hasAlpha)
        job.kernels->copy(job.rect);
    else if (a >= 1.0f && source.alphaIsMask)
        job.kernels->maskCopy(job.rect);
    else if (source.hasAlpha)
        job.kernels->blendAlpha(job.rect, GlobalAlpha255(a));
    else
        job.kernels->blendConst(job.rect, GlobalAlpha255(a));
}

}  // namespace zyn
