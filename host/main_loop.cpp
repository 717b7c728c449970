// host/main_loop.cpp - message pump, 1 ms pacing (and a frame cap when one
// is asked for, frame_pacer.h), the active-window test and the frame step
// with its frame-rate count.
#include "host/host.h"

#include <cstdio>

#include "cache/fonts.h"
#include "display/display.h"
#include "display/window_state.h"
#include "host/audio_slots.h"
#include "host/console.h"
#include "host/frame_pacer.h"
#include "host/gamepad.h"
#include "host/record.h"
#include "host/screenshot.h"
#include "host/window_proc.h"
#include "platform/os.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/text.h"

namespace zyn {

namespace {

// The count behind the frame-rate overlay.
struct FrameRate {
    uint32_t lastTick = 0;
    int32_t frameCount = 0;
    float frameSeconds = 0.0f;
    float framesPerSecond = 0.0f;
};

FrameRate rate;
bool swallowQuit = false;  // the old window of a rebuilt display has a quit message coming

enum class Pump { Done, QuitMessage };

// Takes every waiting message. A quit message while the display is being
// rebuilt belongs to the old window and is swallowed once.
Pump PumpMessages(int* exitCode) {
    plat::Message message;
    while (plat::PeekMessage(&message)) {
        if (plat::GetMessage(&message) == 0) {
            if (swallowQuit) {
                swallowQuit = false;
                return Pump::Done;
            }
            *exitCode = static_cast<int>(message.wParam);
            return Pump::QuitMessage;
        }
        if (!ConsoleKeyTypesNothing(message.message, message.wParam)) plat::TranslateMessage(message);
        plat::DispatchMessage(message);
    }
    return Pump::Done;
}

// The frame rate at the top left of the current target, in the console font.
void DrawFrameRateOverlay() {
    BitmapFont* font = ConsoleFont();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rate.framesPerSecond));
    SetColor(0, 0, 0, 1);
    SetAlpha(1);
    SetBlendMode(BLEND_COPY);
    FillRect(0, 0, TextWidth(font, text), font ? font->height : 0);
    SetBlendMode(BLEND_ALPHA);
    DrawTextLayout(font, 0, 0, text);
}

}  // namespace

void SwallowNextQuitMessage() { swallowQuit = true; }

int RunMainLoop() {
    HostCore& core = GetHostCore();
    int exitCode = 0;
    rate.lastTick = plat::TickMs();
    plat::BeginTimerPeriod(1);
    StartFramePacing();
    for (;;) {
        WaitForFrameSlot();  // a frame cap sleeps here; input is pumped after it
        // A closed window ends the loop like Quit, so the orderly shutdown
        // (and the program's Shutdown) still runs.
        bool closed = PumpMessages(&exitCode) == Pump::QuitMessage;
        if (closed) core.quitFlag = 1;
        else {
            PollGamepads();
            ApplyFullScreenToggle();
        }

        // At least a millisecond on; a replay's pass reads the time recorded.
        const uint32_t now = BeginPass(rate.lastTick);

        if (!closed) {
            if (plat::GetActiveWindow() == GetWindowState().hostWindow) {
                NoteWindowActive(true);
                if (GetWindowFlags().visible) {
                    FrameStep(static_cast<int32_t>(now - rate.lastTick));
                    NoteFrameShown();
                } else {
                    plat::SleepMs(10);
                }
                // Also while minimised, and whether or not the device started.
                MixerActivePass();
            } else {
                NoteWindowActive(false);
                plat::SleepMs(20);
            }
            // Also while the window is inactive (the developer is in the
            // editor): the next frame is then already the rebuilt program's.
            if (!core.quitFlag) ReloadProgramIfChanged();
            FeedMixer();
            // Idle passes count too, so a scripted run goes on (and ends)
            // while the window is minimised or inactive.
            plat::FrameDone();
        }
        rate.lastTick = now;
        if (core.quitFlag) return exitCode;
    }
}

void FrameStep(int32_t deltaMs) {
    if (deltaMs > 1000) deltaMs = 100;
    Program()->Frame(static_cast<float>(deltaMs * 0.001));
    if (GetWindowFlags().active) {
        if (GetConsole().consoleOpen) DrawConsole();
        rate.frameCount += 1;
        rate.frameSeconds += static_cast<float>(deltaMs * 0.001);
        if (rate.frameSeconds >= 1.0f) {
            rate.framesPerSecond = static_cast<float>(rate.frameCount) / rate.frameSeconds;
            rate.frameCount = 0;
            rate.frameSeconds = 0.0f;
        }
        if (GetConsole().frameRateOverlay) DrawFrameRateOverlay();
        BeforePresentForScreenshot();
        PresentFrame(GetHostCore().table);
        AfterPresentForScreenshot();
    }
}

}  // namespace zyn
