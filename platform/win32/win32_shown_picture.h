// platform/win32/win32_shown_picture.h - the display's hook for the shown
// picture. Main thread.
#pragma once

#include <windows.h>

namespace zyn::plat {

// After a copy into dest succeeded: when a picture is to be kept and dest is
// the primary surface, reads the copied rectangle back (null: all of it).
void KeepShownAfterCopy(IUnknown* dest, const RECT* destRect);

}  // namespace zyn::plat
