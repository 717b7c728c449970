// display/host_window.cpp - the host window: its class (registered on the
// first set-up; later ones log the failure and go on), its size (the frame's
// at the window scale) and place, where the frame shows in it, and its
// destruction; the one instance of the window state and of the scale
// options. Main thread.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/log.h"
#include "display/display.h"
#include "display/window_state.h"

namespace zyn {

namespace {
WindowState windowState;
ScaleOptions scaleOptions;
}  // namespace

const WindowState& GetWindowState() { return windowState; }
WindowState& MutableWindowState() { return windowState; }
void SetScaleOptions(const ScaleOptions& options) { scaleOptions = options; }
const ScaleOptions& GetScaleOptions() { return scaleOptions; }

namespace {

using namespace plat;

constexpr char kWindowClassName[] = "ZynorWindowClass";
// A sizing border and a minimise box, no maximise box.
constexpr uint32_t kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// Sizes are checked before set-up; sums are still taken wide and clamped.
int Clamped(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Outer size for a client area of the game's size, centred on the screen.
void SizeAndCentre(Window window, uint32_t style, int32_t width, int32_t height) {
    WinRect outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, false, 0);
    const int w = Clamped(int64_t{outer.right} - outer.left);
    const int h = Clamped(int64_t{outer.bottom} - outer.top);
    const int x = Clamped((int64_t{GetSystemMetrics(SM_CXSCREEN)} - w) / 2);
    int y = Clamped((int64_t{GetSystemMetrics(SM_CYSCREEN)} - h) / 2);
    if (y < 0) y -= GetSystemMetrics(SM_CYCAPTION) / 2;
    MoveWindow(window, x, y, w, h, false);
}

// The client area's multiple of the frame: the one asked for, or the
// largest at which the whole window fits the screen; a client area wider
// or taller than the largest surface is no use.
int32_t WindowScale(uint32_t style, int32_t width, int32_t height) {
    int32_t scale = std::max<int32_t>(1, scaleOptions.windowScale);
    if (scaleOptions.autoScale) {
        WinRect frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, style, false, 0);
        scale = LargestWholeScale(width, height, GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left),
                                  GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top));
    }
    const int32_t largest = std::max<int32_t>(1, static_cast<int32_t>(kMaxSurfaceSide) / std::max({width, height, 1}));
    return std::min(scale, largest);
}

Rect ToRect(const WinRect& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

bool CreateHostWindow(const HostInterface& host, const WindowSetup& setup) {
    WindowState& state = MutableWindowState();
    state.hostWindow = nullptr;
    state.windowIcon = LoadResourceIcon(IDR_HOST_ICON);

    WindowClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;  // no double clicks
    windowClass.procedure = setup.procedure;
    windowClass.cursor = LoadCursor(IDC_ARROW);
    windowClass.name = kWindowClassName;
    if (!RegisterClass(windowClass)) Log("RegisterClassEx failed.\n");

    const uint32_t style = host.windowed ? kWindowedStyle : WS_POPUP;
    // Full screen has no window scale: the mode, or the fit into the desktop, decides.
    const int32_t scale = host.windowed ? WindowScale(style, host.videoWidth, host.videoHeight) : 1;
    const int64_t clientWidth = int64_t{host.videoWidth} * scale, clientHeight = int64_t{host.videoHeight} * scale;
    if (scale != 1) Log("> window at %dx: %dx%d\n", scale, Clamped(clientWidth), Clamped(clientHeight));
    const int width = Clamped(clientWidth + 2 * int64_t{GetSystemMetrics(SM_CXFRAME)});
    const int height = Clamped(clientHeight + 2 * int64_t{GetSystemMetrics(SM_CYFRAME)} +
                               GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    const Window window = CreateWindow(kWindowClassName, setup.title ? setup.title : "", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height);
    if (!window) {
        Log("<= [FAIL] CreateWindowEx failed.\n");
        return false;
    }
    state.hostWindow = window;
    // In full screen the popup keeps its size: the display mode gives it the screen.
    if (host.windowed) SizeAndCentre(window, style, Clamped(clientWidth), Clamped(clientHeight));
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    return true;
}

void RefreshClientRect(const HostInterface& video) {
    WindowState& state = MutableWindowState();
    WinRect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (video.windowed) {
        WinRect client;
        if (!GetClientRect(state.hostWindow, &client)) return;  // no window yet: keep the last one
        Point topLeft{client.left, client.top};
        Point bottomRight{client.right, client.bottom};
        ClientToScreen(state.hostWindow, &topLeft);
        ClientToScreen(state.hostWindow, &bottomRight);
        area = WinRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
    state.clientRect = ToRect(area);
    state.frameRect = ToRect(FitFrame(video.videoWidth, video.videoHeight, area, scaleOptions.fit));
}

void CoverScreen() {
    if (const Window window = GetWindowState().hostWindow)
        MoveWindow(window, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), false);
}

void DestroyHostWindow() {
    WindowState& state = MutableWindowState();
    if (!state.hostWindow) return;
    DestroyWindow(state.hostWindow);  // posts the quit message
    state.hostWindow = nullptr;
}

}  // namespace zyn
