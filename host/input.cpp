// host/input.cpp - the polled input arrays: state words by virtual-key code
// and mouse button index, values for the mouse position. Main thread.
#include "host/input.h"

#include <zynor/input.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "display/window_state.h"
#include "host/host.h"
#include "platform/scaling.h"
#include "platform/window.h"

namespace zyn {

namespace {
InputState input;
bool InRange(int32_t index) { return index >= 0 && index < kInputCount; }
}  // namespace

InputState& GetInput() { return input; }

void ClearInputArrays() { std::memset(&input, 0, sizeof input); }

void ClearMouseButtons() {
    for (int32_t index : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE}) input.inputStates[index] = 0;
}

void SetInputWord(uint32_t index, int32_t word) {
    if (index < static_cast<uint32_t>(kInputCount)) input.inputStates[index] = word;
}

// Out-of-range indices read 0 and write nothing rather than touch memory
// beyond the arrays.
int32_t GetInputState(int32_t index) {
    if (!InRange(index)) return 0;
    int32_t word = input.inputStates[index];
    input.inputStates[index] = word & ~INPUT_PRESSED;
    return word;
}

float GetInputValue(int32_t index) { return InRange(index) ? input.inputValues[index] : 0.0f; }

void SetInputState(int32_t index, int32_t value) {
    if (InRange(index)) input.inputStates[index] = value;
}

// The logical values go to the screen pixel where the frame shows them (at
// its own size, the client origin plus the values); the move makes the
// platform send a mouse move, which rewrites both values.
int32_t SetInputValue(int32_t index, float value) {
    if (!InRange(index)) return 0;
    input.inputValues[index] = value;
    if (index == MOUSE_X || index == MOUSE_Y) {
        const Rect& f = GetWindowState().frameRect;
        const HostInterface& host = GetHostCore().table;
        plat::SetCursorPos(
            TruncateToInt32(plat::FrameToArea(input.inputValues[MOUSE_X], f.left, f.right, host.videoWidth)),
            TruncateToInt32(plat::FrameToArea(input.inputValues[MOUSE_Y], f.top, f.bottom, host.videoHeight)));
    }
    return 0;
}

int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

}  // namespace zyn
