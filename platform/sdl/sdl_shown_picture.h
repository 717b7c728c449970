// platform/sdl/sdl_shown_picture.h - what a window shows, read back from
// its renderer before the present or from its own surface. Main thread.
#pragma once

#include <SDL.h>

#include "platform/shown_picture.h"

namespace zyn::plat {

// The renderer's whole output (the window's client area, or the screen in
// full screen), as drawn so far; call before SDL_RenderPresent.
bool ReadRendererPicture(SDL_Renderer* renderer, ShownPicture* out);
// The whole of a window's own surface (locked, when it must be).
bool ReadSurfacePicture(SDL_Surface* surface, ShownPicture* out);

}  // namespace zyn::plat
