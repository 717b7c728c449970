// render/draw_state_access.h - write access to the one drawing state, for the
// renderer's own files only; everyone else reads it through GetDrawState.
#pragma once

#include "render/render.h"

namespace zyn {

DrawState& MutableDrawState();

// The current target when it can be drawn into (pixels and both sides >= 1),
// else null: before the first display set-up every draw does nothing.
Surface* DrawableTarget();

// The constant weight of the global alpha: trunc(a * 255) modulo 256.
uint32_t GlobalAlpha255(float a);

}  // namespace zyn
