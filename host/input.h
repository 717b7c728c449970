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

int32_t GetInputState(int32_t index);
float GetInputValue(int32_t index);
void SetInputState(int32_t index, int32_t value);
int32_t SetInputValue(int32_t index, float value);

}  // namespace zyn
