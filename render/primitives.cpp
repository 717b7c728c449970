// render/primitives.cpp - FillRect (plain or blended by the global alpha,
// as the blend mode says) and DrawLine (a 16.16 walk along the major axis).
// The walk skips pixels outside the target instead of writing past it.
#include <cstdint>

#include "render/draw_state_access.h"

namespace zyn {

void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    Surface* target = DrawableTarget();
    if (!target) return;
    const int64_t W = target->width, H = target->height;
    if (w <= 0 || h <= 0 || int64_t{x} + w < 0 || int64_t{y} + h < 0 || x >= W || y >= H) return;

    int64_t cx = x, cy = y, cw = w, ch = h;
    if (cx + cw > W) cw = W - cx;
    if (cy + ch > H) ch = H - cy;
    if (cx < 0) {
        cw += cx;
        cx = 0;
    }
    if (cy < 0) {
        ch += cy;
        cy = 0;
    }
    if (cw <= 0 || ch <= 0) return;

    const DrawState& state = GetDrawState();
    const float a = state.globalAlpha;
    const bool plain = a >= 1.0f || (state.blendMode == 1 && state.blendVariant == 0);
    const bool blended = !plain && state.blendMode == 2 && state.blendVariant == 4;
    uint32_t* first = target->pixels + cy * W + cx;
    const int32_t pitch = target->width, fw = static_cast<int32_t>(cw), fh = static_cast<int32_t>(ch);
    if (plain)
        ActiveKernels().fill(first, pitch, fw, fh, state.drawColor);
    else if (blended)
        ActiveKernels().blendFill(first, pitch, fw, fh, state.drawColor, GlobalAlpha255(a));
}

void DrawLine(int32_t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Surface* target = DrawableTarget();
    if (!target) return;
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
    auto magnitude = [](int64_t v) { return v < 0 ? -v : v; };
    const bool yMajor = magnitude(dy) > magnitude(dx);
    const int64_t major = yMajor ? dy : dx, minor = yMajor ? dx : dy;
    const int64_t count = magnitude(major);
    if (count == 0) return;
    const int64_t step = major < 0 ? -1 : 1;
    const int64_t slope = minor * 65536 / count;  // truncates toward zero

    // Along the major axis only steps k that land inside the target matter;
    // the minor coordinate is tested per pixel.
    const int64_t majorStart = yMajor ? y0 : x0, minorStart = yMajor ? x0 : y0;
    const int64_t majorSize = yMajor ? target->height : target->width;
    const int64_t minorSize = yMajor ? target->width : target->height;
    int64_t first = 0, last = count;  // k in [first, last)
    if (step > 0) {
        if (-majorStart > first) first = -majorStart;
        if (majorSize - majorStart < last) last = majorSize - majorStart;
    } else {
        if (majorStart - majorSize + 1 > first) first = majorStart - majorSize + 1;
        if (majorStart + 1 < last) last = majorStart + 1;
    }

    const uint32_t colour = GetDrawState().drawColor;
    const int64_t pitch = target->width;
    int64_t acc = first * slope;
    for (int64_t k = first; k < last; ++k, acc += slope) {
        const int64_t along = majorStart + k * step, across = minorStart + (acc >> 16);
        if (across < 0 || across >= minorSize) continue;
        const int64_t px = yMajor ? across : along, py = yMajor ? along : across;
        target->pixels[py * pitch + px] = colour;
    }
}

}  // namespace zyn
