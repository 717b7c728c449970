// platform/soft/native_pads.h - how a backend reports gamepads: slots taken
// and given back, buttons and axes, kept for ReadPads (gamepad.h). Main
// thread.
#pragma once

#include <string>

#include "platform/gamepad.h"

namespace zyn::plat {

// The lowest free slot, taken for a new pad; -1 when all are in use.
int NativePadConnected(const std::string& name);
// The slot is free again; its controls are released.
void NativePadDisconnected(int slot);
void NativePadButton(int slot, int button, bool down);
// value: -1..1 for a stick (y down), 0..1 for a trigger; clamped.
void NativePadAxis(int slot, int axis, float value);
// Every slot free (a new run).
void ResetNativePads();

}  // namespace zyn::plat
