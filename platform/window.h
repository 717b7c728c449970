// platform/window.h - the window half of the platform layer: message numbers
// and the message queue the main loop pumps, window class and window.
// Messages keep the Windows vocabulary: (window, message, wParam, lParam).
#pragma once

#include <cstdint>

namespace zyn::plat {

using Window = struct WindowObject*;
using WParam = uintptr_t;
using LParam = intptr_t;
using WindowProc = intptr_t (*)(Window window, uint32_t message, WParam wParam, LParam lParam);

struct Message {
    Window window = nullptr;
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SETCURSOR = 0x0020,
    WM_SETICON = 0x0080,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
};

// Queue semantics the main loop relies on.
bool PeekMessage(Message* out);     // is a message waiting? never removes, never blocks
int GetMessage(Message* out);       // removes the next; 0 for WM_QUIT (exit code in wParam)
void TranslateMessage(const Message& message);  // key-down with a character adds WM_CHAR
intptr_t DispatchMessage(const Message& message);  // to the window's procedure
void PostQuitMessage(int exitCode);
void PostMessage(Window window, uint32_t message, WParam wParam, LParam lParam);
Window GetActiveWindow();

// Called by the host once at the end of every frame step: the headless
// backend counts frames here, plays its input script and ends the run at its
// frame limit by closing the window as a user would.
void FrameDone();

}  // namespace zyn::plat
