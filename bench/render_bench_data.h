// bench/render_bench_data.h - the frames, sprites and library images that
// every renderer benchmark shares: one set of pixels per frame size, seen by
// our renderer, pixman and SDL2 alike. Built once, never freed.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include <zynor/surface.h>

namespace zyn::bench {

struct Frame {
    int32_t width = 0, height = 0;
    // Sources: random colours with random alpha, the same with alpha 255,
    // the same with alpha 0 or 255; the target starts opaque and random.
    std::vector<uint32_t> alphaPixels, opaquePixels, maskPixels, targetPixels, targetStart;
    Surface alpha{}, opaque{}, mask{}, target{};
    pixman_image_t *pmAlpha = nullptr, *pmOpaque = nullptr, *pmTarget = nullptr, *pmHalf = nullptr;
    SDL_Surface *sdlAlpha = nullptr, *sdlOpaque = nullptr, *sdlTarget = nullptr;

    int64_t Pixels() const { return int64_t{width} * height; }
    void ResetTarget();  // back to the starting pixels before each benchmark
};

Frame& GetFrame(int32_t width, int32_t height);

// 10 000 draws of one 32 x 32 sprite with per-pixel alpha onto a 640 x 480
// target, at fixed pseudo-random places wholly inside it.
struct SpriteScene {
    static constexpr int32_t kSide = 32, kDraws = 10000;
    std::vector<uint32_t> spritePixels;
    Surface sprite{};
    std::vector<SDL_Rect> places;
    pixman_image_t* pmSprite = nullptr;
    SDL_Surface* sdlSprite = nullptr;
    Frame* frame = nullptr;
};

SpriteScene& GetSpriteScene();

}  // namespace zyn::bench
