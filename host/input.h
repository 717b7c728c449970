// host/input.h - the polled input arrays and the input services of the
// host table. Main thread only.
#pragma once

#include <cstdint>

namespace zyn {

constexpr int32_t kInputCount = 1024;

struct InputState {
    int32_t inputStates[kInputCount];
    float inputValues[kInputCount];
};

InputState& GetInput();
void ClearInputArrays();  // core start-up: all words and values 0
void ClearMouseButtons(); // display rebuilt: the three button words 0

// The host's writes: a key or button word (ignored outside the array).
void SetInputWord(uint32_t index, int32_t word);

int32_t GetInputState(int32_t index);
float GetInputValue(int32_t index);
void SetInputState(int32_t index, int32_t value);
// Also moves the system cursor when index is MOUSE_X or MOUSE_Y.
int32_t SetInputValue(int32_t index, float value);

// Truncation toward zero that stays defined for every double: NaN gives 0,
// values beyond the int32 range give its end.
int32_t TruncateToInt32(double value);

}  // namespace zyn
