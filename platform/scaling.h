// platform/scaling.h - where a game's frame shows in an area of the screen,
// and the way back for a pointer: whole multiples of its pixels centred
// with black bars around (the default), the largest size that keeps its
// aspect, or stretched over the whole area. The one arithmetic of every
// place that scales the frame (the display's copies in a window and in full
// screen, a browser's canvas). Pure; any thread.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zyn::plat {

enum class ScaleFit : uint8_t {
    Integer,  // whole multiples; an area smaller than the frame shrinks it as Aspect does
    Aspect,   // as large as fits with the frame's aspect, any scale
    Stretch,  // the whole area, the aspect not kept
};

// "integer", "aspect", "stretch"; false for any other name.
bool ScaleFitFromName(const char* name, ScaleFit* out);
const char* ScaleFitName(ScaleFit fit);

// The frame's rectangle inside `area`, centred (a pixel more of the bars
// goes right and down). Empty, at the area's corner, when the area or the
// frame is empty.
WinRect FitFrame(int32_t frameWidth, int32_t frameHeight, const WinRect& area, ScaleFit fit);

// The largest whole scale, at least 1, at which a frame of that size fits
// into roomWidth x roomHeight.
int32_t LargestWholeScale(int32_t frameWidth, int32_t frameHeight, int32_t roomWidth, int32_t roomHeight);

// One axis of a pointer: a position in the area's pixels to the frame's
// pixels, for a frame of `frameSize` pixels shown from `start` to `end`:
// (position - start) / ((end - start) / frameSize), in double precision and
// in that order, so that a frame shown at its own size at 0 gives the
// position itself. 0 when that is not finite (an empty frame).
double AreaToFrame(double position, int32_t start, int32_t end, int32_t frameSize);
// The other way: start + value x ((end - start) / frameSize).
double FrameToArea(double value, int32_t start, int32_t end, int32_t frameSize);

}  // namespace zyn::plat
