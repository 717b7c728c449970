// platform/sdl/sdl_pads.h - gamepads through SDL's game-controller API (and
// the mapping database it ships): connected and removed pads, buttons and
// axes, reported as native pads (soft/native_pads.h). Main thread.
#pragma once

#include <SDL.h>

#include <vector>

namespace zyn::plat {

class SdlPads {
public:
    // Starts SDL's game controllers; pads already plugged in arrive as
    // events. Without the subsystem the run goes on without pads.
    void Open();
    void Close();
    // True when the event was a gamepad's.
    bool Translate(const SDL_Event& e);

private:
    struct OpenPad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        int slot;
    };
    int SlotOf(SDL_JoystickID id) const;
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);

    bool started_ = false;
    std::vector<OpenPad> open_;
};

}  // namespace zyn::plat
