// platform/win32/shown_picture.cpp - shown_picture.h on the system's
// DirectDraw: after a copy to the primary surface that was asked to be
// kept, the copied rectangle of the screen is read back through a lock of
// the whole primary surface and decoded by its masks. Main thread.
#include "platform/shown_picture.h"

#include <windows.h>

#include <ddraw.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/win32_shown_picture.h"

namespace zyn::plat {
namespace {

struct Kept {
    bool keepNext = false;
    bool kept = false;
    ShownPicture picture;
};
Kept shown;

constexpr DWORD kReadOnly = 0x10;  // DDLOCK_READONLY

bool ReadScreen(IDirectDrawSurface* primary, const RECT* rect, ShownPicture* out) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    const HRESULT r = primary->Lock(nullptr, &d, DDLOCK_WAIT | kReadOnly, nullptr);
    if (FAILED(r)) {
        fprintf(stderr, "platform: the screen could not be read (0x%lx)\n", static_cast<unsigned long>(r));
        return false;
    }
    const LONG width = static_cast<LONG>(d.dwWidth), height = static_cast<LONG>(d.dwHeight);
    RECT c = rect ? *rect : RECT{0, 0, width, height};
    c.left = std::max(c.left, 0L);
    c.top = std::max(c.top, 0L);
    c.right = std::min(c.right, width);
    c.bottom = std::min(c.bottom, height);
    const DWORD bytes = (d.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
    const bool readable = d.lpSurface && c.right > c.left && c.bottom > c.top && bytes >= 1 && bytes <= 4;
    if (readable) {
        out->width = static_cast<int>(c.right - c.left);
        out->height = static_cast<int>(c.bottom - c.top);
        out->pixels.clear();
        out->pixels.reserve(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
        for (LONG y = c.top; y < c.bottom; ++y) {
            const auto* in = static_cast<const uint8_t*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch +
                             static_cast<size_t>(c.left) * bytes;
            for (LONG x = c.left; x < c.right; ++x, in += bytes)
                out->pixels.push_back(DecodeScreenPixel(bytes, d.ddpfPixelFormat.dwRBitMask,
                                                        d.ddpfPixelFormat.dwGBitMask,
                                                        d.ddpfPixelFormat.dwBBitMask, in));
        }
    }
    primary->Unlock(nullptr);
    return readable;
}

}  // namespace

void KeepNextShownPicture() { shown.keepNext = true; }

bool ReadShownPicture(ShownPicture* out) {
    if (!shown.kept) return false;
    *out = std::move(shown.picture);
    shown.kept = false;
    return true;
}

void KeepShownAfterCopy(IUnknown* dest, const RECT* destRect) {
    if (!shown.keepNext || !dest) return;
    auto* surface = reinterpret_cast<IDirectDrawSurface*>(dest);
    DDSCAPS caps{};
    if (FAILED(surface->GetCaps(&caps)) || !(caps.dwCaps & DDSCAPS_PRIMARYSURFACE)) return;
    shown.keepNext = false;
    shown.kept = ReadScreen(surface, destRect, &shown.picture);
}

}  // namespace zyn::plat
