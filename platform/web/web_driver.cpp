// platform/web/web_driver.cpp - the browser backend: the main window's
// client area is the page's canvas, presentation draws the primary's
// pixels into it (library_zynor.js), the title is the page's, cursors are
// CSS, events come from html5.h (web_events.cpp), and what the sound
// output plays goes to the page's AudioWorklet. Time consumes the sound,
// as headless: the page keeps about 100 ms of it ahead of the speaker.
// Each frame ends by handing the page back to the browser until its next
// animation frame. Main thread.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/driver.h"
#include "platform/os.h"
#include "platform/soft/cursor_icon.h"
#include "platform/soft/display_system.h"
#include "platform/soft/native_events.h"
#include "platform/soft/window_system.h"
#include "platform/web/web_events.h"
#include "platform/web/web_page.h"

namespace zyn::plat {
namespace {

void PageMessageBox(const char* text, const char* caption) {
    zyn_web_message_box(text ? text : "", caption ? caption : "");
}

const char* CssCursorFor(uint32_t id) {
    switch (id) {
    case IDC_IBEAM: return "text";
    case IDC_WAIT: return "wait";
    case IDC_CROSS: return "crosshair";
    case IDC_UPARROW: return "n-resize";
    case IDC_SIZENWSE: return "nwse-resize";
    case IDC_SIZENESW: return "nesw-resize";
    case IDC_SIZEWE: return "ew-resize";
    case IDC_SIZENS: return "ns-resize";
    case IDC_SIZEALL: return "move";
    case IDC_NO: return "not-allowed";
    case IDC_HELP: return "help";
    default: return "default";
    }
}

// The modes a game may ask for: shown in the canvas at that size (the page
// has no exclusive modes; full screen is the browser's, after a click).
std::vector<DisplayMode> ListModes(int desktopWidth, int desktopHeight) {
    struct Size {
        int width, height;
    };
    std::vector<Size> sizes = {{640, 480}, {800, 600}, {1024, 768}};
    const bool listed = std::any_of(sizes.begin(), sizes.end(), [&](const Size& s) {
        return s.width == desktopWidth && s.height == desktopHeight;
    });
    if (!listed) sizes.push_back(Size{desktopWidth, desktopHeight});
    std::vector<DisplayMode> modes;
    for (uint32_t bpp : {32u, 24u, 16u}) {
        for (const Size& s : sizes) {
            modes.push_back(DisplayMode{static_cast<uint32_t>(s.width), static_cast<uint32_t>(s.height), bpp, 60});
        }
    }
    return modes;
}

class WebDriver final : public Driver {
public:
    bool Start(const BackendOptions&) override {
        ScreenState& screen = GetWindowSystem().screen;
        screen = ScreenState{};
        screen.desktopWidth = screen.width = std::max(640, zyn_web_screen_width());
        screen.desktopHeight = screen.height = std::max(480, zyn_web_screen_height());
        screen.desktopDepth = screen.depth = 32;
        DisplaySetup setup;
        setup.modes = ListModes(screen.desktopWidth, screen.desktopHeight);
        ConfigureDisplay(setup);
        ConfigureSound(SoundSetup{});
        SetMessageBoxHandler(PageMessageBox);
        ListenToPage();
        framesDone_ = 0;
        return true;
    }

    void Stop() override {
        StopListeningToPage();
        ResetDisplaySystem();
        ResetSoundSystem();
        CloseSoundOutput();
        SetMessageBoxHandler(nullptr);
    }

    SoundOutput OpenSoundOutput(uint32_t rate) override {
        return zyn_web_audio_open(static_cast<int>(rate)) ? SoundOutput::Clock : SoundOutput::None;
    }
    void CloseSoundOutput() override { zyn_web_audio_close(); }
    void SoundHeard(const int16_t* frames, uint32_t count) override {
        zyn_web_audio_write(frames, static_cast<int>(count));
    }

    void WaitEvents(uint32_t timeoutMs) override { emscripten_sleep(timeoutMs); }

    bool OpenWindow(WindowObject&) override { return true; }
    void CloseWindow(WindowObject&) override {}

    void WindowChanged(WindowObject& w, uint32_t changes) override {
        if (&w != LiveWindow(MainWindow())) return;
        // The first show tells the page the title the window was made with.
        if (changes & (kChangeTitle | kChangeVisibility)) zyn_web_set_title(w.title.c_str());
        if (!modeSet_) FitCanvas(w);
    }

    void ShowCursorShape(Cursor cursor) override {
        if (!cursor) {
            zyn_web_set_cursor_name("none");
        } else if (cursor->systemId || cursor->pixels.empty()) {
            zyn_web_set_cursor_name(CssCursorFor(cursor->systemId));
        } else {
            zyn_web_set_cursor_pixels(cursor->pixels.data(), cursor->width, cursor->height, cursor->hotX, cursor->hotY);
        }
    }

    // A page cannot move the pointer: WarpCursor does nothing here.

    bool SetScreenMode(const DisplayMode& mode, Window window) override {
        WindowObject* w = LiveWindow(window);
        if (!w) return false;
        modeSet_ = true;
        w->outer = WinRect{0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height)};
        zyn_web_set_canvas_size(static_cast<int>(mode.width), static_cast<int>(mode.height));
        return true;
    }

    void RestoreScreenMode() override {
        modeSet_ = false;
        if (WindowObject* w = LiveWindow(MainWindow())) FitCanvas(*w);
    }

    bool ShowCopy(const SurfaceObject& src, const WinRect& srcRect, const WinRect& destScreen,
                  const WinRect& clipScreen) override {
        const WindowObject* w = LiveWindow(MainWindow());
        if (!w) return true;
        // Canvas pixels: the client area's origin on the screen comes off.
        const WinRect client = modeSet_ ? WinRect{0, 0, 0, 0} : ClientRectOnScreen(*w);
        const uint8_t* pixels = src.store.data();
        int pitch = src.pitchBytes;
        if (src.format.bitsPerPixel != 32 || src.format.redMask != 0x00FF0000u) {
            pixels = Converted(src);
            pitch = src.width * 4;
        }
        zyn_web_present(pixels, pitch, src.width, src.height, srcRect.left, srcRect.top, srcRect.right - srcRect.left,
                        srcRect.bottom - srcRect.top, destScreen.left - client.left, destScreen.top - client.top,
                        destScreen.right - destScreen.left, destScreen.bottom - destScreen.top,
                        clipScreen.left - client.left, clipScreen.top - client.top, clipScreen.right - clipScreen.left,
                        clipScreen.bottom - clipScreen.top);
        return true;
    }

    void FrameDone() override {
        AdvanceSoundClock();
        zyn_web_frame_done(++framesDone_);
        zyn_web_wait_frame();
    }

private:
    void FitCanvas(const WindowObject& w) {
        const WinRect c = ClientRectOnScreen(w);
        zyn_web_set_canvas_size(std::max(1, c.right - c.left), std::max(1, c.bottom - c.top));
    }

    // Surfaces of other depths in the 32-bit layout the page draws.
    const uint8_t* Converted(const SurfaceObject& src) {
        converted_.resize(static_cast<size_t>(src.width) * static_cast<size_t>(src.height));
        const int bytes = src.format.BytesPerPixel();
        for (int y = 0; y < src.height; ++y) {
            const uint8_t* row = src.store.data() + static_cast<size_t>(y) * static_cast<size_t>(src.pitchBytes);
            uint32_t* out = converted_.data() + static_cast<size_t>(y) * static_cast<size_t>(src.width);
            for (int x = 0; x < src.width; ++x) out[x] = DecodePixel(src.format, row + x * bytes);
        }
        return reinterpret_cast<const uint8_t*>(converted_.data());
    }

    bool modeSet_ = false;
    int framesDone_ = 0;
    std::vector<uint32_t> converted_;
};

}  // namespace

std::unique_ptr<Driver> CreateWebDriver() { return std::make_unique<WebDriver>(); }

}  // namespace zyn::plat
