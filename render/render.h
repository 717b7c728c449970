// render/render.h - the software renderer's services: colour packing, surface
// preparation, the drawing state (target, blend mode, global alpha, colour),
// bitmaps, filled rectangles and lines. Main thread only; nothing is locked.
// Every draw clips against the current target and draws nothing without one.
#pragma once

#include <array>
#include <cstdint>

#include <zynor/surface.h>

#include "render/kernels.h"

namespace zyn {

// (source, S, target, D): S and D are clipped to their surfaces and equal in size.
using Blitter = void (*)(const Surface& source, const Rect& s, Surface& target, const Rect& d);

inline constexpr int32_t kBlendModes = 32;
inline constexpr int32_t kBlendVariants = 32;

struct DrawState {
    Surface* frameBuffer = nullptr;    // the display's frame buffer, the default target
    Surface* currentTarget = nullptr;  // null until the first display set-up
    int32_t blendMode = 1;
    int32_t blendVariant = 0;
    Blitter blitter = nullptr;         // none until InitRenderer and mode (1, 0)
    float globalAlpha = 0.0f;
    uint32_t drawColor = 0;            // 0xAARRGGBB
    std::array<Blitter, kBlendModes * kBlendVariants> blitterTable{};  // mode * 32 + variant
    bool hasMmx = false;               // which of the two table assignments is in force
    VectorPath vectorPath = VectorPath::scalar;  // kernels used by the blitters and fills
    const BlitKernels* kernels = nullptr;        // null until InitRenderer: the scalar ones
};

const DrawState& GetDrawState();

// Low 8 bits of each: c1 -> red, c2 -> green, c3 -> blue, c4 -> alpha.
uint32_t PackColor(int32_t c1, int32_t c2, int32_t c3, int32_t c4);
// The cache's preparation hook: decoded bytes R G B A become pixel words.
bool PrepareSurface(Surface* s);

bool SetRenderTarget(Surface* s);  // null: the frame buffer
bool SetBlendMode(int32_t mode, int32_t variant);
void SetAlpha(float a);
uint32_t SetColor(float r, float g, float b, float a);

// Display start-up calls InitRenderer once, then SelectDefaultBlendMode; every
// display set-up calls SetFrameBuffer, which also makes it the current target.
// InitRenderer logs "> blitters: <path>\n" (", without MMX" when that table is
// in force). Environment: ZYNOR_NO_MMX=1 forces the table assignment without
// MMX; ZYNOR_BLITTERS=scalar|sse2|avx2 asks for a lower vector path.
void InitRenderer();
void SelectDefaultBlendMode();  // mode 1 variant 0, directly, without a log line
void SetFrameBuffer(Surface* frameBuffer);
Surface* GetFrameBuffer();
// The state a program finds at its Init: the frame buffer as the target
// (a surface of the program's own may be about to go with its library),
// mode 1 variant 0, alpha 0, colour 0. The blitter table stays.
void ResetDrawState();

void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
void DrawLine(int32_t ignored, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void DrawBitmap(Surface* s, int32_t x, int32_t y);
void DrawBitmapRegion(Surface* s, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t ex, int32_t ey);

}  // namespace zyn
