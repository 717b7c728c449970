// display/host_window.cpp - the host window: its class (registered on the
// first set-up; later ones log the failure and go on), its size and place,
// and its destruction, and the one instance of the window state it owns.
// Main thread.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/log.h"
#include "display/display.h"
#include "display/window_state.h"

namespace zyn {

namespace {
WindowState windowState;
}

const WindowState& GetWindowState() { return windowState; }
WindowState& MutableWindowState() { return windowState; }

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

    const int width = Clamped(int64_t{host.videoWidth} + 2 * int64_t{GetSystemMetrics(SM_CXFRAME)});
    const int height = Clamped(int64_t{host.videoHeight} + 2 * int64_t{GetSystemMetrics(SM_CYFRAME)} +
                               GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU));
    const uint32_t style = host.windowed ? kWindowedStyle : WS_POPUP;
    const Window window = CreateWindow(kWindowClassName, setup.title ? setup.title : "", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height);
    if (!window) {
        Log("<= [FAIL] CreateWindowEx failed.\n");
        return false;
    }
    state.hostWindow = window;
    // In full screen the popup keeps its size: the display mode gives it the screen.
    if (host.windowed) SizeAndCentre(window, style, host.videoWidth, host.videoHeight);
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    return true;
}

void RefreshClientRect(const HostInterface& video) {
    WindowState& state = MutableWindowState();
    if (!video.windowed) {
        state.clientRect = Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return;
    }
    WinRect client;
    if (!GetClientRect(state.hostWindow, &client)) return;  // no window yet: keep the last one
    Point topLeft{client.left, client.top};
    Point bottomRight{client.right, client.bottom};
    ClientToScreen(state.hostWindow, &topLeft);
    ClientToScreen(state.hostWindow, &bottomRight);
    state.clientRect = Rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void DestroyHostWindow() {
    WindowState& state = MutableWindowState();
    if (!state.hostWindow) return;
    DestroyWindow(state.hostWindow);  // posts the quit message
    state.hostWindow = nullptr;
}

}  // namespace zyn
