// platform/display.h - the display driver: a device, its cooperative level
// and display modes, surfaces with lock and pitch, the copy to the screen,
// and a clipper. Every call returns a DisplayResult: negative is a failure,
// DD_OK (0) success. Objects are reference counted: each Create or Query
// gives one reference, each Release takes one. Main thread only.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zyn::plat {

using DisplayResult = int32_t;
constexpr DisplayResult DisplayCode(uint32_t code) { return static_cast<DisplayResult>(code); }

constexpr DisplayResult DD_OK = 0;
constexpr DisplayResult DDERR_GENERIC = DisplayCode(0x80004005u);
constexpr DisplayResult DDERR_OUTOFMEMORY = DisplayCode(0x8007000Eu);
constexpr DisplayResult DDERR_INVALIDPARAMS = DisplayCode(0x80070057u);
constexpr DisplayResult DDERR_INVALIDOBJECT = DisplayCode(0x88760082u);
constexpr DisplayResult DDERR_INVALIDMODE = DisplayCode(0x88760078u);   // no such mode
constexpr DisplayResult DDERR_NOEXCLUSIVEMODE = DisplayCode(0x887600E1u); // mode change without exclusive level
constexpr DisplayResult DDERR_SURFACELOST = DisplayCode(0x887601C2u);
constexpr DisplayResult DDERR_NOTLOCKED = DisplayCode(0x88760248u);
constexpr DisplayResult DDERR_SURFACEBUSY = DisplayCode(0x887601AEu);     // already locked
constexpr DisplayResult DDERR_PRIMARYSURFACEALREADYEXISTS = DisplayCode(0x88760234u);

// The largest side of an off-screen surface the driver makes.
constexpr uint32_t kMaxSurfaceSide = 16384;

// Cooperative levels.
enum : uint32_t { DDSCL_FULLSCREEN = 0x01, DDSCL_NORMAL = 0x08, DDSCL_EXCLUSIVE = 0x10 };
// Results of a mode enumeration callback.
enum : uint32_t { DDENUMRET_CANCEL = 0, DDENUMRET_OK = 1 };
// SurfaceDesc::flags: which fields were given.
enum : uint32_t {
    DDSD_CAPS = 0x01, DDSD_HEIGHT = 0x02, DDSD_WIDTH = 0x04, DDSD_PITCH = 0x08,
    DDSD_BACKBUFFERCOUNT = 0x20, DDSD_PIXELFORMAT = 0x1000,
};
// SurfaceDesc::caps.
enum : uint32_t { DDSCAPS_COMPLEX = 0x08, DDSCAPS_FLIP = 0x10, DDSCAPS_OFFSCREENPLAIN = 0x40, DDSCAPS_PRIMARYSURFACE = 0x200 };
// Lock and copy flags.
enum : uint32_t { DDLOCK_WAIT = 0x01, DDLOCK_WRITEONLY = 0x20 };
enum : uint32_t { DDBLT_COLORFILL = 0x00000400u, DDBLT_WAIT = 0x01000000u };
enum : uint32_t { DDBLTFAST_WAIT = 0x10 };

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;   // 8, 16, 24 or 32
    uint32_t refreshHz = 0;
};

// Describes a surface: what CreateSurface is asked for, and what Lock and
// GetSurfaceDesc fill in. Pixel rows start pitchBytes apart, which may be
// more than width x bytes per pixel.
struct SurfaceDesc {
    uint32_t flags = 0;          // DDSD_*
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitchBytes = 0;
    uint32_t backBufferCount = 0;
    uint32_t caps = 0;           // DDSCAPS_*
    void* pixels = nullptr;      // first row, while locked
    // Pixel format: bits per pixel and where red, green and blue sit (16 bits:
    // 0xF800, 0x07E0, 0x001F for 5-6-5; 0x7C00, 0x03E0, 0x001F for 5-5-5).
    uint32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};

struct DisplayDevice;
struct DisplaySurface;
struct DisplayClipper;

// ---- the driver library (loaded at run time where the real one exists) ----

bool LoadDisplayLibrary();        // false: no display driver here
bool DisplayLibraryHasEntry();    // the creation entry point is there
void FreeDisplayLibrary();
bool DisplayLibraryLoaded();

// ---- device ----

// The default display driver's device (first interface).
DisplayResult DirectDrawCreate(DisplayDevice** out);
// The second interface of the same device: one more reference.
DisplayResult QueryDevice2(DisplayDevice* device, DisplayDevice** out);
uint32_t ReleaseDevice(DisplayDevice* device);  // references left
// window may be null with DDSCL_NORMAL (a probe).
DisplayResult SetCooperativeLevel(DisplayDevice* device, Window window, uint32_t flags);
// Calls back once per mode, in the driver's order, until it returns DDENUMRET_CANCEL.
using EnumModesCallback = uint32_t (*)(const DisplayMode& mode, void* context);
DisplayResult EnumDisplayModes(DisplayDevice* device, uint32_t flags, EnumModesCallback callback, void* context);
// Needs the exclusive full-screen level; refreshHz 0 takes the mode's default.
// Surfaces made before a mode change are lost.
DisplayResult SetDisplayMode(DisplayDevice* device, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                             uint32_t refreshHz, uint32_t flags);
DisplayResult RestoreDisplayMode(DisplayDevice* device);

// ---- surfaces ----

// DDSCAPS_PRIMARYSURFACE: the screen (one per device). DDSCAPS_OFFSCREENPLAIN
// with DDSD_WIDTH and DDSD_HEIGHT: a surface in the display's pixel format.
DisplayResult CreateSurface(DisplayDevice* device, const SurfaceDesc& desc, DisplaySurface** out);
// The third surface interface of the same surface: one more reference.
DisplayResult QuerySurface3(DisplaySurface* surface, DisplaySurface** out);
uint32_t ReleaseSurface(DisplaySurface* surface);
DisplayResult GetSurfaceDesc(DisplaySurface* surface, SurfaceDesc* out);
// rect must be null (the whole surface). Fills pixels, pitchBytes and the format.
DisplayResult LockSurface(DisplaySurface* surface, const WinRect* rect, SurfaceDesc* desc, uint32_t flags);
DisplayResult UnlockSurface(DisplaySurface* surface, const WinRect* rect);
DisplayResult IsSurfaceLost(DisplaySurface* surface);   // DD_OK or DDERR_SURFACELOST
DisplayResult RestoreSurface(DisplaySurface* surface);  // contents are lost
// Copies srcRect (null: all of src) of src into destRect (null: all of
// dest) of dest, stretching by the nearest pixels (the pixel x of destRect
// shows source pixel srcRect.left + (x - destRect.left) x srcWidth /
// destWidth, rounded down; likewise for y), on every backend (a graphics
// card samples pixel centres: the same pixels at whole scales, at others
// a column may fall a pixel apart); a clipper on
// dest keeps the copy inside its window's client area. Screen coordinates
// for the primary surface.
DisplayResult Blt(DisplaySurface* dest, const WinRect* destRect, DisplaySurface* src, const WinRect* srcRect,
                  uint32_t flags);
// Fills destRect (null: all of dest) with one pixel value in dest's format
// (0 is black in every format); a clipper keeps it inside the window.
DisplayResult ColorFill(DisplaySurface* dest, const WinRect* destRect, uint32_t value, uint32_t flags);
// Copies srcRect (null: all of src) of src to (x, y) of dest, unstretched;
// the part outside src or dest is left out.
DisplayResult BltFast(DisplaySurface* dest, int x, int y, DisplaySurface* src, const WinRect* srcRect, uint32_t flags);

// ---- clipper ----

DisplayResult CreateClipper(DisplayDevice* device, uint32_t flags, DisplayClipper** out);
DisplayResult SetClipperWindow(DisplayClipper* clipper, uint32_t flags, Window window);
// The surface takes its own reference to the clipper (null detaches).
DisplayResult SetClipper(DisplaySurface* surface, DisplayClipper* clipper);
uint32_t ReleaseClipper(DisplayClipper* clipper);

}  // namespace zyn::plat
