// platform/headless/headless_driver.cpp - the in-memory backend: a desktop
// of the size and depth asked for, windows without pixels, the display
// driver in memory with its failures, the input script played by frame and
// PNG captures of what was presented, the sound driver's output consumed by
// the clock and kept as a WAV file. Deterministic; main thread, except the
// sound calls (on whichever thread moves the sound clock).
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/soft/display_system.h"
#include "platform/driver.h"
#include "platform/headless/headless_options.h"
#include "platform/soft/native_events.h"
#include "platform/soft/native_pads.h"
#include "platform/soft/primary_picture.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {
namespace {

class HeadlessDriver final : public Driver {
public:
    bool Start(const BackendOptions& options) override {
        config_ = ReadHeadlessConfig(options);
        for (const std::string& problem : config_.problems) fprintf(stderr, "platform: %s (ignored)\n", problem.c_str());
        CatchStopSignals();
        ScreenState& screen = GetWindowSystem().screen;
        screen = ScreenState{};
        screen.desktopWidth = screen.width = config_.desktopWidth;
        screen.desktopHeight = screen.height = config_.desktopHeight;
        screen.desktop555 = config_.desktopDepth == 15;
        screen.desktopDepth = screen.depth = screen.desktop555 ? 16 : config_.desktopDepth;
        ConfigureDisplay(config_.display);
        ConfigureSound(config_.sound);
        if (config_.replaying) {
            Replay replay = config_.replay.replay;
            if (options.virtualFrameMs > 0) replay.defaultPassMs = static_cast<uint32_t>(options.virtualFrameMs);
            const char* force = options.Extra("force-replay");
            replay.anyProgram = force && std::string(force) != "0";
            StartReplay(std::move(replay));
        }
        next_ = 0;
        framesDone_ = 0;
        pictures_.Start(config_.capture);
        sound_.Start(config_.capture);
        for (int& slot : padSlots_) slot = -1;
        return true;
    }

    bool RunFailed() const override { return pictures_.Failed() || sound_.Failed(); }
    int LastPass() const override { return config_.replaying ? config_.replay.lastPass : 0; }
    std::string LastPassLine() const override { return config_.replaying ? config_.replay.cut : ""; }

    void Stop() override {
        ReleaseStopSignals();
        ResetDisplaySystem();
        ResetSoundSystem();
        CloseSoundOutput();
    }

    SoundOutput OpenSoundOutput(uint32_t rate) override {
        sound_.Open(rate);
        return SoundOutput::Clock;
    }
    void CloseSoundOutput() override { sound_.Close(); }
    void SoundHeard(const int16_t* frames, uint32_t count) override { sound_.Heard(frames, count); }
    void WaitEvents(uint32_t) override {}
    bool OpenWindow(WindowObject&) override { return true; }
    void CloseWindow(WindowObject&) override {}

    void WarpCursor(int screenX, int screenY) override {
        // A moved pointer over a window is a mouse move there; in a replay
        // the recording has every move the window saw.
        if (Replaying()) return;
        Point client;
        if (Window w = WindowAtScreen(Point{screenX, screenY}, &client)) NativeMouseMove(w, client.x, client.y);
    }

    void PumpEvents() override {
        // Ctrl+C or SIGTERM: the window is closed as a user would, so the
        // game still shuts down in order.
        if (TakeStopSignal()) {
            if (Window main = MainWindow()) {
                NativeCloseRequest(main);
            } else {
                PostQuitMessage(0);
            }
        }
        // Items wait for a window to act on.
        Window w = MainWindow();
        while (w && next_ < config_.script.size() && config_.script[next_].frame <= framesDone_ + 1) {
            Play(config_.script[next_++], w);
            w = MainWindow();
        }
    }

    void FrameDone() override {
        AdvanceSoundClock();
        ++framesDone_;
        pictures_.FrameDone(framesDone_);
    }

private:
    void Play(const ScriptItem& item, Window w) {
        switch (item.op) {
        case ScriptOp::KeyDown:
        case ScriptOp::KeyRepeat: {
            const int ch = item.typedChar >= 0 ? item.typedChar : UsLayoutChar(item.vk, NativeKeyHeld(VK_SHIFT));
            NativeKey(w, item.vk, true, item.op == ScriptOp::KeyRepeat, static_cast<uint8_t>(ch));
            break;
        }
        case ScriptOp::KeyUp: NativeKey(w, item.vk, false, false, 0); break;
        case ScriptOp::Type: NativeText(w, item.text.c_str()); break;
        case ScriptOp::Move: NativeMouseMove(w, item.b, item.c); break;
        case ScriptOp::Press: NativeMouseButton(w, item.a, true, item.b, item.c); break;
        case ScriptOp::Release: NativeMouseButton(w, item.a, false, item.b, item.c); break;
        case ScriptOp::Activate: NativeFocus(w, true); break;
        case ScriptOp::Deactivate: NativeFocus(w, false); break;
        case ScriptOp::Minimize: NativeMinimized(w); break;
        case ScriptOp::Restore: NativeRestored(w); break;
        case ScriptOp::Resize: NativeClientResized(w, item.b, item.c); break;
        case ScriptOp::Close: NativeCloseRequest(w); break;
        case ScriptOp::SysCommand:
            RecordSysCommand(static_cast<uint32_t>(item.a));
            PostMessage(w, WM_SYSCOMMAND, static_cast<WParam>(item.a), 0);
            break;
        case ScriptOp::LoseBack:
            RecordSurfacesLost(false, true);
            LoseSurfaces(false, true);
            break;
        case ScriptOp::LosePrimary:
            RecordSurfacesLost(true, false);
            LoseSurfaces(true, false);
            break;
        case ScriptOp::Capture: pictures_.WantThisFrame(); break;
        case ScriptOp::Char: {
            const auto code = static_cast<uint32_t>(item.a);
            const char ascii[2] = {static_cast<char>(code), 0};
            const char latin1[3] = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F)), 0};
            NativeText(w, code < 0x80 ? ascii : latin1);  // as UTF-8
            break;
        }
        case ScriptOp::Moved: NativeClientMoved(w, item.b, item.c); break;
        case ScriptOp::Time: break;  // the pass's clock (ReadPassTick)
        case ScriptOp::Host: break;  // the host's, in a replay
        case ScriptOp::PadConnect:
            if (padSlots_[item.a] < 0) padSlots_[item.a] = NativePadConnected(item.text);
            break;
        case ScriptOp::PadDisconnect:
            NativePadDisconnected(padSlots_[item.a]);
            padSlots_[item.a] = -1;
            break;
        case ScriptOp::PadDown:
        case ScriptOp::PadUp: NativePadButton(padSlots_[item.a], item.b, item.op == ScriptOp::PadDown); break;
        case ScriptOp::PadAxis: NativePadAxis(padSlots_[item.a], item.b, item.value); break;
        }
    }

    HeadlessConfig config_;
    FrameCapture pictures_;
    SoundCapture sound_;
    size_t next_ = 0;
    int framesDone_ = 0;
    int padSlots_[kMaxPads] = {-1, -1, -1, -1};  // the slot of each scripted pad
};

}  // namespace

std::unique_ptr<Driver> CreateHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace zyn::plat
