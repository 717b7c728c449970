// Gamepads on the SDL backend, driven by SDL's virtual joysticks in this
// process (SDL's dummy video driver: no display needed): pads plugged in
// and out take and free slots, and their buttons and axes arrive as the
// common controller's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gamepad.h"
#include "platform/window.h"

namespace zyn::plat {
namespace {

class SdlPads : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        BackendOptions options;
        options.name = "sdl";
        ASSERT_TRUE(StartBackend(options));
    }
    void TearDown() override {
        for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
        StopBackend();
    }

    // A virtual game controller; its joystick, for setting its controls.
    SDL_Joystick* Attach(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (joystick) opened_.push_back(joystick);
        return joystick;
    }
    void Detach(SDL_Joystick* joystick) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
            SDL_JoystickClose(joystick);
            std::erase(opened_, joystick);
            SDL_JoystickDetachVirtual(i);
            return;
        }
    }
    // The pads after the backend took its events.
    const PadState (&Read())[kMaxPads] {
        PeekMessage(nullptr);
        ReadPads(pads_);
        return pads_;
    }

    PadState pads_[kMaxPads];
    std::vector<SDL_Joystick*> opened_;
};

TEST_F(SdlPads, PluggedInAndOut) {
    EXPECT_FALSE(Read()[0].connected);
    SDL_Joystick* pad = Attach("Pad One");
    ASSERT_TRUE(pad);
    EXPECT_TRUE(Read()[0].connected);
    EXPECT_EQ(Read()[0].name, "Pad One");
    EXPECT_FALSE(Read()[1].connected);
    Detach(pad);
    EXPECT_FALSE(Read()[0].connected);
}

TEST_F(SdlPads, ButtonsAndAxes) {
    SDL_Joystick* pad = Attach("Pad");
    ASSERT_TRUE(pad);
    Read();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 16384);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    const PadState& held = Read()[0];
    EXPECT_EQ(held.buttons, (1u << kPadA) | (1u << kPadLeft) | (1u << kPadStart));
    EXPECT_FLOAT_EQ(held.axes[kPadLeftX], -1.0f);  // the far end is clamped to -1
    EXPECT_NEAR(held.axes[kPadLeftY], 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(held.axes[kPadRightTrigger], 1.0f);
    EXPECT_FLOAT_EQ(held.axes[kPadRightX], 0.0f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    const PadState& released = Read()[0];
    EXPECT_EQ(released.buttons, (1u << kPadLeft) | (1u << kPadStart));
    EXPECT_FLOAT_EQ(released.axes[kPadLeftX], 0.0f);
}

TEST_F(SdlPads, SeveralPadsKeepTheirSlots) {
    SDL_Joystick* one = Attach("One");
    SDL_Joystick* two = Attach("Two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(Read()[0].name, "One");
    EXPECT_EQ(Read()[1].name, "Two");
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(Read()[1].buttons, 1u << kPadB);
    EXPECT_EQ(Read()[0].buttons, 0u);
    // The first goes: the second keeps its slot, the next one takes the free one.
    Detach(one);
    EXPECT_FALSE(Read()[0].connected);
    EXPECT_EQ(Read()[1].name, "Two");
    Attach("Three");
    EXPECT_EQ(Read()[0].name, "Three");
    EXPECT_EQ(Read()[1].buttons, 1u << kPadB);
    // Slots for four; a fifth waits for one to be free.
    Attach("Four");
    Attach("Five");
    SDL_Joystick* six = Attach("Six");
    ASSERT_TRUE(six);
    const PadState (&all)[kMaxPads] = Read();
    EXPECT_EQ(all[2].name, "Four");
    EXPECT_EQ(all[3].name, "Five");
    for (const PadState& p : all) EXPECT_NE(p.name, "Six");
    Detach(two);
    EXPECT_EQ(Read()[1].name, "Six");
}

}  // namespace
}  // namespace zyn::plat
