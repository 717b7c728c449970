// render/blitters.h - the blitters of the blend-mode table. Each is called
// with rectangles already clipped to both surfaces and writes only inside D.
#pragma once

#include "render/render.h"

namespace zyn {

void BlitBox(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitNone(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitCopy(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitAlphaTest(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitAdd(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitScaledAdd(const Surface& source, const Rect& s, Surface& target, const Rect& d);
void BlitBlend(const Surface& source, const Rect& s, Surface& target, const Rect& d);

}  // namespace zyn
