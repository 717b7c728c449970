// bench/render_bench_data.cpp - building the shared frames and the sprite
// scene, and wrapping the same pixel stores as pixman and SDL2 images.
#include "render_bench_data.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace zyn::bench {

namespace {

// Fills pixel vectors from seeded generators and shows each one to the renderers as a Surface, a
// pixman image or an SDL surface. The views hold raw pointers into the vectors, so a vector must
// not be resized once wrapped. GetFrame builds a frame on first request and caches it by size; the
// sprite scene borrows its 640 x 480 frame from that cache. Drawing through one target view
// changes what the others see until ResetTarget copies the start pixels back.
Surface Wrap(std::vector<uint32_t>& pixels, int32_t w, int32_t h, uint8_t hasAlpha, uint8_t mask) {
    Surface s{};
    s.width = w;
    s.height = h;
    s.pixels = pixels.data();
    s.hasAlpha = hasAlpha;
    s.alphaIsMask = mask;
    return s;
}

pixman_image_t* Pixman(std::vector<uint32_t>& pixels, int32_t w, int32_t h, pixman_format_code_t format) {
    return pixman_image_create_bits(format, w, h, pixels.data(), w * 4);
}

SDL_Surface* Sdl(std::vector<uint32_t>& pixels, int32_t w, int32_t h, uint32_t format) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, format);
}

std::unique_ptr<Frame> MakeFrame(int32_t w, int32_t h) {
    auto f = std::make_unique<Frame>();
    f->width = w;
    f->height = h;
    const size_t n = size_t(w) * h;
    // The seed depends on the size alone: 640 x 480 gives 640 * 31 + 480 = 20320, so its pixels
    // repeat on every run.
    std::mt19937 rng(uint32_t(w * 31 + h));
    f->alphaPixels.resize(n);
    f->opaquePixels.resize(n);
    f->maskPixels.resize(n);
    f->targetStart.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = static_cast<uint32_t>(rng());
        f->alphaPixels[i] = v;
        f->opaquePixels[i] = v | 0xFF000000u;
        // The lowest alpha bit decides: alpha 0x81 becomes 255 and 0x80 becomes 0, while the
        // colour stays.
        f->maskPixels[i] = (v & 0x00FFFFFFu) | ((v >> 24) & 1 ? 0xFF000000u : 0u);
        f->targetStart[i] = static_cast<uint32_t>(rng()) | 0xFF000000u;
    }
    // This allocates the target's storage, so it must come before the wrapping below; ResetTarget
    // later copies in place and keeps those pointers valid.
    f->targetPixels = f->targetStart;
    f->alpha = Wrap(f->alphaPixels, w, h, 1, 0);
    f->opaque = Wrap(f->opaquePixels, w, h, 0, 0);
    f->mask = Wrap(f->maskPixels, w, h, 1, 1);
    f->target = Wrap(f->targetPixels, w, h, 0, 0);

    f->pmAlpha = Pixman(f->alphaPixels, w, h, PIXMAN_a8r8g8b8);
    f->pmOpaque = Pixman(f->opaquePixels, w, h, PIXMAN_x8r8g8b8);
    f->pmTarget = Pixman(f->targetPixels, w, h, PIXMAN_a8r8g8b8);
    const pixman_color_t half{0, 0, 0, 0x8000};
    f->pmHalf = pixman_image_create_solid_fill(&half);

    f->sdlAlpha = Sdl(f->alphaPixels, w, h, SDL_PIXELFORMAT_ARGB8888);
    f->sdlOpaque = Sdl(f->opaquePixels, w, h, SDL_PIXELFORMAT_RGB888);
    f->sdlTarget = Sdl(f->targetPixels, w, h, SDL_PIXELFORMAT_ARGB8888);
    return f;
}

}  // namespace

void Frame::ResetTarget() { std::copy(targetStart.begin(), targetStart.end(), targetPixels.begin()); }

Frame& GetFrame(int32_t width, int32_t height) {
    static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<Frame>> frames;
    auto& slot = frames[{width, height}];
    // A new size leaves a null slot, which is filled once; later calls share the same Frame.
    if (!slot) slot = MakeFrame(width, height);
    return *slot;
}

SpriteScene& GetSpriteScene() {
    static SpriteScene scene = [] {
        SpriteScene s;
        s.frame = &GetFrame(640, 480);
        std::mt19937 rng(7);
        s.spritePixels.resize(SpriteScene::kSide * SpriteScene::kSide);
        for (uint32_t& p : s.spritePixels) p = static_cast<uint32_t>(rng());
        s.sprite = Wrap(s.spritePixels, SpriteScene::kSide, SpriteScene::kSide, 1, 0);
        s.pmSprite = Pixman(s.spritePixels, SpriteScene::kSide, SpriteScene::kSide, PIXMAN_a8r8g8b8);
        s.sdlSprite = Sdl(s.spritePixels, SpriteScene::kSide, SpriteScene::kSide, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(s.sdlSprite, SDL_BLENDMODE_BLEND);
        // The remainder is 0 to 608 across and 0 to 448 down, so the far edges reach at most 640
        // and 480.
        for (int i = 0; i < SpriteScene::kDraws; ++i)
            s.places.push_back({int(rng() % (640 - SpriteScene::kSide + 1)), int(rng() % (480 - SpriteScene::kSide + 1)),
                                SpriteScene::kSide, SpriteScene::kSide});
        // Moving the scene keeps the vector's heap buffer, so the three sprite views stay valid.
        return s;
    }();
    return scene;
}

}  // namespace zyn::bench
