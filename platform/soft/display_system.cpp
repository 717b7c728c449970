// platform/soft/display_system.cpp - the display driver in memory: devices,
// modes, surfaces with padded pitch, lost surfaces, stretch and plain
// copies, clippers and injected failures. Backends only show the result.
// Main thread.
#include "platform/soft/display_system.h"

#include "platform/shown_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/driver.h"
#include "platform/common/surface_copy.h"
#include "platform/soft/window_system.h"

struct zyn::plat::DisplayDevice {
    int refs = 1;
    Window window = nullptr;
    uint32_t level = 0;
    bool setMode = false;            // this device changed the mode
    DisplaySurface* primary = nullptr;
};

struct zyn::plat::DisplaySurface : zyn::plat::SurfaceObject {};

struct zyn::plat::DisplayClipper {
    int refs = 1;
    Window window = nullptr;
};

namespace zyn::plat {
namespace {

constexpr const char* kCallNames[] = {
    "load", "entry", "create", "query2", "cooplevel", "enummodes", "setmode", "restoremode",
    "primary", "surface", "query3", "clipper", "sethwnd", "setclipper",
    "lock", "unlock", "restore", "blt", "bltfast",
};
static_assert(sizeof kCallNames / sizeof kCallNames[0] == static_cast<size_t>(DisplayCall::Count));

struct DisplaySystem {
    DisplaySetup setup;
    int callCounts[static_cast<int>(DisplayCall::Count)] = {};
    bool libraryLoaded = false;
    std::vector<DisplaySurface*> surfaces;   // live ones
    DisplaySurface* primary = nullptr;
    int presentCount = 0;
};

DisplaySystem displaySystem;

// Counts the call and gives the failure the run asked for, or DD_OK.
DisplayResult Injected(DisplayCall call) {
    const int n = ++displaySystem.callCounts[static_cast<int>(call)];
    for (const DisplayFailure& f : displaySystem.setup.failures) {
        if (f.call == call && (f.nth == 0 || f.nth == n)) return f.code;
    }
    return DD_OK;
}

bool Alive(DisplaySurface* s) {
    return s && std::find(displaySystem.surfaces.begin(), displaySystem.surfaces.end(), s) != displaySystem.surfaces.end();
}

void Allocate(SurfaceObject& s) {
    s.pitchBytes = s.width * s.format.BytesPerPixel() + displaySystem.setup.pitchPadBytes;
    s.store.assign(static_cast<size_t>(s.pitchBytes) * static_cast<size_t>(s.height), 0);
}

WinRect Whole(const SurfaceObject& s) { return WinRect{0, 0, s.width, s.height}; }

// The region a copy into dest may touch: its bounds, and with a clipper
// the window's client area.
WinRect ClipFor(const DisplaySurface& dest) {
    WinRect clip = Whole(dest);
    if (dest.clipper && dest.clipper->window) {
        WindowObject* w = LiveWindow(dest.clipper->window);
        clip = w && w->visible && !w->minimized ? Intersect(clip, ClientRectOnScreen(*w)) : WinRect{};
    }
    return clip;
}

DisplayResult CheckPair(DisplaySurface* dest, DisplaySurface* src) {
    if (!Alive(dest) || !Alive(src)) return DDERR_INVALIDOBJECT;
    if (dest->lost || src->lost) return DDERR_SURFACELOST;
    if (dest->locked || src->locked) return DDERR_SURFACEBUSY;
    if (dest->format.bitsPerPixel != src->format.bitsPerPixel) return DDERR_INVALIDPARAMS;
    return DD_OK;
}

PixelView ViewOf(SurfaceObject& s) { return PixelView{s.store.data(), s.pitchBytes, s.format.BytesPerPixel()}; }

// A copy within one surface reads the source as it was before the copy.
PixelView SourceView(const SurfaceObject& dest, SurfaceObject& src, std::vector<uint8_t>* snapshot) {
    PixelView view = ViewOf(src);
    if (&dest == &src) {
        *snapshot = src.store;
        view.pixels = snapshot->data();
    }
    return view;
}

void NoteCopy(DisplaySurface* dest) {
    if (dest->primary) ++displaySystem.presentCount;
}

}  // namespace

bool DisplayCallFromName(const std::string& name, DisplayCall* out) {
    for (int i = 0; i < static_cast<int>(DisplayCall::Count); ++i) {
        if (name == kCallNames[i]) {
            *out = static_cast<DisplayCall>(i);
            return true;
        }
    }
    return false;
}

PixelFormat FormatForDepth(int depth) {
    switch (depth) {
    case 8: return PixelFormat{8, 0, 0, 0};
    case 15: return PixelFormat{16, 0x7C00u, 0x03E0u, 0x001Fu};
    case 16: return PixelFormat{16, 0xF800u, 0x07E0u, 0x001Fu};
    case 24: return PixelFormat{24, 0xFF0000u, 0x00FF00u, 0x0000FFu};
    default: return PixelFormat{32, 0xFF0000u, 0x00FF00u, 0x0000FFu};
    }
}

PixelFormat DisplayFormat() {
    const ScreenState& screen = GetWindowSystem().screen;
    if (!screen.modeSet && screen.desktop555 && screen.depth == 16) return FormatForDepth(15);
    return FormatForDepth(screen.depth);
}

uint32_t DecodePixel(const PixelFormat& f, const uint8_t* p) {
    return DecodeScreenPixel(static_cast<uint32_t>(f.BytesPerPixel()), f.redMask, f.greenMask, f.blueMask, p);
}

void ConfigureDisplay(const DisplaySetup& setup) {
    ResetDisplaySystem();
    displaySystem.setup = setup;
}

const std::vector<DisplayMode>& ConfiguredDisplayModes() { return displaySystem.setup.modes; }

void ResetDisplaySystem() {
    for (DisplaySurface* s : displaySystem.surfaces) delete s;
    displaySystem = DisplaySystem{};
}

void LoseSurfaces(bool primary, bool offscreen) {
    for (DisplaySurface* s : displaySystem.surfaces) {
        if (s->primary ? primary : offscreen) s->lost = true;
    }
}

const SurfaceObject* PrimarySurface() { return displaySystem.primary; }
int PresentCount() { return displaySystem.presentCount; }

// ---- library ----

bool LoadDisplayLibrary() {
    if (!displaySystem.setup.hasDriver || Injected(DisplayCall::Load) != DD_OK) return false;
    displaySystem.libraryLoaded = true;
    return true;
}

bool DisplayLibraryHasEntry() {
    return displaySystem.libraryLoaded && Injected(DisplayCall::Entry) == DD_OK;
}

void FreeDisplayLibrary() { displaySystem.libraryLoaded = false; }
bool DisplayLibraryLoaded() { return displaySystem.libraryLoaded; }

// ---- device ----

DisplayResult DirectDrawCreate(DisplayDevice** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!displaySystem.libraryLoaded) return DDERR_GENERIC;
    if (DisplayResult r = Injected(DisplayCall::Create); r != DD_OK) return r;
    *out = new DisplayDevice;
    return DD_OK;
}

DisplayResult QueryDevice2(DisplayDevice* device, DisplayDevice** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!device) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::Query2); r != DD_OK) return r;
    ++device->refs;
    *out = device;
    return DD_OK;
}

uint32_t ReleaseDevice(DisplayDevice* device) {
    if (!device) return 0;
    if (--device->refs > 0) return static_cast<uint32_t>(device->refs);
    // The device gives back the mode it set, as the driver does.
    if (device->setMode) RestoreDisplayMode(device);
    for (DisplaySurface* s : displaySystem.surfaces) {
        if (s->device == device) s->device = nullptr;
    }
    delete device;
    return 0;
}

DisplayResult SetCooperativeLevel(DisplayDevice* device, Window window, uint32_t flags) {
    if (!device) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::CooperativeLevel); r != DD_OK) return r;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    if (exclusive != ((flags & DDSCL_FULLSCREEN) != 0)) return DDERR_INVALIDPARAMS;
    if (exclusive && !LiveWindow(window)) return DDERR_INVALIDPARAMS;
    if (!exclusive && !(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
    device->window = window;
    device->level = flags;
    return DD_OK;
}

DisplayResult EnumDisplayModes(DisplayDevice* device, uint32_t, EnumModesCallback callback, void* context) {
    if (!device) return DDERR_INVALIDOBJECT;
    if (!callback) return DDERR_INVALIDPARAMS;
    if (DisplayResult r = Injected(DisplayCall::EnumModes); r != DD_OK) return r;
    const std::vector<DisplayMode> modes = displaySystem.setup.modes;  // the callback may call back in
    for (const DisplayMode& m : modes) {
        if (callback(m, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

DisplayResult SetDisplayMode(DisplayDevice* device, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                             uint32_t refreshHz, uint32_t) {
    if (!device) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::SetMode); r != DD_OK) return r;
    if (!(device->level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    const DisplayMode* found = nullptr;
    for (const DisplayMode& m : displaySystem.setup.modes) {
        if (m.width == width && m.height == height && m.bitsPerPixel == bitsPerPixel &&
            (refreshHz == 0 || m.refreshHz == refreshHz)) {
            found = &m;
            break;
        }
    }
    if (!found) return DDERR_INVALIDMODE;
    Driver* driver = ActiveDriver();
    if (driver && !driver->SetScreenMode(*found, device->window)) return DDERR_GENERIC;
    ScreenState& screen = GetWindowSystem().screen;
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    screen.depth = static_cast<int>(bitsPerPixel);
    screen.modeSet = true;
    device->setMode = true;
    LoseSurfaces(true, true);
    return DD_OK;
}

DisplayResult RestoreDisplayMode(DisplayDevice* device) {
    if (!device) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::RestoreMode); r != DD_OK) return r;
    ScreenState& screen = GetWindowSystem().screen;
    if (!screen.modeSet) return DD_OK;
    if (Driver* driver = ActiveDriver()) driver->RestoreScreenMode();
    screen.width = screen.desktopWidth;
    screen.height = screen.desktopHeight;
    screen.depth = screen.desktopDepth;
    screen.modeSet = false;
    device->setMode = false;
    LoseSurfaces(true, true);
    return DD_OK;
}

// ---- surfaces ----

DisplayResult CreateSurface(DisplayDevice* device, const SurfaceDesc& desc, DisplaySurface** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!device) return DDERR_INVALIDOBJECT;
    if (!(desc.flags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    const bool primary = (desc.caps & DDSCAPS_PRIMARYSURFACE) != 0;
    if (DisplayResult r = Injected(primary ? DisplayCall::CreatePrimary : DisplayCall::CreateSurface); r != DD_OK)
        return r;
    auto* s = new DisplaySurface;
    s->device = device;
    s->primary = primary;
    s->format = DisplayFormat();
    if (primary) {
        if (device->primary && Alive(device->primary)) {
            delete s;
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        }
        const ScreenState& screen = GetWindowSystem().screen;
        s->width = screen.width;
        s->height = screen.height;
    } else {
        const uint32_t need = DDSD_WIDTH | DDSD_HEIGHT;
        if ((desc.flags & need) != need || desc.width == 0 || desc.height == 0 || desc.width > kMaxSurfaceSide ||
            desc.height > kMaxSurfaceSide) {
            delete s;
            return DDERR_INVALIDPARAMS;
        }
        s->width = static_cast<int>(desc.width);
        s->height = static_cast<int>(desc.height);
    }
    Allocate(*s);
    displaySystem.surfaces.push_back(s);
    if (primary) {
        device->primary = s;
        displaySystem.primary = s;
    }
    *out = s;
    return DD_OK;
}

DisplayResult QuerySurface3(DisplaySurface* surface, DisplaySurface** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::QuerySurface3); r != DD_OK) return r;
    ++surface->refs;
    *out = surface;
    return DD_OK;
}

uint32_t ReleaseSurface(DisplaySurface* surface) {
    if (!Alive(surface)) return 0;
    if (--surface->refs > 0) return static_cast<uint32_t>(surface->refs);
    if (surface->clipper) ReleaseClipper(surface->clipper);
    if (surface->device && surface->device->primary == surface) surface->device->primary = nullptr;
    if (displaySystem.primary == surface) displaySystem.primary = nullptr;
    std::erase(displaySystem.surfaces, surface);
    delete surface;
    return 0;
}

static void Describe(const SurfaceObject& s, SurfaceDesc* out) {
    out->flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    out->width = static_cast<uint32_t>(s.width);
    out->height = static_cast<uint32_t>(s.height);
    out->pitchBytes = s.pitchBytes;
    out->caps = s.primary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN;
    out->bitsPerPixel = s.format.bitsPerPixel;
    out->redMask = s.format.redMask;
    out->greenMask = s.format.greenMask;
    out->blueMask = s.format.blueMask;
}

DisplayResult GetSurfaceDesc(DisplaySurface* surface, SurfaceDesc* out) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (!out) return DDERR_INVALIDPARAMS;
    *out = SurfaceDesc{};
    Describe(*surface, out);
    return DD_OK;
}

DisplayResult LockSurface(DisplaySurface* surface, const WinRect* rect, SurfaceDesc* desc, uint32_t) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (!desc || rect) return DDERR_INVALIDPARAMS;
    if (DisplayResult r = Injected(DisplayCall::Lock); r != DD_OK) return r;
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked) return DDERR_SURFACEBUSY;
    surface->locked = true;
    Describe(*surface, desc);
    desc->pixels = surface->store.data();
    return DD_OK;
}

DisplayResult UnlockSurface(DisplaySurface* surface, const WinRect*) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::Unlock); r != DD_OK) return r;
    if (!surface->locked) return DDERR_NOTLOCKED;
    surface->locked = false;
    return DD_OK;
}

DisplayResult IsSurfaceLost(DisplaySurface* surface) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    return surface->lost ? DDERR_SURFACELOST : DD_OK;
}

DisplayResult RestoreSurface(DisplaySurface* surface) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::Restore); r != DD_OK) return r;
    if (!surface->lost) return DD_OK;
    if (surface->primary) {
        const ScreenState& screen = GetWindowSystem().screen;
        surface->width = screen.width;
        surface->height = screen.height;
    }
    surface->format = DisplayFormat();
    surface->locked = false;
    Allocate(*surface);
    surface->lost = false;
    return DD_OK;
}

DisplayResult Blt(DisplaySurface* dest, const WinRect* destRect, DisplaySurface* src, const WinRect* srcRect,
                  uint32_t) {
    if (DisplayResult r = CheckPair(dest, src); r != DD_OK) return r;
    if (DisplayResult r = Injected(DisplayCall::Blt); r != DD_OK) return r;
    const WinRect d = destRect ? *destRect : Whole(*dest);
    const WinRect s = srcRect ? *srcRect : Whole(*src);
    if (Empty(d) || Empty(s)) return DDERR_INVALIDPARAMS;
    if (s.left < 0 || s.top < 0 || s.right > src->width || s.bottom > src->height) return DDERR_INVALIDPARAMS;
    const WinRect clip = Intersect(ClipFor(*dest), d);
    NoteCopy(dest);
    if (Empty(clip)) return DD_OK;
    Driver* driver = ActiveDriver();
    if (dest->primary && driver && driver->ShowCopy(*src, s, d, clip)) return DD_OK;
    std::vector<uint8_t> snapshot;
    const PixelView from = SourceView(*dest, *src, &snapshot);
    CopyOrStretch(ViewOf(*dest), d, clip, from, s);
    return DD_OK;
}

DisplayResult ColorFill(DisplaySurface* dest, const WinRect* destRect, uint32_t value, uint32_t) {
    if (!Alive(dest)) return DDERR_INVALIDOBJECT;
    if (dest->lost) return DDERR_SURFACELOST;
    if (dest->locked) return DDERR_SURFACEBUSY;
    const WinRect clip = Intersect(ClipFor(*dest), destRect ? *destRect : Whole(*dest));
    if (Empty(clip)) return DD_OK;
    // A backend that shows copies itself clears around each copy it shows.
    const int bytes = dest->format.BytesPerPixel();
    const PixelView to = ViewOf(*dest);
    for (int y = clip.top; y < clip.bottom; ++y)
        for (uint8_t* p = to.At(clip.left, y); p != to.At(clip.right, y); p += bytes) std::memcpy(p, &value, bytes);
    return DD_OK;
}

DisplayResult BltFast(DisplaySurface* dest, int x, int y, DisplaySurface* src, const WinRect* srcRect, uint32_t) {
    if (DisplayResult r = CheckPair(dest, src); r != DD_OK) return r;
    if (DisplayResult r = Injected(DisplayCall::BltFast); r != DD_OK) return r;
    // Whatever of the source rectangle lies outside either surface is left out.
    WinRect s = Intersect(srcRect ? *srcRect : Whole(*src), Whole(*src));
    const WinRect d = Intersect(WinRect{x, y, x + (s.right - s.left), y + (s.bottom - s.top)}, ClipFor(*dest));
    NoteCopy(dest);
    if (Empty(d)) return DD_OK;
    s.left += d.left - x;
    s.top += d.top - y;
    const WinRect shown{s.left, s.top, s.left + (d.right - d.left), s.top + (d.bottom - d.top)};
    Driver* driver = ActiveDriver();
    if (dest->primary && driver && driver->ShowCopy(*src, shown, d, d)) return DD_OK;
    std::vector<uint8_t> snapshot;
    CopyPixelRows(ViewOf(*dest), d.left, d.top, SourceView(*dest, *src, &snapshot), s.left, s.top, d.right - d.left,
                  d.bottom - d.top);
    return DD_OK;
}

// ---- clipper ----

DisplayResult CreateClipper(DisplayDevice* device, uint32_t, DisplayClipper** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!device) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::CreateClipper); r != DD_OK) return r;
    *out = new DisplayClipper;
    return DD_OK;
}

DisplayResult SetClipperWindow(DisplayClipper* clipper, uint32_t, Window window) {
    if (!clipper) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::SetClipperWindow); r != DD_OK) return r;
    if (window && !LiveWindow(window)) return DDERR_INVALIDPARAMS;
    clipper->window = window;
    return DD_OK;
}

DisplayResult SetClipper(DisplaySurface* surface, DisplayClipper* clipper) {
    if (!Alive(surface)) return DDERR_INVALIDOBJECT;
    if (DisplayResult r = Injected(DisplayCall::SetClipper); r != DD_OK) return r;
    if (clipper) ++clipper->refs;
    if (surface->clipper) ReleaseClipper(surface->clipper);
    surface->clipper = clipper;
    return DD_OK;
}

uint32_t ReleaseClipper(DisplayClipper* clipper) {
    if (!clipper) return 0;
    if (--clipper->refs > 0) return static_cast<uint32_t>(clipper->refs);
    delete clipper;
    return 0;
}

}  // namespace zyn::plat
