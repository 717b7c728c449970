// platform/soft/primary_picture.h - what reached the in-memory screen of
// the host's window, for backends that copy presentations into the primary
// surface's memory. Main thread.
#pragma once

#include "platform/shown_picture.h"

namespace zyn::plat {

// The window's client area of the primary surface (the whole screen in full
// screen), converted back from the display's format; false without a
// primary surface or when the client area lies off the screen.
bool ReadPrimaryPicture(ShownPicture* out);

}  // namespace zyn::plat
