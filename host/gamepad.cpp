// host/gamepad.cpp - the pads' controls to key presses. A stick direction or
// trigger is held past half its travel and let go under 0.4 of it, so that a
// thumb resting near the line does not press and release the key at every
// frame. Main thread.
#include "host/gamepad.h"

#include <zynor/input.h>

#include "base/config.h"
#include "base/log.h"
#include "host/input.h"
#include "host/window_proc.h"
#include "platform/gamepad.h"

namespace zyn {

namespace {

using plat::kMaxPads;
using plat::PadState;

constexpr float kPressAt = 0.5f;
constexpr float kReleaseUnder = 0.4f;

static_assert(PAD_COUNT == kMaxPads, "a value slot for every pad");
static_assert(PAD_LEFT_X == plat::kPadLeftX && PAD_RIGHT_TRIGGER == plat::kPadRightTrigger, "axes in order");

struct PadTrack {
    bool connected = false;
    uint32_t controls = 0;  // 1 << control for each held
};

PadTrack tracks[kMaxPads];
int holders[256] = {};  // how many pads' controls hold each key

bool Past(float value, bool held) { return held ? value > kReleaseUnder : value > kPressAt; }

// The controls a pad holds now, each bit a control of kPadControlCount.
uint32_t HeldControls(const PadState& pad, uint32_t before) {
    auto was = [before](int control) { return (before >> control & 1u) != 0; };
    uint32_t held = pad.buttons;
    if (Past(pad.axes[plat::kPadLeftTrigger], was(kPadLeftTriggerControl))) held |= 1u << kPadLeftTriggerControl;
    if (Past(pad.axes[plat::kPadRightTrigger], was(kPadRightTriggerControl))) held |= 1u << kPadRightTriggerControl;
    if (GetSettings().pad_stick_keys) {
        const float x = pad.axes[plat::kPadLeftX], y = pad.axes[plat::kPadLeftY];
        if (Past(-x, was(plat::kPadLeft))) held |= 1u << plat::kPadLeft;
        if (Past(x, was(plat::kPadRight))) held |= 1u << plat::kPadRight;
        if (Past(-y, was(plat::kPadUp))) held |= 1u << plat::kPadUp;
        if (Past(y, was(plat::kPadDown))) held |= 1u << plat::kPadDown;
    }
    return held;
}

void Press(uint32_t key, bool down) {
    if (key == 0 || key > 255) return;
    if (down && holders[key]++ == 0) KeyFromPad(key, true);
    if (!down && holders[key] > 0 && --holders[key] == 0) KeyFromPad(key, false);
}

void WriteValues(int slot, const PadState& pad) {
    float* values = GetInput().inputValues;
    for (int axis = 0; axis < plat::kPadAxisCount; ++axis) values[PAD_VALUE(slot, axis)] = pad.axes[axis];
    values[PAD_VALUE(slot, PAD_CONNECTED)] = pad.connected ? 1.0f : 0.0f;
}

}  // namespace

void PollGamepads() {
    PadState pads[kMaxPads];
    plat::ReadPads(pads);
    const Settings& settings = GetSettings();
    for (int slot = 0; slot < kMaxPads; ++slot) {
        const PadState& pad = pads[slot];
        PadTrack& track = tracks[slot];
        if (pad.connected != track.connected) {
            if (pad.connected) Log("> gamepad %d connected: %s\n", slot, pad.name.c_str());
            else Log("> gamepad %d disconnected\n", slot);
        }
        // A pad that is, or just was, connected: a disconnected one leaves zeros.
        if (pad.connected || track.connected) WriteValues(slot, pad);
        track.connected = pad.connected;
        const uint32_t held = pad.connected ? HeldControls(pad, track.controls) : 0;
        const uint32_t changed = held ^ track.controls;
        for (int control = 0; control < kPadControlCount; ++control)
            if (changed >> control & 1u) Press(PadControlKey(settings, control), (held >> control & 1u) != 0);
        track.controls = held;
    }
}

}  // namespace zyn
