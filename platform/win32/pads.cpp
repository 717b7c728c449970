// platform/win32/pads.cpp - gamepad.h on the system's XInput, loaded at run
// time (xinput1_4.dll, then xinput1_3.dll, then xinput9_1_0.dll; a system
// without any has no pads): the four XInput users are the four slots. An
// empty slot is asked again only once a second, since asking for a pad that
// is not there is slow. Main thread.
#include "platform/gamepad.h"

#include <windows.h>
#include <xinput.h>

#include <cstdio>

namespace zyn::plat {
namespace {

using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

constexpr DWORD kEmptySlotRetryMs = 1000;

struct Button {
    WORD xinput;
    int pad;
};
constexpr Button kButtons[] = {
    {XINPUT_GAMEPAD_A, kPadA}, {XINPUT_GAMEPAD_B, kPadB}, {XINPUT_GAMEPAD_X, kPadX}, {XINPUT_GAMEPAD_Y, kPadY},
    {XINPUT_GAMEPAD_BACK, kPadBack}, {XINPUT_GAMEPAD_START, kPadStart},
    {XINPUT_GAMEPAD_LEFT_THUMB, kPadLeftStick}, {XINPUT_GAMEPAD_RIGHT_THUMB, kPadRightStick},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, kPadLeftShoulder}, {XINPUT_GAMEPAD_RIGHT_SHOULDER, kPadRightShoulder},
    {XINPUT_GAMEPAD_DPAD_UP, kPadUp}, {XINPUT_GAMEPAD_DPAD_DOWN, kPadDown},
    {XINPUT_GAMEPAD_DPAD_LEFT, kPadLeft}, {XINPUT_GAMEPAD_DPAD_RIGHT, kPadRight},
};

struct XInput {
    bool tried = false;
    GetStateFn getState = nullptr;
    bool connected[kMaxPads] = {};
    DWORD askedAt[kMaxPads] = {};
    bool askedOnce[kMaxPads] = {};
};
XInput xinput;

void Load() {
    xinput.tried = true;
    for (const char* name : {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"}) {
        HMODULE module = LoadLibraryA(name);
        if (!module) continue;
        xinput.getState = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(module, "XInputGetState")));
        if (xinput.getState) return;  // kept loaded for the whole run
        FreeLibrary(module);
    }
}

// A stick's y grows upwards in XInput: the pad's grows downwards.
float Stick(SHORT value, bool flip) {
    float v = static_cast<float>(value) / 32767.0f;
    if (flip) v = -v;
    return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
}

void Fill(int slot, const XINPUT_GAMEPAD& g, PadState* pad) {
    pad->connected = true;
    char name[32];
    snprintf(name, sizeof name, "XInput pad %d", slot + 1);
    pad->name = name;
    pad->buttons = 0;
    for (const Button& b : kButtons)
        if (g.wButtons & b.xinput) pad->buttons |= 1u << b.pad;
    pad->axes[kPadLeftX] = Stick(g.sThumbLX, false);
    pad->axes[kPadLeftY] = Stick(g.sThumbLY, true);
    pad->axes[kPadRightX] = Stick(g.sThumbRX, false);
    pad->axes[kPadRightY] = Stick(g.sThumbRY, true);
    pad->axes[kPadLeftTrigger] = static_cast<float>(g.bLeftTrigger) / 255.0f;
    pad->axes[kPadRightTrigger] = static_cast<float>(g.bRightTrigger) / 255.0f;
}

}  // namespace

void ReadPads(PadState (&out)[kMaxPads]) {
    if (!xinput.tried) Load();
    const DWORD now = GetTickCount();
    for (int slot = 0; slot < kMaxPads; ++slot) {
        out[slot] = PadState{};
        if (!xinput.getState) continue;
        if (!xinput.connected[slot] && xinput.askedOnce[slot] && now - xinput.askedAt[slot] < kEmptySlotRetryMs)
            continue;
        XINPUT_STATE state{};
        xinput.connected[slot] = xinput.getState(static_cast<DWORD>(slot), &state) == ERROR_SUCCESS;
        xinput.askedAt[slot] = now;
        xinput.askedOnce[slot] = true;
        if (xinput.connected[slot]) Fill(slot, state.Gamepad, &out[slot]);
    }
}

}  // namespace zyn::plat
