// bench/render_bench_data.cpp - building the shared frames and the sprite
// scene, and wrapping the same pixel stores as pixman and SDL2 images.
#include "render_bench_data.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace zyn::bench {

namespace {

pixman_image_t* Pixman(std::vector<uint32_t>& pixels, int32_t w, int32_t h, pixman_format_code_t format) {
    // The stride is in bytes, w * 4 for 32-bit pixels. pixman works in the vector's own memory
    // without owning it, so the vector must neither grow nor go away while the image is in use.
    return pixman_image_create_bits(format, w, h, pixels.data(), w * 4);
}

SDL_Surface* Sdl(std::vector<uint32_t>& pixels, int32_t w, int32_t h, uint32_t format) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, format);
}

std::unique_ptr<Frame> MakeFrame(int32_t w, int32_t h) {
    auto f = std::make_unique<Frame>();
    // The pixels come first: this call sizes the vectors, and the images made below keep the
    // addresses of their buffers.
    MakeFramePixels(*f, w, h);
    f->pmAlpha = Pixman(f->alphaPixels, w, h, PIXMAN_a8r8g8b8);
    f->pmOpaque = Pixman(f->opaquePixels, w, h, PIXMAN_x8r8g8b8);
    f->pmTarget = Pixman(f->targetPixels, w, h, PIXMAN_a8r8g8b8);
    const pixman_color_t half{0, 0, 0, 0x8000};
    f->pmHalf = pixman_image_create_solid_fill(&half);

    f->sdlAlpha = Sdl(f->alphaPixels, w, h, SDL_PIXELFORMAT_ARGB8888);
    // SDL's RGB888 is 32 bits wide with an unused top byte, which matches pixman's x8r8g8b8.
    f->sdlOpaque = Sdl(f->opaquePixels, w, h, SDL_PIXELFORMAT_RGB888);
    f->sdlTarget = Sdl(f->targetPixels, w, h, SDL_PIXELFORMAT_ARGB8888);
    return f;
}

}  // namespace

Frame& GetFrame(int32_t width, int32_t height) {
    static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<Frame>> frames;
    // A size not seen before inserts a null slot, filled below. The frame lives on the heap, so
    // references handed out earlier survive later insertions.
    auto& slot = frames[{width, height}];
    if (!slot) slot = MakeFrame(width, height);
    return *slot;
}

SpriteScene& GetSpriteScene() {
    static SpriteScene scene = [] {
        SpriteScene s;
        s.frame = &GetFrame(640, 480);
        MakeSpritePlaces(s);
        s.pmSprite = Pixman(s.spritePixels, SpriteScene::kSide, SpriteScene::kSide, PIXMAN_a8r8g8b8);
        s.sdlSprite = Sdl(s.spritePixels, SpriteScene::kSide, SpriteScene::kSide, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_BLEND);
        // Returning by value at most moves the vectors, buffers included, so the pointers already
        // taken from spritePixels still hold.
        return s;
    }();
    return scene;
}

}  // namespace zyn::bench
