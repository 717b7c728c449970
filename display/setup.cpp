// display/setup.cpp - SetupDisplay and its steps: device, depth (the
// desktop's in a window, a search of the display modes in full screen),
// cooperative level, mode, primary and back surfaces, clipper, frame buffer.
// A failed step returns at once and leaves what was made. Main thread.
#include "base/log.h"
#include "cache/cache.h"
#include "display/display.h"
#include "display/display_state.h"
#include "display/window_state.h"
#include "render/render.h"

namespace zyn {

namespace {

using namespace plat;

uint32_t Hex(DisplayResult r) { return static_cast<uint32_t>(r); }

enum class ModeChoice { Failed, GameSize, Desktop };

// Full screen: 32, then 24, then 16 bits; videoBpp keeps the choice. When
// the first pass, which sees every mode, saw none of the game's size at
// any of the three depths, there is nothing to degrade to: full screen
// then keeps the desktop's mode, at its depth, with the frame scaled into
// it. (With a mode of that size gone by the next passes, it stays 16 bits
// and SetDisplayMode decides.)
ModeChoice ChooseMode(DisplayDevice* device, HostInterface& host) {
    for (int32_t depth = 32; depth >= 16;) {
        host.videoBpp = depth;
        ModeSearch search{&host, false, false};
        const DisplayResult r = EnumDisplayModes(device, 0, &MatchDisplayMode, &search);
        if (r < 0) {
            Log("<= [FAIL] EnumDisplayModes failed (0x%x)\n", Hex(r));
            return ModeChoice::Failed;
        }
        if (search.found) return ModeChoice::GameSize;
        if (depth == 32 && !search.sizeListed) {
            host.videoBpp = GetDesktopDepth();
            const WinRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            const WinRect shown = FitFrame(host.videoWidth, host.videoHeight, screen, GetScaleOptions().fit);
            Log("=> no %dx%d mode: full screen at the desktop's %dx%dx%d, the frame shown at %dx%d\n", host.videoWidth,
                host.videoHeight, screen.right, screen.bottom, host.videoBpp, shown.right - shown.left,
                shown.bottom - shown.top);
            return ModeChoice::Desktop;
        }
        depth -= 8;
        Log("=> degrading to %d-bits.\n", depth);
    }
    return ModeChoice::GameSize;
}

// The first interface goes once the third is held; a failed query leaves
// the surface null, which presentation skips.
DisplaySurface* QueryThird(DisplaySurface* surface) {
    DisplaySurface* third = nullptr;
    const DisplayResult r = QuerySurface3(surface, &third);
    ReleaseSurface(surface);
    if (r != DD_OK) {
        Log("<= [FAIL] QueryInterface failed (0x%x)\n", Hex(r));
        return nullptr;
    }
    return third;
}

bool CreatePrimarySurface(DisplayState& display, bool windowed) {
    SurfaceDesc desc;
    if (windowed) {
        desc.flags = DDSD_CAPS;
        desc.caps = DDSCAPS_PRIMARYSURFACE;
    } else {
        // A flip chain that is never flipped: frames are copied into the screen.
        desc.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.backBufferCount = 1;
    }
    DisplaySurface* surface = nullptr;
    const DisplayResult r = CreateSurface(display.directDraw, desc, &surface);
    if (r < 0) {
        Log("CreateSurface (front buffer) failed (0x%x).\n", Hex(r));
        return false;
    }
    display.primarySurface = QueryThird(surface);
    return true;
}

// The clipper lives on as the primary surface's attachment.
bool AttachClipper(DisplayState& display, Window window) {
    DisplayClipper* clipper = nullptr;
    const DisplayResult r = CreateClipper(display.directDraw, 0, &clipper);
    if (r < 0) {
        Log("<= [FAIL] Unable to create clipper (0x%x)\n", Hex(r));
        return false;
    }
    SetClipperWindow(clipper, 0, window);
    SetClipper(display.primarySurface, clipper);
    ReleaseClipper(clipper);
    return true;
}

void ShowHostWindow(Window window) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
}

// The cache entry of that name with a new zero-filled store of the game's
// size; it becomes the frame buffer and the draw target.
void CreateFrameBuffer(int32_t width, int32_t height) {
    if (Surface* previous = GetFrameBuffer(); previous && previous->pixels) EmptyBitmapRecord(previous);
    // The first set-up finds no entry and no file of that name: the cache
    // logs its failed load and hands out a blank entry.
    Surface* frame = CacheFrameBufferEntry(kFrameBufferName);
    if (frame->pixels) EmptyBitmapRecord(frame);  // a picture file of that name is not the frame
    // The entry has no store now: the cache gives it a new one under its name.
    frame = CreateFrameBufferSurface(kFrameBufferName, width, height);
    SetFrameBuffer(frame);
}

}  // namespace

DisplayState& GetDisplayState() {
    static DisplayState display;
    return display;
}

uint32_t MatchDisplayMode(const DisplayMode& mode, void* context) {
    ModeSearch& search = *static_cast<ModeSearch*>(context);
    const HostInterface& host = *search.video;
    if (static_cast<int64_t>(mode.width) != host.videoWidth || static_cast<int64_t>(mode.height) != host.videoHeight)
        return DDENUMRET_OK;
    if (mode.bitsPerPixel == 16 || mode.bitsPerPixel == 24 || mode.bitsPerPixel == 32) search.sizeListed = true;
    if (static_cast<int64_t>(mode.bitsPerPixel) != host.videoBpp) return DDENUMRET_OK;
    Log("Selected mode %dx%dx%d@%d\n", host.videoWidth, host.videoHeight, host.videoBpp,
        static_cast<int32_t>(mode.refreshHz));
    search.found = true;
    return DDENUMRET_CANCEL;
}

DisplaySurface* CreateBackSurface(int32_t width, int32_t height) {
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.width = width > 0 ? static_cast<uint32_t>(width) : 0;  // no pixel format: the display's
    desc.height = height > 0 ? static_cast<uint32_t>(height) : 0;
    desc.caps = DDSCAPS_OFFSCREENPLAIN;
    DisplaySurface* surface = nullptr;
    const DisplayResult r = CreateSurface(GetDisplayState().directDraw, desc, &surface);
    if (r != DD_OK) {
        Log("<= [FAIL] CreateSurface failed (0x%x)\n", Hex(r));
        return nullptr;
    }
    return QueryThird(surface);
}

bool SetupDisplay(HostInterface& host, const WindowSetup& setup, bool keepFrameBuffer) {
    DisplayState& display = GetDisplayState();
    display.directDraw = nullptr;
    if (!CreateHostWindow(host, setup)) return false;
    const Window window = GetWindowState().hostWindow;

    DisplayDevice* first = nullptr;
    if (DirectDrawCreate(&first) < 0) return false;
    const DisplayResult queried = QueryDevice2(first, &display.directDraw);
    ReleaseDevice(first);
    if (queried < 0) {
        display.directDraw = nullptr;
        Log("<= [FAIL] QueryInterface failed.\n");
        return false;
    }

    ModeChoice mode = ModeChoice::Desktop;  // a window: the desktop's depth
    if (host.windowed) {
        host.videoBpp = GetDesktopDepth();
    } else if ((mode = ChooseMode(display.directDraw, host)) == ModeChoice::Failed) {
        return false;
    }

    const uint32_t level = host.windowed ? DDSCL_NORMAL : DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    if (const DisplayResult r = SetCooperativeLevel(display.directDraw, window, level); r < 0) {
        Log("<= [FAIL] SetCooperativeLevel failed (0x%x).\n", Hex(r));
        return false;
    }
    if (!host.windowed && mode == ModeChoice::Desktop) CoverScreen();
    if (!host.windowed && mode == ModeChoice::GameSize) {
        const DisplayResult r = SetDisplayMode(display.directDraw, static_cast<uint32_t>(host.videoWidth),
                                               static_cast<uint32_t>(host.videoHeight),
                                               static_cast<uint32_t>(host.videoBpp), 0, 0);
        if (r < 0) {
            Log("<= [FAIL] SetDisplayMode %dx%dx%dx failed (0x%x).\n", host.videoWidth, host.videoHeight,
                host.videoBpp, Hex(r));
            return false;
        }
    }
    if (!CreatePrimarySurface(display, host.windowed)) return false;
    display.backSurface = CreateBackSurface(host.videoWidth, host.videoHeight);
    if (!display.backSurface) return false;  // nothing could ever be presented
    display.backSurfaceBytes = StoreBytes(host.videoWidth, host.videoHeight);
    CountPixelBytes(display.backSurfaceBytes);
    ShowHostWindow(window);
    if (host.windowed && !AttachClipper(display, window)) return false;
    ShowHostWindow(window);
    const Surface* kept = GetFrameBuffer();
    if (!keepFrameBuffer || !kept || !kept->pixels || kept->width != host.videoWidth || kept->height != host.videoHeight)
        CreateFrameBuffer(host.videoWidth, host.videoHeight);
    RefreshClientRect(host);
    display.madeWidth = host.videoWidth;
    display.madeHeight = host.videoHeight;
    display.madeBpp = host.videoBpp;
    display.madeWindowed = host.windowed;
    return true;
}

bool VideoSizeFits(int32_t width, int32_t height) {
    return width >= 1 && height >= 1 && static_cast<uint32_t>(width) <= kMaxSurfaceSide &&
           static_cast<uint32_t>(height) <= kMaxSurfaceSide;
}

bool DisplayFitsPixelBudget(int32_t width, int32_t height) {
    const DisplayState& display = GetDisplayState();
    const Surface* frame = GetFrameBuffer();
    // The frame buffer's store in use is kept at a rebuild and serves again
    // at its own size.
    const bool frameReused = (frame && frame->pixels && frame->width == width && frame->height == height) ||
                             HasKeptHostStore(width, height);
    const uint64_t wanted = (frameReused ? 0 : StoreBytes(width, height)) + StoreBytes(width, height);
    return wanted <= PixelBytesFree() + display.backSurfaceBytes;
}

}  // namespace zyn
