// host/input.cpp - the polled input arrays: state words by virtual-key code
// and mouse button index, values for the mouse position. Main thread.
#include "host/input.h"

#include <cstring>

namespace zyn {

namespace {
InputState input;
bool InRange(int32_t index) { return index >= 0 && index < kInputCount; }
}  // namespace

InputState& GetInput() { return input; }

void ClearInputArrays() { std::memset(&input, 0, sizeof input); }

// Out-of-range indices read 0 and write nothing rather than touch memory
// beyond the arrays.
int32_t GetInputState(int32_t index) {
    if (!InRange(index)) return 0;
    int32_t word = input.inputStates[index];
    input.inputStates[index] = word & ~1;
    return word;
}

float GetInputValue(int32_t index) { return InRange(index) ? input.inputValues[index] : 0.0f; }

void SetInputState(int32_t index, int32_t value) {
    if (InRange(index)) input.inputStates[index] = value;
}

int32_t SetInputValue(int32_t index, float value) {
    if (InRange(index)) input.inputValues[index] = value;
    return 0;
}

}  // namespace zyn
