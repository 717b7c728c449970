// platform/sdl/sdl_pads.cpp - SDL's game controllers to native pads: each
// opened on its arrival, given the lowest free slot, closed on removal.
#include "platform/sdl/sdl_pads.h"

#include <cstdio>

#include "platform/soft/native_pads.h"

namespace zyn::plat {
namespace {

// SDL's buttons up to the d-pad are the pad's, in the same order.
constexpr bool Same(int sdl, int pad) { return sdl == pad; }
static_assert(Same(SDL_CONTROLLER_BUTTON_A, kPadA) && Same(SDL_CONTROLLER_BUTTON_START, kPadStart) &&
                  Same(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight),
              "SDL's button order is the pad's");
static_assert(Same(SDL_CONTROLLER_AXIS_LEFTX, kPadLeftX) && Same(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kPadRightTrigger),
              "SDL's axis order is the pad's");

float AxisValue(Sint16 raw) { return static_cast<float>(raw) / 32767.0f; }

}  // namespace

void SdlPads::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "platform: no gamepads: %s\n", SDL_GetError());
        return;
    }
    started_ = true;
}

void SdlPads::Close() {
    for (const OpenPad& pad : open_) {
        NativePadDisconnected(pad.slot);
        SDL_GameControllerClose(pad.controller);
    }
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

int SdlPads::SlotOf(SDL_JoystickID id) const {
    for (const OpenPad& pad : open_)
        if (pad.id == id) return pad.slot;
    return -1;
}

void SdlPads::Added(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (SlotOf(id) >= 0) {  // announced twice (plugged in while the subsystem started)
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    const int slot = NativePadConnected(name ? name : "");
    if (slot < 0) {
        SDL_GameControllerClose(controller);  // every slot taken
        return;
    }
    open_.push_back(OpenPad{controller, id, slot});
    // What is held already counts from now.
    for (int b = 0; b < kPadButtonCount; ++b)
        NativePadButton(slot, b, SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(b)));
    for (int a = 0; a < kPadAxisCount; ++a)
        NativePadAxis(slot, a, AxisValue(SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(a))));
}

void SdlPads::Removed(SDL_JoystickID id) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->id != id) continue;
        NativePadDisconnected(it->slot);
        SDL_GameControllerClose(it->controller);
        open_.erase(it);
        break;
    }
    // A pad that found every slot taken gets the one now free.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) && SlotOf(SDL_JoystickGetDeviceInstanceID(i)) < 0) Added(i);
    }
}

bool SdlPads::Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: Added(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Removed(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        NativePadButton(SlotOf(e.cbutton.which), e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: NativePadAxis(SlotOf(e.caxis.which), e.caxis.axis, AxisValue(e.caxis.value)); return true;
    default: return false;
    }
}

}  // namespace zyn::plat
