// platform/gamepad.h - gamepads as the system reports them: up to four, in
// slots they keep while connected, with the buttons and axes of a common
// game controller (the system's mapping decides which physical control is
// which). Polled by the main loop. Main thread.
#pragma once

#include <cstdint>
#include <string>

namespace zyn::plat {

constexpr int kMaxPads = 4;

// Bits of PadState::buttons, in the order of the common controller layout.
enum PadButton : int {
    kPadA, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick,
    kPadLeftShoulder, kPadRightShoulder, kPadUp, kPadDown, kPadLeft, kPadRight, kPadButtonCount,
};

enum PadAxis : int {
    kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadLeftTrigger, kPadRightTrigger, kPadAxisCount,
};

struct PadState {
    bool connected = false;
    std::string name;                 // as the system names the pad
    uint32_t buttons = 0;             // 1 << PadButton for each held
    float axes[kPadAxisCount] = {};   // sticks -1..1 (x to the right, y down), triggers 0..1
};

// The state of every slot now. A newly connected pad takes the lowest free
// slot; a fifth one is not seen until a slot is free.
void ReadPads(PadState (&pads)[kMaxPads]);

}  // namespace zyn::plat
