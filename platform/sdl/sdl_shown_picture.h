// platform/sdl/sdl_shown_picture.h - what a renderer has drawn for the
// coming present, read back. Main thread.
#pragma once

#include <SDL.h>

#include "platform/shown_picture.h"

namespace zyn::plat {

// The renderer's whole output (the window's client area, or the screen in
// full screen), as drawn so far; call before SDL_RenderPresent.
bool ReadRendererPicture(SDL_Renderer* renderer, ShownPicture* out);

}  // namespace zyn::plat
