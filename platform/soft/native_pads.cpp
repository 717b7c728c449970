// platform/soft/native_pads.cpp - the gamepad slots the backends report
// into, read by ReadPads. Main thread.
#include "platform/soft/native_pads.h"

namespace zyn::plat {
namespace {

PadState pads[kMaxPads];

bool Valid(int slot) { return slot >= 0 && slot < kMaxPads && pads[slot].connected; }

}  // namespace

int NativePadConnected(const std::string& name) {
    for (int slot = 0; slot < kMaxPads; ++slot) {
        if (pads[slot].connected) continue;
        pads[slot] = PadState{};
        pads[slot].connected = true;
        pads[slot].name = name;
        return slot;
    }
    return -1;
}

void NativePadDisconnected(int slot) {
    if (Valid(slot)) pads[slot] = PadState{};
}

void NativePadButton(int slot, int button, bool down) {
    if (!Valid(slot) || button < 0 || button >= kPadButtonCount) return;
    const uint32_t bit = 1u << button;
    pads[slot].buttons = down ? pads[slot].buttons | bit : pads[slot].buttons & ~bit;
}

void NativePadAxis(int slot, int axis, float value) {
    if (!Valid(slot) || axis < 0 || axis >= kPadAxisCount || !(value == value)) return;
    const float low = axis >= kPadLeftTrigger ? 0.0f : -1.0f;
    pads[slot].axes[axis] = value < low ? low : value > 1.0f ? 1.0f : value;
}

void ResetNativePads() {
    for (PadState& pad : pads) pad = PadState{};
}

void ReadPads(PadState (&out)[kMaxPads]) {
    for (int slot = 0; slot < kMaxPads; ++slot) out[slot] = pads[slot];
}

}  // namespace zyn::plat
