// bench/render_bench_data.h - the frames, sprites and library images that
// every renderer benchmark shares: one set of pixels per frame size, seen by
// our renderer, pixman and SDL2 alike. Built once, never freed.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "render_ops.h"

namespace zyn::bench {

// Our pixels, seen as pixman and SDL2 images too.
struct Frame : FramePixels {
    pixman_image_t *pmAlpha = nullptr, *pmOpaque = nullptr, *pmTarget = nullptr, *pmHalf = nullptr;
    SDL_Surface *sdlAlpha = nullptr, *sdlOpaque = nullptr, *sdlTarget = nullptr;
};

Frame& GetFrame(int32_t width, int32_t height);

struct SpriteScene : SpritePlaces {
    pixman_image_t* pmSprite = nullptr;
    SDL_Surface* sdlSprite = nullptr;
    Frame* frame = nullptr;
};

SpriteScene& GetSpriteScene();

}  // namespace zyn::bench
