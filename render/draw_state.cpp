// render/draw_state.cpp - the one drawing state and the services that change
// it: target, blend mode, global alpha, colour, and colour packing.
// Main thread only.
#include <cmath>
#include <cstdint>

#include "base/log.h"
#include "render/draw_state_access.h"

namespace zyn {

namespace {

DrawState drawState;

// Truncation toward zero; a value no int32 can hold gives INT32_MIN, as the
// processor's own conversion does, so its low byte is 0.
int32_t Truncate(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

const DrawState& GetDrawState() { return drawState; }
DrawState& MutableDrawState() { return drawState; }

uint32_t GlobalAlpha255(float a) { return static_cast<uint32_t>(Truncate(static_cast<double>(a) * 255.0)) & 0xFFu; }

uint32_t PackColor(int32_t c1, int32_t c2, int32_t c3, int32_t c4) {
    auto low = [](int32_t c) { return static_cast<uint32_t>(c) & 0xFFu; };
    return (low(c4) << 24) | (low(c1) << 16) | (low(c2) << 8) | low(c3);
}

bool SetRenderTarget(Surface* s) {
    if (!s) {
        drawState.currentTarget = drawState.frameBuffer;
        return true;
    }
    if (!s->pixels || s->width < 1 || s->height < 1) return false;
    drawState.currentTarget = s;
    return true;
}

bool SetBlendMode(int32_t mode, int32_t variant) {
    // Each of the two is checked: (0, 32) must not reach the cell of (1, 0),
    // since fills read the pair and the blitter the cell.
    const bool inTable = mode >= 0 && mode < kBlendModes && variant >= 0 && variant < kBlendVariants;
    Blitter cell = inTable ? drawState.blitterTable[static_cast<size_t>(mode * kBlendVariants + variant)] : nullptr;
    if (!cell) {
        Log("WARN: Tried to set an invalide blend mode!\n");
        return false;
    }
    drawState.blitter = cell;
    drawState.blendMode = mode;
    drawState.blendVariant = variant;
    return true;
}

void SelectDefaultBlendMode() {
    drawState.blitter = drawState.blitterTable[1 * kBlendVariants + 0];
    drawState.blendMode = 1;
    drawState.blendVariant = 0;
}

void SetAlpha(float a) {
    if (std::isnan(a) || a < 0.0f)
        drawState.globalAlpha = 0.0f;
    else if (a > 1.0f)
        drawState.globalAlpha = 1.0f;
    else
        drawState.globalAlpha = a;
}

uint32_t SetColor(float r, float g, float b, float a) {
    auto channel = [](float v) { return Truncate(static_cast<double>(v) * 255.0); };
    drawState.drawColor = PackColor(channel(r), channel(g), channel(b), channel(a));
    return drawState.drawColor;
}

void SetFrameBuffer(Surface* frameBuffer) {
    drawState.frameBuffer = frameBuffer;
    drawState.currentTarget = frameBuffer;
}

Surface* GetFrameBuffer() { return drawState.frameBuffer; }

void ResetDrawState() {
    drawState.currentTarget = drawState.frameBuffer;
    SelectDefaultBlendMode();
    drawState.globalAlpha = 0.0f;
    drawState.drawColor = 0;
}

Surface* DrawableTarget() {
    Surface* t = drawState.currentTarget;
    return t && t->pixels && t->width > 0 && t->height > 0 ? t : nullptr;
}

}  // namespace zyn
