// platform/sdl/sdl_shown_picture.cpp - a window's picture read back in
// 0xAARRGGBB words, alpha set.
#include "platform/sdl/sdl_shown_picture.h"

#include <cstdio>

namespace zyn::plat {

bool ReadRendererPicture(SDL_Renderer* renderer, ShownPicture* out) {
    int w = 0, h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels.data(), w * 4) != 0) {
        fprintf(stderr, "platform: the shown picture could not be read: %s\n", SDL_GetError());
        return false;
    }
    for (uint32_t& p : out->pixels) p |= 0xFF000000u;
    return true;
}

bool ReadSurfacePicture(SDL_Surface* surface, ShownPicture* out) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    out->width = surface->w;
    out->height = surface->h;
    out->pixels.assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, out->pixels.data(), surface->w * 4) != 0) {
        fprintf(stderr, "platform: the shown picture could not be read: %s\n", SDL_GetError());
        return false;
    }
    for (uint32_t& p : out->pixels) p |= 0xFF000000u;
    return true;
}

}  // namespace zyn::plat
