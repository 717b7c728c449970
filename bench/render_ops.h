// bench/render_ops.h - what the renderer benchmarks draw, shared by the
// Google Benchmark table beside pixman and SDL2 (render_bench) and the
// portable kernel rows built for x86-64, i686 and Windows (kernel_bench):
// the frames' pixels, our operations and how each is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <zynor/surface.h>

#include "render/kernels.h"

namespace zyn::bench {

inline constexpr uint32_t kFillColour = 0xFF336699u;

// Sources: random colours with random alpha, the same with alpha 255, the
// same with alpha 0 or 255; the target starts opaque and random.
struct FramePixels {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> alphaPixels, opaquePixels, maskPixels, targetPixels, targetStart;
    Surface alpha{}, opaque{}, mask{}, target{};

    int64_t Pixels() const { return int64_t{width} * height; }
    void ResetTarget();  // back to the starting pixels before each benchmark
};
void MakeFramePixels(FramePixels& f, int32_t width, int32_t height);

// 10 000 draws of one 32 x 32 sprite with per-pixel alpha onto a 640 x 480
// target, at fixed pseudo-random places wholly inside it.
struct SpritePlaces {
    static constexpr int32_t kSide = 32, kDraws = 10000;
    std::vector<uint32_t> spritePixels;
    Surface sprite{};
    std::vector<std::pair<int32_t, int32_t>> places;
};
void MakeSpritePlaces(SpritePlaces& s);

struct OurOp {
    const char* name;
    int32_t mode, variant;
    float alpha;
    enum Source { alphaSource, opaque, mask, fill, alphaTest } source;
};
extern const OurOp kOurOps[9];
inline constexpr const OurOp& kSpriteOp = kOurOps[2];  // per-pixel blend

// The drawing state for op on the target, through path.
void StartOurs(Surface& target, const OurOp& op, VectorPath path);
// One draw of op over the top-left w x h of the frame.
void DrawOurs(FramePixels& f, const OurOp& op, int32_t w, int32_t h);
void DrawSprites(SpritePlaces& s);

// The memory limits, with the widest vectors the processor has: a plain
// store loop (the limit of a fill), and a loop that reads the source and the
// target and writes the target in place with no arithmetic (the limit of
// everything that combines two images; memcpy reads one).
void StoreLoop(uint32_t* p, size_t n, uint32_t v);
void ReadTwoWriteOne(uint32_t* d, const uint32_t* s, size_t n);

}  // namespace zyn::bench
