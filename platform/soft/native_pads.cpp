// platform/soft/native_pads.cpp - the gamepad slots the backends report
// into, read by ReadPads. Main thread.
#include "platform/soft/native_pads.h"

#include <cstdio>

#include "platform/key_names.h"
#include "platform/recording.h"

namespace zyn::plat {
namespace {

PadState pads[kMaxPads];

bool Valid(int slot) { return slot >= 0 && slot < kMaxPads && pads[slot].connected; }

// A recording's `pad SLOT ...` item: a replay connects the same pads in the
// same order, so they get the same slots.
void RecordPad(int slot, const std::string& words) { RecordItem("pad " + std::to_string(slot) + " " + words); }

// The name as one item's words: no separator, no comment sign.
std::string NameWords(const std::string& name) {
    std::string words = name;
    for (char& c : words) {
        if (c == ';' || c == '#' || c == '\n' || c == '\r') c = ' ';
    }
    return words;
}

}  // namespace

int NativePadConnected(const std::string& name) {
    for (int slot = 0; slot < kMaxPads; ++slot) {
        if (pads[slot].connected) continue;
        pads[slot] = PadState{};
        pads[slot].connected = true;
        pads[slot].name = name;
        RecordPad(slot, "connect " + NameWords(name));
        return slot;
    }
    return -1;
}

void NativePadDisconnected(int slot) {
    if (!Valid(slot)) return;
    RecordPad(slot, "disconnect");
    pads[slot] = PadState{};
}

void NativePadButton(int slot, int button, bool down) {
    if (!Valid(slot) || button < 0 || button >= kPadButtonCount) return;
    const uint32_t bit = 1u << button;
    RecordPad(slot, std::string(down ? "down " : "up ") + PadButtonName(button));
    pads[slot].buttons = down ? pads[slot].buttons | bit : pads[slot].buttons & ~bit;
}

void NativePadAxis(int slot, int axis, float value) {
    if (!Valid(slot) || axis < 0 || axis >= kPadAxisCount || !(value == value)) return;
    const float low = axis >= kPadLeftTrigger ? 0.0f : -1.0f;
    pads[slot].axes[axis] = value < low ? low : value > 1.0f ? 1.0f : value;
    // Nine digits read back as the same float.
    char number[32];
    snprintf(number, sizeof number, "%.9g", static_cast<double>(pads[slot].axes[axis]));
    RecordPad(slot, std::string("axis ") + PadAxisName(axis) + " " + number);
}

void ResetNativePads() {
    for (PadState& pad : pads) pad = PadState{};
}

void ReadPads(PadState (&out)[kMaxPads]) {
    for (int slot = 0; slot < kMaxPads; ++slot) out[slot] = pads[slot];
}

}  // namespace zyn::plat
