// platform/headless/headless_driver.cpp - the in-memory backend: a desktop
// of the size and depth asked for, windows without pixels, the display
// driver in memory with its failures, the input script played by frame and
// PNG captures of what was presented, the sound driver's output consumed by
// the clock and kept as a WAV file. Deterministic; main thread, except the
// sound calls (on whichever thread moves the sound clock).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/soft/display_system.h"
#include "platform/driver.h"
#include "platform/headless/audio_capture.h"
#include "platform/headless/headless_options.h"
#include "platform/soft/native_events.h"
#include "platform/soft/native_pads.h"
#include "platform/soft/primary_picture.h"
#include "platform/os.h"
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
        next_ = 0;
        framesDone_ = 0;
        presentsSeen_ = 0;
        captureThisFrame_ = false;
        captureFailed_ = false;
        soundCaptureFailed_ = false;
        for (int& slot : padSlots_) slot = -1;
        return true;
    }

    bool RunFailed() const override { return captureFailed_ || soundCaptureFailed_; }

    void Stop() override {
        ReleaseStopSignals();
        ResetDisplaySystem();
        ResetSoundSystem();
        CloseSoundOutput();
    }

    SoundOutput OpenSoundOutput(uint32_t rate) override {
        // A new rate or a new device starts the capture again: a WAV file has one rate.
        if (wav_.IsOpen() && !wav_.Close()) SoundCaptureFailed(wav_.error());
        if (config_.audioCapture.empty()) return SoundOutput::Clock;
        std::string error;
        if (!wav_.Open(config_.audioCapture, rate, &error)) SoundCaptureFailed(error);
        return SoundOutput::Clock;
    }

    void CloseSoundOutput() override {
        if (!wav_.IsOpen()) return;
        const uint64_t frames = wav_.Frames();
        if (wav_.Close()) {
            fprintf(stderr, "platform: what was heard (%llu frames) is in %s\n",
                    static_cast<unsigned long long>(frames), config_.audioCapture.c_str());
        } else {
            SoundCaptureFailed(wav_.error());
        }
    }

    void SoundHeard(const int16_t* frames, uint32_t count) override {
        if (wav_.IsOpen() && !wav_.Write(frames, count)) SoundCaptureFailed(wav_.error());
    }
    void WaitEvents(uint32_t) override {}
    bool OpenWindow(WindowObject&) override { return true; }
    void CloseWindow(WindowObject&) override {}

    void WarpCursor(int screenX, int screenY) override {
        // A moved pointer over a window is a mouse move there.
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
        const bool presented = PresentCount() != presentsSeen_;
        presentsSeen_ = PresentCount();
        const bool wanted = config_.captureAll || config_.captureFrames.count(framesDone_) || captureThisFrame_;
        captureThisFrame_ = false;
        if (wanted && presented) Capture();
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
        case ScriptOp::SysCommand: PostMessage(w, WM_SYSCOMMAND, static_cast<WParam>(item.a), 0); break;
        case ScriptOp::LoseBack: LoseSurfaces(false, true); break;
        case ScriptOp::LosePrimary: LoseSurfaces(true, false); break;
        case ScriptOp::Capture: captureThisFrame_ = true; break;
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

    // The window's client area, or the whole screen in full screen.
    void Capture() {
        if (!PrimarySurface()) return;
        char name[32];
        snprintf(name, sizeof name, "frame_%05d.png", framesDone_);
        const std::string path = (std::filesystem::path(config_.captureDir) / name).string();
        std::error_code ec;
        std::filesystem::create_directories(config_.captureDir, ec);
        ShownPicture picture;
        ReadPrimaryPicture(&picture);
        std::string error;
        if (WritePngFile(path, picture, &error)) return;
        // Said once: a folder that cannot be written fails every frame alike.
        if (!captureFailed_) fprintf(stderr, "platform: capture failed: %s\n", error.c_str());
        captureFailed_ = true;
    }

    void SoundCaptureFailed(const std::string& error) {
        // Said once, like a picture that cannot be written.
        if (!soundCaptureFailed_) fprintf(stderr, "platform: audio capture failed: %s\n", error.c_str());
        soundCaptureFailed_ = true;
    }

    HeadlessConfig config_;
    WavWriter wav_;
    bool soundCaptureFailed_ = false;
    size_t next_ = 0;
    int framesDone_ = 0;
    int presentsSeen_ = 0;
    bool captureThisFrame_ = false;
    bool captureFailed_ = false;  // a picture asked for was not written
    int padSlots_[kMaxPads] = {-1, -1, -1, -1};  // the slot of each scripted pad
};

}  // namespace

std::unique_ptr<Driver> CreateHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace zyn::plat
