// platform/win32/display.cpp - display.h on the system's DirectDraw, loaded
// at run time from "DDRAW.DLL". Each handle the layer gives out is one
// reference to one interface of a DirectDraw object; Release takes it back.
// Result codes are the system's own. Main thread.
#include "platform/display.h"

#include "platform/common/surface_copy.h"
#include "platform/win32/same_values.h"

namespace zyn::plat {
namespace {

// The layer's codes and flags, read once before the system's header names
// them again as macros and once after: each must be the system's own value.
#define ZYN_DISPLAY_CODES \
    DD_OK, DDERR_GENERIC, DDERR_OUTOFMEMORY, DDERR_INVALIDPARAMS, DDERR_INVALIDOBJECT, DDERR_INVALIDMODE, \
    DDERR_NOEXCLUSIVEMODE, DDERR_SURFACELOST, DDERR_NOTLOCKED, DDERR_SURFACEBUSY, \
    DDERR_PRIMARYSURFACEALREADYEXISTS,
#define ZYN_DISPLAY_FLAGS \
    DDSCL_FULLSCREEN, DDSCL_NORMAL, DDSCL_EXCLUSIVE, DDENUMRET_CANCEL, DDENUMRET_OK, DDSD_CAPS, DDSD_HEIGHT, \
    DDSD_WIDTH, DDSD_PITCH, DDSD_BACKBUFFERCOUNT, DDSD_PIXELFORMAT, DDSCAPS_COMPLEX, DDSCAPS_FLIP, \
    DDSCAPS_OFFSCREENPLAIN, DDSCAPS_PRIMARYSURFACE, DDLOCK_WAIT, DDLOCK_WRITEONLY, DDBLT_COLORFILL, DDBLT_WAIT, \
    DDBLTFAST_WAIT,
constexpr DisplayResult kLayerCodes[] = {ZYN_DISPLAY_CODES};
constexpr uint32_t kLayerFlags[] = {ZYN_DISPLAY_FLAGS};

}  // namespace
}  // namespace zyn::plat

#include "platform/win32/win32_names.h"
#include "platform/win32/com_handle.h"
#include "platform/win32/win32_shown_picture.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/capture.h"

#include <ddraw.h>

namespace zyn::plat {
namespace {

// The same lists, now read as the system's macros.
constexpr HRESULT kSystemCodes[] = {ZYN_DISPLAY_CODES};
constexpr uint32_t kSystemFlags[] = {ZYN_DISPLAY_FLAGS};
#undef ZYN_DISPLAY_CODES
#undef ZYN_DISPLAY_FLAGS

// Stops the build if a value differs. The display functions rely on this, since they hand flags
// and result codes through without translating them.
static_assert(SameValues(kLayerCodes, kSystemCodes) && SameValues(kLayerFlags, kSystemFlags),
              "platform/display.h must name the system's own codes and flags");

}  // namespace
}  // namespace zyn::plat

namespace zyn::plat {

// One reference to an interface: IDirectDraw (1) or IDirectDraw2 (2).
struct DisplayDevice {
    IUnknown* com = nullptr;
    // Says which interface com really points to, and so which of the casts below may be used.
    int version = 1;
    // Also used on version 2 handles: IDirectDraw2 keeps the methods of IDirectDraw in the same
    // places. SetDisplayMode is the exception, as it takes more arguments there, and so it checks
    // the version.
    IDirectDraw* First() const { return reinterpret_cast<IDirectDraw*>(com); }
    IDirectDraw2* Second() const { return reinterpret_cast<IDirectDraw2*>(com); }
};

// IDirectDrawSurface (1) or IDirectDrawSurface3 (3).
struct DisplaySurface {
    IUnknown* com = nullptr;
    int version = 1;
    // A stretched copy from this surface is made into this one, of the
    // destination's size, by our nearest-pixel stretch, then copied
    // unstretched: the system's stretch may filter or round its steps.
    IDirectDrawSurface* stretched = nullptr;
    uint32_t stretchedWidth = 0, stretchedHeight = 0;
    // The calls used here sit at the same place in both interfaces.
    IDirectDrawSurface* Common() const { return reinterpret_cast<IDirectDrawSurface*>(com); }
    // Valid only when version is 3; WaitForBlankBefore checks that before using it.
    IDirectDrawSurface3* Third() const { return reinterpret_cast<IDirectDrawSurface3*>(com); }
};

struct DisplayClipper {
    IDirectDrawClipper* com = nullptr;
};

namespace {

using CreateFn = HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*);

// The two fields are cleared together. A module with a null create means the DLL loaded but has no
// such entry.
struct Library {
    HMODULE module = nullptr;
    CreateFn create = nullptr;
};
Library library;

// Shared by the calls that hand out a device or surface: AdoptReference moves the reference into a
// handle, and the version is added only if one was made. On failure *out is null and there is
// nothing to release.
template <typename T, typename Com>
DisplayResult Wrap(HRESULT r, Com* com, int version, T** out) {
    const HRESULT adopted = AdoptReference(r, com, out, DDERR_GENERIC, DDERR_OUTOFMEMORY);
    if (*out) (*out)->version = version;
    return adopted;
}

// Starts from zeroes and copies the plain fields whatever the flags say, because DirectDraw reads
// only those that dwFlags names. dwSize must hold the structure's size or the call is refused.
DDSURFACEDESC ToSystem(const SurfaceDesc& desc) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = desc.flags;
    d.dwWidth = desc.width;
    d.dwHeight = desc.height;
    d.lPitch = desc.pitchBytes;
    d.dwBackBufferCount = desc.backBufferCount;
    d.ddsCaps.dwCaps = desc.caps;
    // The pixel format is a structure with its own size and flags, so it is filled in only when
    // the caller asked for one.
    if (desc.flags & DDSD_PIXELFORMAT) {
        d.ddpfPixelFormat.dwSize = sizeof d.ddpfPixelFormat;
        d.ddpfPixelFormat.dwFlags = DDPF_RGB;
        d.ddpfPixelFormat.dwRGBBitCount = desc.bitsPerPixel;
        d.ddpfPixelFormat.dwRBitMask = desc.redMask;
        d.ddpfPixelFormat.dwGBitMask = desc.greenMask;
        d.ddpfPixelFormat.dwBBitMask = desc.blueMask;
    }
    return d;
}

// Copies every field without looking at the flags; out->flags tells the caller which of them the
// system filled in.
void FromSystem(const DDSURFACEDESC& d, SurfaceDesc* out) {
    out->flags = d.dwFlags;
    out->width = d.dwWidth;
    out->height = d.dwHeight;
    out->pitchBytes = d.lPitch;
    out->backBufferCount = d.dwBackBufferCount;
    out->caps = d.ddsCaps.dwCaps;
    out->pixels = d.lpSurface;
    out->bitsPerPixel = d.ddpfPixelFormat.dwRGBBitCount;
    out->redMask = d.ddpfPixelFormat.dwRBitMask;
    out->greenMask = d.ddpfPixelFormat.dwGBitMask;
    out->blueMask = d.ddpfPixelFormat.dwBBitMask;
}

RECT ToRect(const WinRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

struct EnumContext {
    EnumModesCallback callback;
    void* context;
};

// Passes each mode on to the layer's callback. Its answer goes straight back to DirectDraw, which
// works because the DDENUMRET values are checked to be the same. A rate the system does not report
// becomes 0.
HRESULT WINAPI OnMode(LPDDSURFACEDESC d, LPVOID param) {
    const auto* e = static_cast<EnumContext*>(param);
    DisplayMode mode;
    mode.width = d->dwWidth;
    mode.height = d->dwHeight;
    mode.bitsPerPixel = d->ddpfPixelFormat.dwRGBBitCount;
    mode.refreshHz = (d->dwFlags & DDSD_REFRESHRATE) ? d->dwRefreshRate : 0;
    return e->callback(mode, e->context);
}

// The first interface of the device a surface was made by, one reference;
// null when the surface cannot say (GetDDInterface holds a reference).
IDirectDraw* DeviceOf(const DisplaySurface* surface) {
    void* third = nullptr;
    if (FAILED(surface->com->QueryInterface(IID_IDirectDrawSurface3, &third)) || !third) return nullptr;
    void* owner = nullptr;
    const HRESULT r = static_cast<IDirectDrawSurface3*>(third)->GetDDInterface(&owner);
    static_cast<IUnknown*>(third)->Release();
    if (FAILED(r) || !owner) return nullptr;
    // The owner comes as an IUnknown: ask it for the first interface.
    void* device = nullptr;
    if (FAILED(static_cast<IUnknown*>(owner)->QueryInterface(IID_IDirectDraw, &device))) device = nullptr;
    static_cast<IUnknown*>(owner)->Release();
    return static_cast<IDirectDraw*>(device);
}

bool IsPrimary(const DisplaySurface* surface) {
    DDSCAPS caps{};
    return SUCCEEDED(surface->Common()->GetCaps(&caps)) && (caps.dwCaps & DDSCAPS_PRIMARYSURFACE);
}

// With --vsync a copy to the screen starts at the vertical blank.
void WaitForBlankBefore(const DisplaySurface* dest) {
    if (!VsyncWanted() || dest->version != 3) return;
    DDSCAPS caps{};
    if (FAILED(dest->Third()->GetCaps(&caps)) || !(caps.dwCaps & DDSCAPS_PRIMARYSURFACE)) return;
    if (IDirectDraw* device = DeviceOf(dest)) {
        device->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        device->Release();
    }
}

void DropStretched(DisplaySurface* surface) {
    if (surface->stretched) surface->stretched->Release();
    surface->stretched = nullptr;
    surface->stretchedWidth = surface->stretchedHeight = 0;
}

// The source's surface of the stretch at width x height, in the display's
// format like the source, in system memory where the processor writes it.
IDirectDrawSurface* StretchedFor(DisplaySurface* src, uint32_t width, uint32_t height) {
    if (src->stretched && src->stretchedWidth == width && src->stretchedHeight == height) return src->stretched;
    DropStretched(src);
    IDirectDraw* device = DeviceOf(src);
    if (!device) return nullptr;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = width;
    d.dwHeight = height;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* made = nullptr;
    if (FAILED(device->CreateSurface(&d, &made, nullptr))) made = nullptr;
    device->Release();
    src->stretched = made;
    src->stretchedWidth = made ? width : 0;
    src->stretchedHeight = made ? height : 0;
    return made;
}

HRESULT LockWhole(IDirectDrawSurface* surface, DWORD flags, DDSURFACEDESC* d) {
    *d = DDSURFACEDESC{};
    d->dwSize = sizeof *d;
    return surface->Lock(nullptr, d, flags | DDLOCK_WAIT, nullptr);
}

// srcRect of src stretched into the whole of `to` (the destination's size),
// pixel by pixel as display.h has it. False when the surfaces cannot be
// read or written, or differ in format (the system's own stretch then).
bool StretchInto(IDirectDrawSurface* to, DisplaySurface* src, const RECT& s) {
    DDSURFACEDESC from{}, into{};
    if (FAILED(LockWhole(src->Common(), DDLOCK_READONLY, &from))) return false;
    HRESULT locked = LockWhole(to, DDLOCK_WRITEONLY, &into);
    // Ours alone, so losing its contents costs nothing.
    if (locked == DDERR_SURFACELOST && SUCCEEDED(to->Restore())) locked = LockWhole(to, DDLOCK_WRITEONLY, &into);
    bool done = false;
    if (SUCCEEDED(locked)) {
        const uint32_t bits = from.ddpfPixelFormat.dwRGBBitCount;
        if (bits == into.ddpfPixelFormat.dwRGBBitCount && bits >= 8 && bits <= 32 && bits % 8 == 0) {
            const int bytes = static_cast<int>(bits / 8);
            const PixelView out{static_cast<uint8_t*>(into.lpSurface), into.lPitch, bytes};
            const PixelView in{static_cast<uint8_t*>(from.lpSurface), from.lPitch, bytes};
            const WinRect whole{0, 0, static_cast<int32_t>(into.dwWidth), static_cast<int32_t>(into.dwHeight)};
            StretchPixels(out, whole, whole, in, WinRect{s.left, s.top, s.right, s.bottom});
            done = true;
        }
        to->Unlock(nullptr);
    }
    src->Common()->Unlock(nullptr);
    return done;
}

// The interface a copy between two surfaces needs: the destination's.
IUnknown* SourceFor(const DisplaySurface* dest, const DisplaySurface* src, bool* queried) {
    *queried = false;
    // With equal versions the source's own pointer is lent, with queried false, so the caller must
    // not release it. No source gives null.
    if (!src || src->version == dest->version) return src ? src->com : nullptr;
    // For example, a version 1 source copied to a version 3 destination is asked for
    // IDirectDrawSurface3. That is a new reference, and queried tells the caller to release it
    // after the copy.
    const IID& iid = dest->version == 3 ? IID_IDirectDrawSurface3 : IID_IDirectDrawSurface;
    void* other = nullptr;
    if (FAILED(src->com->QueryInterface(iid, &other))) return nullptr;
    *queried = true;
    return static_cast<IUnknown*>(other);
}

}  // namespace

// True means only that the DLL is loaded; whether the entry was found is a separate question, for
// DisplayLibraryHasEntry. Loading again does nothing, so one FreeDisplayLibrary is enough.
bool LoadDisplayLibrary() {
    if (library.module) return true;
    library.module = LoadLibraryA("DDRAW.DLL");
    if (!library.module) return false;
    library.create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(library.module, "DirectDrawCreate")));
    return true;
}

bool DisplayLibraryHasEntry() { return library.create != nullptr; }

// Clears the entry with the module, so no pointer into an unloaded DLL is left. Release the
// handles first, as their methods live in that DLL.
void FreeDisplayLibrary() {
    if (library.module) FreeLibrary(library.module);
    library = Library{};
}

bool DisplayLibraryLoaded() { return library.module != nullptr; }

DisplayResult DirectDrawCreate(DisplayDevice** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Loads the library on demand. If it is loaded but lacks the entry, LoadDisplayLibrary returns
    // true at once, create is still null and the call fails.
    if (!library.create && !(LoadDisplayLibrary() && library.create)) return DDERR_GENERIC;
    IDirectDraw* dd = nullptr;
    const HRESULT r = library.create(nullptr, &dd, nullptr);
    return Wrap(r, dd, 1, out);
}

// The new handle has its own reference to the same object. The first handle stays valid, and both
// have to be released.
DisplayResult QueryDevice2(DisplayDevice* device, DisplayDevice** out) {
    if (!device || !out) return DDERR_INVALIDPARAMS;
    void* second = nullptr;
    const HRESULT r = device->com->QueryInterface(IID_IDirectDraw2, &second);
    return Wrap(r, static_cast<IUnknown*>(second), 2, out);
}

uint32_t ReleaseDevice(DisplayDevice* device) { return ReleaseHandle(device); }

DisplayResult SetCooperativeLevel(DisplayDevice* device, Window window, uint32_t flags) {
    if (!device) return DDERR_INVALIDPARAMS;
    return device->First()->SetCooperativeLevel(ToHwnd(window), flags);
}

DisplayResult EnumDisplayModes(DisplayDevice* device, uint32_t flags, EnumModesCallback callback, void* context) {
    if (!device || !callback) return DDERR_INVALIDPARAMS;
    // Can live on the stack because DirectDraw makes all the callbacks before EnumDisplayModes
    // returns.
    EnumContext e{callback, context};
    return device->First()->EnumDisplayModes(flags, nullptr, &e, &OnMode);
}

DisplayResult SetDisplayMode(DisplayDevice* device, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                             uint32_t refreshHz, uint32_t flags) {
    if (!device) return DDERR_INVALIDPARAMS;
    // The first interface has no place for a refresh rate or flags, so a version 1 handle ignores
    // both.
    if (device->version == 2) return device->Second()->SetDisplayMode(width, height, bitsPerPixel, refreshHz, flags);
    return device->First()->SetDisplayMode(width, height, bitsPerPixel);
}

DisplayResult RestoreDisplayMode(DisplayDevice* device) {
    if (!device) return DDERR_INVALIDPARAMS;
    return device->First()->RestoreDisplayMode();
}

// Gives a version 1 surface even from a version 2 device, because the call goes through First.
// QuerySurface3 gets the newer interface from it.
DisplayResult CreateSurface(DisplayDevice* device, const SurfaceDesc& desc, DisplaySurface** out) {
    if (!device || !out) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC d = ToSystem(desc);
    IDirectDrawSurface* surface = nullptr;
    const HRESULT r = device->First()->CreateSurface(&d, &surface, nullptr);
    return Wrap(r, surface, 1, out);
}

DisplayResult QuerySurface3(DisplaySurface* surface, DisplaySurface** out) {
    if (!surface || !out) return DDERR_INVALIDPARAMS;
    void* third = nullptr;
    const HRESULT r = surface->com->QueryInterface(IID_IDirectDrawSurface3, &third);
    return Wrap(r, static_cast<IUnknown*>(third), 3, out);
}

uint32_t ReleaseSurface(DisplaySurface* surface) {
    if (surface) DropStretched(surface);
    return ReleaseHandle(surface);
}

DisplayResult GetSurfaceDesc(DisplaySurface* surface, SurfaceDesc* out) {
    if (!surface || !out) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    const HRESULT r = surface->Common()->GetSurfaceDesc(&d);
    // On failure the caller's description is left as it was.
    if (SUCCEEDED(r)) FromSystem(d, out);
    return r;
}

DisplayResult LockSurface(DisplaySurface* surface, const WinRect* rect, SurfaceDesc* desc, uint32_t flags) {
    if (!surface || !desc) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    // A local copy in the system's type; a null rect is passed on as null and locks the whole
    // surface.
    RECT area = rect ? ToRect(*rect) : RECT{};
    const HRESULT r = surface->Common()->Lock(rect ? &area : nullptr, &d, flags, nullptr);
    if (SUCCEEDED(r)) FromSystem(d, desc);
    return r;
}

DisplayResult UnlockSurface(DisplaySurface* surface, const WinRect* /*rect*/) {
    if (!surface) return DDERR_INVALIDPARAMS;
    // The first interface takes the locked pointer, the third the rectangle;
    // the whole surface is locked here, so null serves both.
    return surface->Common()->Unlock(nullptr);
}

// Returns a result code, not a yes or no: DD_OK means the surface still has its memory.
DisplayResult IsSurfaceLost(DisplaySurface* surface) {
    if (!surface) return DDERR_INVALIDPARAMS;
    return surface->Common()->IsLost();
}

DisplayResult RestoreSurface(DisplaySurface* surface) {
    if (!surface) return DDERR_INVALIDPARAMS;
    return surface->Common()->Restore();
}

namespace {

HRESULT SystemBlt(DisplaySurface* dest, const WinRect* destRect, IUnknown* source, const WinRect* srcRect,
                  uint32_t flags) {
    RECT d = destRect ? ToRect(*destRect) : RECT{};
    RECT s = srcRect ? ToRect(*srcRect) : RECT{};
    if (IsPrimary(dest)) NoteCopyToScreen(reinterpret_cast<IDirectDrawSurface*>(source), srcRect ? &s : nullptr,
                                          destRect ? &d : nullptr);
    WaitForBlankBefore(dest);
    return dest->Common()->Blt(destRect ? &d : nullptr, reinterpret_cast<IDirectDrawSurface*>(source),
                               srcRect ? &s : nullptr, flags, nullptr);
}

// What a screenshot of a copy into dest shows, as on the other backends:
// the client area of the window a clipper ties dest to (the bars around a
// scaled frame included), else the whole screen (false).
bool ShownArea(const DisplaySurface* dest, RECT* out) {
    IDirectDrawClipper* clipper = nullptr;
    if (FAILED(dest->Common()->GetClipper(&clipper)) || !clipper) return false;
    HWND hwnd = nullptr;
    const HRESULT r = clipper->GetHWnd(&hwnd);
    clipper->Release();
    RECT c{};
    if (FAILED(r) || !hwnd || !::GetClientRect(hwnd, &c)) return false;
    POINT topLeft{c.left, c.top}, bottomRight{c.right, c.bottom};
    ::ClientToScreen(hwnd, &topLeft);
    ::ClientToScreen(hwnd, &bottomRight);
    *out = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return true;
}

void KeepShownAfterBlt(const DisplaySurface* dest) {
    RECT area{};
    KeepShownAfterCopy(dest->com, ShownArea(dest, &area) ? &area : nullptr);
}

// The source rectangle of a copy into destRect when the copy stretches it;
// false for a copy at its own size (or one the system is left to refuse).
bool StretchedSource(DisplaySurface* src, const WinRect* destRect, const WinRect* srcRect, RECT* out) {
    if (!src || !destRect) return false;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    if (FAILED(src->Common()->GetSurfaceDesc(&d))) return false;
    *out = srcRect ? ToRect(*srcRect) : RECT{0, 0, static_cast<LONG>(d.dwWidth), static_cast<LONG>(d.dwHeight)};
    const LONG sw = out->right - out->left, sh = out->bottom - out->top;
    const LONG dw = destRect->right - destRect->left, dh = destRect->bottom - destRect->top;
    const bool inside = out->left >= 0 && out->top >= 0 && out->right <= static_cast<LONG>(d.dwWidth) &&
                        out->bottom <= static_cast<LONG>(d.dwHeight);
    return inside && sw > 0 && sh > 0 && dw > 0 && dh > 0 && (sw != dw || sh != dh);
}

}  // namespace

DisplayResult Blt(DisplaySurface* dest, const WinRect* destRect, DisplaySurface* src, const WinRect* srcRect,
                  uint32_t flags) {
    if (!dest) return DDERR_INVALIDPARAMS;
    RECT stretchedFrom{};
    if (StretchedSource(src, destRect, srcRect, &stretchedFrom)) {
        const uint32_t w = static_cast<uint32_t>(destRect->right - destRect->left);
        const uint32_t h = static_cast<uint32_t>(destRect->bottom - destRect->top);
        IDirectDrawSurface* stretched = StretchedFor(src, w, h);
        if (stretched && StretchInto(stretched, src, stretchedFrom)) {
            // The stretched copy has the destination's interface version by way of the first one.
            void* same = nullptr;
            const IID& iid = dest->version == 3 ? IID_IDirectDrawSurface3 : IID_IDirectDrawSurface;
            if (SUCCEEDED(stretched->QueryInterface(iid, &same)) && same) {
                const HRESULT r = SystemBlt(dest, destRect, static_cast<IUnknown*>(same), nullptr, flags);
                static_cast<IUnknown*>(same)->Release();
                if (SUCCEEDED(r)) KeepShownAfterBlt(dest);
                return r;
            }
        }
    }
    bool queried = false;
    IUnknown* source = SourceFor(dest, src, &queried);
    if (src && !source) return DDERR_INVALIDOBJECT;
    const HRESULT r = SystemBlt(dest, destRect, source, srcRect, flags);
    if (queried) source->Release();
    if (SUCCEEDED(r)) KeepShownAfterBlt(dest);
    return r;
}

DisplayResult ColorFill(DisplaySurface* dest, const WinRect* destRect, uint32_t value, uint32_t flags) {
    if (!dest) return DDERR_INVALIDPARAMS;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    RECT d = destRect ? ToRect(*destRect) : RECT{};
    return dest->Common()->Blt(destRect ? &d : nullptr, nullptr, nullptr, flags | DDBLT_COLORFILL, &fx);
}

DisplayResult BltFast(DisplaySurface* dest, int x, int y, DisplaySurface* src, const WinRect* srcRect, uint32_t flags) {
    if (!dest || !src) return DDERR_INVALIDPARAMS;
    bool queried = false;
    IUnknown* source = SourceFor(dest, src, &queried);
    if (!source) return DDERR_INVALIDOBJECT;
    RECT s = srcRect ? ToRect(*srcRect) : RECT{};
    if (IsPrimary(dest)) {
        auto* from = reinterpret_cast<IDirectDrawSurface*>(source);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        const RECT whole = SUCCEEDED(from->GetSurfaceDesc(&desc))
                               ? RECT{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)}
                               : RECT{};
        const RECT& shown = srcRect ? s : whole;
        const RECT d{x, y, x + (shown.right - shown.left), y + (shown.bottom - shown.top)};
        NoteCopyToScreen(from, &shown, &d);
    }
    WaitForBlankBefore(dest);
    const HRESULT r = dest->Common()->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y),
                                              reinterpret_cast<IDirectDrawSurface*>(source), srcRect ? &s : nullptr,
                                              flags);
    if (queried) source->Release();
    if (SUCCEEDED(r)) KeepShownAfterCopy(dest->com, nullptr);  // full screen: the whole screen is shown
    return r;
}

DisplayResult CreateClipper(DisplayDevice* device, uint32_t flags, DisplayClipper** out) {
    if (!device || !out) return DDERR_INVALIDPARAMS;
    IDirectDrawClipper* clipper = nullptr;
    const HRESULT r = device->First()->CreateClipper(flags, &clipper, nullptr);
    // Calls AdoptReference directly because a clipper handle has no version for Wrap to set.
    return AdoptReference(r, clipper, out, DDERR_GENERIC, DDERR_OUTOFMEMORY);
}

DisplayResult SetClipperWindow(DisplayClipper* clipper, uint32_t flags, Window window) {
    if (!clipper) return DDERR_INVALIDPARAMS;
    return clipper->com->SetHWnd(flags, ToHwnd(window));
}

// A null clipper detaches the current one. The surface keeps its own reference to an attached
// clipper, so the handle may be released afterwards.
DisplayResult SetClipper(DisplaySurface* surface, DisplayClipper* clipper) {
    if (!surface) return DDERR_INVALIDPARAMS;
    return surface->Common()->SetClipper(clipper ? clipper->com : nullptr);
}

uint32_t ReleaseClipper(DisplayClipper* clipper) { return ReleaseHandle(clipper); }

}  // namespace zyn::plat
