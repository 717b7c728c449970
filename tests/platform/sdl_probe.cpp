// A small program on the SDL backend for the tests under Xvfb: a window
// titled "ZynorSdlProbe" showing a picture through the display driver, and
// one line on standard output per input message it receives. Q ends it.
// Usage: platform_sdl_probe [--fullscreen BPP]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/os.h"
#include "platform/window.h"

using namespace zyn::plat;

namespace {

constexpr int kWidth = 100, kHeight = 75;
bool fullscreen = false;
DisplaySurface* primary = nullptr;
DisplaySurface* back = nullptr;

intptr_t Proc(Window w, uint32_t msg, WParam wp, LParam lp) {
    const int x = static_cast<int>(lp & 0xFFFF), y = static_cast<int>((lp >> 16) & 0xFFFF);
    switch (msg) {
    case WM_KEYDOWN:
        printf("KEYDOWN %u %s\n", static_cast<unsigned>(wp), (lp & (1 << 30)) ? "repeat" : "first");
        if (wp == 'Q') DestroyWindow(w);
        break;
    case WM_KEYUP: printf("KEYUP %u\n", static_cast<unsigned>(wp)); break;
    case WM_CHAR: printf("CHAR %u\n", static_cast<unsigned>(wp)); return 1;
    case WM_MOUSEMOVE: printf("MOUSEMOVE %d %d\n", x, y); break;
    case WM_LBUTTONDOWN: printf("LBUTTONDOWN %d %d\n", x, y); break;
    case WM_LBUTTONUP: printf("LBUTTONUP %d %d\n", x, y); break;
    case WM_RBUTTONDOWN: printf("RBUTTONDOWN %d %d\n", x, y); break;
    case WM_ACTIVATE: printf("ACTIVATE %u\n", static_cast<unsigned>(wp)); break;
    case WM_SIZE: printf("SIZE %u %d %d\n", static_cast<unsigned>(wp), x, y); break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    fflush(stdout);
    return DefWindowProc(w, msg, wp, lp);
}

// Left half red, right half blue, in the surface's own format.
void Paint() {
    SurfaceDesc d;
    if (LockSurface(back, nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY) != DD_OK) return;
    const int bytes = static_cast<int>(d.bitsPerPixel / 8);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool red = x < kWidth / 2;
            uint32_t v = red ? (d.redMask) : (d.blueMask);
            memcpy(static_cast<uint8_t*>(d.pixels) + y * d.pitchBytes + x * bytes, &v, bytes);
        }
    }
    UnlockSurface(back, nullptr);
}

void Present(Window w) {
    if (fullscreen) {
        BltFast(primary, 0, 0, back, nullptr, DDBLTFAST_WAIT);
        return;
    }
    WinRect client;
    GetClientRect(w, &client);
    Point a{0, 0}, b{client.right, client.bottom};
    ClientToScreen(w, &a);
    ClientToScreen(w, &b);
    const WinRect dest{a.x, a.y, b.x, b.y};
    Blt(primary, &dest, back, nullptr, DDBLT_WAIT);
}

}  // namespace

int main(int argc, char** argv) {
    int bpp = 0;
    if (argc == 3 && strcmp(argv[1], "--fullscreen") == 0) {
        fullscreen = true;
        bpp = atoi(argv[2]);
    }
    BackendOptions options;
    options.name = "sdl";
    if (!StartBackend(options)) return 2;
    WindowClass c;
    c.procedure = Proc;
    c.cursor = LoadCursor(IDC_ARROW);
    c.name = "ZynorWindowClass";
    RegisterClass(c);
    const uint32_t style = fullscreen ? WS_POPUP : (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    WinRect r{0, 0, 2 * kWidth, 2 * kHeight};
    AdjustWindowRectEx(&r, style, false, 0);
    Window w = CreateWindow("ZynorWindowClass", "ZynorSdlProbe", style, 20, 20, r.right - r.left, r.bottom - r.top);
    if (!w) return 3;
    SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<LParam>(LoadResourceIcon(IDR_HOST_ICON)));
    ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
    SetCursor(LoadResourceCursor(IDR_POINTING_HAND));

    DisplayDevice* device = nullptr;
    if (!LoadDisplayLibrary() || DirectDrawCreate(&device) != DD_OK) return 4;
    SetCooperativeLevel(device, w, fullscreen ? (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) : DDSCL_NORMAL);
    if (fullscreen) {
        const DisplayResult set = SetDisplayMode(device, 800, 600, static_cast<uint32_t>(bpp), 0, 0);
        if (set != DD_OK) {
            printf("SETMODE 0x%x\n", static_cast<unsigned>(set));
            return 5;
        }
    }
    SurfaceDesc pd;
    pd.flags = DDSD_CAPS;
    pd.caps = DDSCAPS_PRIMARYSURFACE;
    SurfaceDesc bd;
    bd.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    bd.caps = DDSCAPS_OFFSCREENPLAIN;
    bd.width = kWidth;
    bd.height = kHeight;
    if (CreateSurface(device, pd, &primary) != DD_OK || CreateSurface(device, bd, &back) != DD_OK) return 6;
    if (!fullscreen) {
        DisplayClipper* clipper = nullptr;
        CreateClipper(device, 0, &clipper);
        SetClipperWindow(clipper, 0, w);
        SetClipper(primary, clipper);
        ReleaseClipper(clipper);
    }
    printf("READY\n");
    fflush(stdout);

    // The host's loop in small: pump, then a frame when there is time.
    Message m;
    for (int frame = 0; frame < 3000; ++frame) {
        while (PeekMessage(&m)) {
            if (!GetMessage(&m)) {
                ReleaseSurface(back);
                ReleaseSurface(primary);
                RestoreDisplayMode(device);
                ReleaseDevice(device);
                StopBackend();
                printf("QUIT %d\n", static_cast<int>(m.wParam));
                return 0;
            }
            TranslateMessage(m);
            DispatchMessage(m);
        }
        if (IsSurfaceLost(back) != DD_OK) RestoreSurface(back);
        if (IsSurfaceLost(primary) != DD_OK) RestoreSurface(primary);
        Paint();
        Present(w);
        SleepMs(10);
    }
    printf("TIMEOUT\n");
    return 1;
}
