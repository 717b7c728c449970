// host/gamepad.h - gamepads as keys: an existing game reads only keys, so a
// pad's buttons, triggers, d-pad and left stick press the keys that
// zynor.ini's pad_* settings name (the d-pad and left stick the arrows, A
// Space, Start Enter, Back Escape by default), as a keyboard would. Several
// pads press the same keys; a key is up once no pad holds it. The analog
// values go to inputValues (PAD_VALUE in zynor/input.h). Main thread.
#pragma once

namespace zyn {

// Once per main-loop pass, after the message pump: reads the pads and
// presses and releases keys for what changed.
void PollGamepads();

}  // namespace zyn
