// platform/win32/capture.cpp - the frames shown on the system's display,
// rebuilt from the copies into the primary surface: each copy's source
// read under a lock and stretched to nearest pixels over the client area,
// as the in-memory display copies them.
#include "platform/window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/shown_picture.h"
#include "platform/recording.h"
#include "platform/win32/win32_names.h"
#include "platform/win32/win32_window.h"
#include <ddraw.h>

#include "platform/win32/capture.h"

namespace zyn::plat {
namespace {

struct ScreenCapture {
    CaptureConfig config;
    bool on = false;
    RECT area{};                  // the picture's part of the screen
    ShownPicture picture;         // area's pixels, rows top first
    bool copied = false;          // this frame put something on the screen
    bool failed = false;
};
ScreenCapture capture;

// The client area on the screen, or the whole screen without a window.
RECT PictureArea() {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (Window w = NewestHostWindow()) {
        HWND hwnd = ToHwnd(w);
        RECT client;
        POINT origin{0, 0};
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP) return r;  // full screen
        if (::GetClientRect(hwnd, &client) && ::ClientToScreen(hwnd, &origin)) {
            r = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        }
    }
    return r;
}

}  // namespace

void StartScreenCapture(const CaptureConfig& config) {
    capture = ScreenCapture{};
    capture.config = config;
    capture.on = config.all || !config.frames.empty();
}

void NoteCopyToScreen(IDirectDrawSurface* source, const RECT* srcRect, const RECT* destRect) {
    if (!capture.on || !source || !capture.config.Wants(CurrentPass())) return;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(source->GetSurfaceDesc(&desc))) return;
    const RECT s = srcRect ? *srcRect : RECT{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
    const RECT d = destRect ? *destRect : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!capture.copied) {
        capture.area = PictureArea();
        ShownPicture& p = capture.picture;
        p.width = static_cast<int>(std::max<LONG>(0, capture.area.right - capture.area.left));
        p.height = static_cast<int>(std::max<LONG>(0, capture.area.bottom - capture.area.top));
        p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0xFF000000u);
    }
    const RECT& a = capture.area;
    const RECT clip{std::max(d.left, a.left), std::max(d.top, a.top), std::min(d.right, a.right),
                    std::min(d.bottom, a.bottom)};
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    if (clip.left >= clip.right || clip.top >= clip.bottom || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    if (FAILED(source->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) return;
    const uint32_t bytes = (desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
    const auto* pixels = static_cast<const uint8_t*>(desc.lpSurface);
    const size_t width = static_cast<size_t>(a.right - a.left);
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        const int64_t sy = s.top + (y - d.top) * sh / dh;
        const uint8_t* row = pixels + sy * desc.lPitch;
        uint32_t* out = capture.picture.pixels.data() + static_cast<size_t>(y - a.top) * width + (clip.left - a.left);
        for (LONG x = clip.left; x < clip.right; ++x, ++out) {
            const int64_t sx = s.left + (x - d.left) * sw / dw;
            *out = DecodeScreenPixel(bytes, desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                                     desc.ddpfPixelFormat.dwBBitMask, row + sx * static_cast<int64_t>(bytes));
        }
    }
    source->Unlock(nullptr);
    capture.copied = true;
}

void ScreenFrameDone(int frame) {
    if (!capture.copied) return;
    capture.copied = false;
    std::string error;
    const ShownPicture& p = capture.picture;
    if (p.width > 0 && p.height > 0 && WritePngFile(CaptureFile(capture.config, frame), p, &error)) return;
    if (error.empty()) error = "nothing to capture into " + CaptureFile(capture.config, frame);
    // Said once: a folder that cannot be written fails every frame alike.
    if (!capture.failed) fprintf(stderr, "platform: capture failed: %s\n", error.c_str());
    capture.failed = true;
}

bool ScreenCaptureFailed() { return capture.failed; }

}  // namespace zyn::plat
