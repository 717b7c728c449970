// tests/wine/probe/platform_probe.cpp - the same calls of the platform layer
// on either build, printed one per line: the messages a window made the way
// the host makes its own receives, in order, and the result codes of display
// and sound calls made wrongly. Built for Linux (headless backend) and for
// Windows (the system), so the two outputs can be set side by side.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/os.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

using namespace zyn::plat;

const char* Name(uint32_t message) {
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_SETICON: return "WM_SETICON";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    default: return nullptr;  // the system's others: not in the layer's words
    }
}

intptr_t Procedure(Window window, uint32_t message, WParam wParam, LParam lParam) {
    if (const char* name = Name(message)) {
        if (message == WM_SIZE) {
            std::printf("window: %s %u %ux%u\n", name, static_cast<unsigned>(wParam),
                        static_cast<unsigned>(lParam & 0xFFFF), static_cast<unsigned>((lParam >> 16) & 0xFFFF));
        } else if (message == WM_ACTIVATE) {
            std::printf("window: %s 0x%x\n", name, static_cast<unsigned>(wParam));
        } else {
            std::printf("window: %s\n", name);
        }
    }
    if (message == WM_DESTROY) PostQuitMessage(5);
    return DefWindowProc(window, message, wParam, lParam);
}

void Pump(int quietMs) {
    uint32_t last = TickMs();
    while (TickMs() - last < static_cast<uint32_t>(quietMs)) {
        Message m;
        if (!PeekMessage(&m)) {
            SleepMs(5);
            continue;
        }
        if (GetMessage(&m) == 0) {
            std::printf("window: quit %d\n", static_cast<int>(m.wParam));
            return;
        }
        TranslateMessage(m);
        DispatchMessage(m);
        last = TickMs();
    }
}

void Code(const char* what, int32_t code) { std::printf("%s 0x%08x\n", what, static_cast<uint32_t>(code)); }

void Windows() {
    WindowClass wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.procedure = &Procedure;
    wc.cursor = LoadCursor(IDC_ARROW);
    wc.name = "ProbeWindowClass";
    const bool registered = RegisterClass(wc);
    const bool again = RegisterClass(wc);
    std::printf("window: register %d, again %d\n", registered ? 1 : 0, again ? 1 : 0);
    const uint32_t style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    std::printf("window: create\n");
    Window window = CreateWindow("ProbeWindowClass", "probe", style, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200);
    WinRect outer{0, 0, 320, 240};
    AdjustWindowRectEx(&outer, style, false, 0);
    std::printf("window: move\n");
    MoveWindow(window, 40, 40, outer.right - outer.left, outer.bottom - outer.top, false);
    std::printf("window: foreground\n");
    SetForegroundWindow(window);
    std::printf("window: show\n");
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    std::printf("window: pump\n");
    Pump(300);
    WinRect client;
    GetClientRect(window, &client);
    std::printf("window: client %dx%d, active %d\n", client.right - client.left, client.bottom - client.top,
                GetActiveWindow() == window ? 1 : 0);
    std::printf("window: close\n");
    PostMessage(window, WM_CLOSE, 0, 0);
    Pump(2000);
    std::printf("window: alive %d\n", IsWindow(window) ? 1 : 0);
}

// The system's cursors by id, and the host's own cursor and icon resources.
void Resources() {
    constexpr uint32_t kIds[] = {IDC_ARROW,    IDC_IBEAM,  IDC_WAIT,   IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                                 IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,     IDC_HELP};
    int loaded = 0;
    for (uint32_t id : kIds) loaded += LoadCursor(id) ? 1 : 0;
    std::printf("cursor: system cursors %d of %d\n", loaded, static_cast<int>(sizeof kIds / sizeof kIds[0]));
    std::printf("cursor: pointing hand %d, unknown resource %d\n", LoadResourceCursor(IDR_POINTING_HAND) ? 1 : 0,
                LoadResourceCursor(IDR_HOST_ICON) ? 1 : 0);
    const Icon icon = LoadResourceIcon(IDR_HOST_ICON);
    const IconImage image = icon ? GetIconImage(icon, 0) : IconImage{};
    bool opaqueCentre = false;
    if (image.pixels) {
        const uint32_t centre = image.pixels[(image.height / 2) * image.width + image.width / 2];
        opaqueCentre = (centre >> 24) == 0xFF;
    }
    std::printf("icon: host icon %d, first image square %d, opaque centre %d\n", icon ? 1 : 0,
                image.pixels && image.width == image.height ? 1 : 0, opaqueCentre ? 1 : 0);
}

void Display() {
    DisplayDevice* first = nullptr;
    DisplayDevice* device = nullptr;
    if (!LoadDisplayLibrary() || DirectDrawCreate(&first) != DD_OK || QueryDevice2(first, &device) != DD_OK) {
        std::printf("display: no device\n");
        return;
    }
    ReleaseDevice(first);
    Code("display: SetDisplayMode without the exclusive level", SetDisplayMode(device, 640, 480, 32, 0, 0));
    Code("display: SetCooperativeLevel normal, no window", SetCooperativeLevel(device, nullptr, DDSCL_NORMAL));
    SurfaceDesc primaryDesc;
    primaryDesc.flags = DDSD_CAPS;
    primaryDesc.caps = DDSCAPS_PRIMARYSURFACE;
    DisplaySurface* primary = nullptr;
    DisplaySurface* again = nullptr;
    Code("display: primary", CreateSurface(device, primaryDesc, &primary));
    Code("display: a second primary", CreateSurface(device, primaryDesc, &again));
    SurfaceDesc plain;
    plain.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    plain.caps = DDSCAPS_OFFSCREENPLAIN;
    plain.width = 64;
    plain.height = 32;
    DisplaySurface* surface = nullptr;
    Code("display: off-screen 64x32", CreateSurface(device, plain, &surface));
    DisplaySurface* empty = nullptr;
    SurfaceDesc zero = plain;
    zero.width = 0;
    Code("display: off-screen 0x32", CreateSurface(device, zero, &empty));
    if (surface) {
        SurfaceDesc locked;
        Code("display: unlock before lock", UnlockSurface(surface, nullptr));
        Code("display: lock", LockSurface(surface, nullptr, &locked, DDLOCK_WAIT));
        std::printf("display: locked %ux%u, pitch at least the row %d\n", locked.width, locked.height,
                    locked.pitchBytes >= static_cast<int32_t>(locked.width * (locked.bitsPerPixel / 8)) ? 1 : 0);
        SurfaceDesc twice;
        Code("display: lock again", LockSurface(surface, nullptr, &twice, DDLOCK_WAIT));
        Code("display: unlock", UnlockSurface(surface, nullptr));
        Code("display: unlock again", UnlockSurface(surface, nullptr));
        Code("display: is lost", IsSurfaceLost(surface));
        ReleaseSurface(surface);
    }
    if (empty) ReleaseSurface(empty);
    if (again) ReleaseSurface(again);
    if (primary) ReleaseSurface(primary);
    std::printf("display: references left %u\n", ReleaseDevice(device));
    FreeDisplayLibrary();
}

void Sound() {
    SoundDevice* device = nullptr;
    if (!LoadSoundLibrary()) {
        std::printf("sound: no library\n");
        return;
    }
    const SoundResult created = DirectSoundCreate(&device);
    Code("sound: DirectSoundCreate", created);
    if (created != DS_OK) return;
    WaveFormat format;
    format.channels = 2;
    format.samplesPerSec = 22050;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = 22050 * 4;
    SoundBufferDesc desc;
    desc.flags = DSBCAPS_CTRLVOLUME;
    desc.bufferBytes = 4096;
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    Code("sound: buffer before the cooperative level", CreateSoundBuffer(device, desc, &buffer));
    if (buffer) ReleaseSoundBuffer(buffer);
    buffer = nullptr;
    Code("sound: cooperative level", SetSoundCooperativeLevel(device, GetDesktopWindow(), DSSCL_PRIORITY));
    WaveFormat eight = format;
    eight.bitsPerSample = 8;
    eight.blockAlign = 2;
    eight.avgBytesPerSec = 22050 * 2;
    SoundBufferDesc bad = desc;
    bad.format = &eight;
    SoundBuffer* badBuffer = nullptr;
    Code("sound: 8-bit buffer", CreateSoundBuffer(device, bad, &badBuffer));
    if (badBuffer) ReleaseSoundBuffer(badBuffer);
    SoundBufferDesc odd = desc;
    odd.bufferBytes = 4098;
    SoundBuffer* oddBuffer = nullptr;
    Code("sound: buffer of half a frame more", CreateSoundBuffer(device, odd, &oddBuffer));
    if (oddBuffer) ReleaseSoundBuffer(oddBuffer);
    Code("sound: buffer", CreateSoundBuffer(device, desc, &buffer));
    if (buffer) {
        Code("sound: volume -10001", SetVolume(buffer, -10001));
        Code("sound: volume 1", SetVolume(buffer, 1));
        Code("sound: pan without its control", SetPan(buffer, 0));
        Code("sound: frequency without its control", SetFrequency(buffer, 22050));
        void* a = nullptr;
        void* b = nullptr;
        uint32_t na = 0, nb = 0;
        Code("sound: lock past the end", LockSoundBuffer(buffer, 4096, 16, &a, &na, &b, &nb, 0));
        Code("sound: lock wrapping", LockSoundBuffer(buffer, 4000, 200, &a, &na, &b, &nb, 0));
        std::printf("sound: wrapped regions %u + %u\n", na, nb);
        if (a) UnlockSoundBuffer(buffer, a, na, b, nb);
        uint32_t status = 0;
        GetSoundBufferStatus(buffer, &status);
        std::printf("sound: status 0x%x\n", status);
        ReleaseSoundBuffer(buffer);
    }
    std::printf("sound: references left %u\n", ReleaseSoundDevice(device));
    FreeSoundLibrary();
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    BackendOptions options;
    ParseBackendOptions(argc, argv, &options);
    if (!StartBackend(options)) return 1;
    Windows();
    Resources();
    Display();
    Sound();
    StopBackend();
    return 0;
}
