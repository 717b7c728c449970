// platform/win32/window.cpp - window.h on the system's own window manager:
// the window class with a procedure that hands every message to the host's,
// the window, the message queue and the default procedure. Main thread,
// except PostQuitMessage and PostMessage.
#include "platform/window.h"

#include <vector>

#include "platform/win32/win32_names.h"
#include "platform/win32/win32_window.h"

namespace zyn::plat {
namespace {

struct ClassProc {
    ATOM atom;
    WindowProc procedure;
};

struct Windows {
    std::vector<ClassProc> classes;
    std::vector<HWND> made;   // by CreateWindow, oldest first
    MSG last{};               // the message GetMessage took, with its time and point
};
Windows windows;

// The console key is two places on the keyboard, whatever the layout calls
// them: left of 1 and the backslash key (scan codes 0x29 and 0x2B). Their
// key messages carry VK_OEM_5 to the host, as on every backend; the system
// still sees its own code, so the character they type stays the layout's.
WPARAM HostKeyCode(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return wParam;
    const UINT scanCode = (static_cast<UINT>(lParam) >> 16) & 0xFFu;
    const bool extended = (static_cast<UINT>(lParam) >> 24) & 1u;
    return !extended && (scanCode == 0x29 || scanCode == 0x2B) ? VK_OEM_5 : wParam;
}

WindowProc ProcedureOf(HWND hwnd) {
    const ATOM atom = static_cast<ATOM>(GetClassWord(hwnd, GCW_ATOM));
    for (const ClassProc& c : windows.classes) {
        if (c.atom == atom) return c.procedure;
    }
    return nullptr;
}

// The procedure of every class the host registers: the host's own sees the
// system's messages with the layer's types.
LRESULT CALLBACK SystemProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WindowProc procedure = ProcedureOf(hwnd)) {
        return procedure(FromHwnd(hwnd), message, HostKeyCode(message, wParam, lParam), lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

Message FromMsg(const MSG& m) {
    Message out;
    out.window = FromHwnd(m.hwnd);
    out.message = m.message;
    out.wParam = HostKeyCode(m.message, m.wParam, m.lParam);
    out.lParam = m.lParam;
    return out;
}

// The system's record of a message: the one taken (with the system's own
// key code), or one made from it.
MSG ToMsg(const Message& message) {
    const MSG& last = windows.last;
    if (last.hwnd == ToHwnd(message.window) && last.message == message.message &&
        HostKeyCode(last.message, last.wParam, last.lParam) == message.wParam &&
        static_cast<intptr_t>(last.lParam) == message.lParam)
        return last;
    MSG m{};
    m.hwnd = ToHwnd(message.window);
    m.message = message.message;
    m.wParam = message.wParam;
    m.lParam = message.lParam;
    m.time = GetMessageTime();
    return m;
}

}  // namespace

Window NewestHostWindow() {
    for (auto it = windows.made.rbegin(); it != windows.made.rend(); ++it) {
        if (::IsWindow(*it)) return FromHwnd(*it);
    }
    return nullptr;
}

void ForgetHostWindows() {
    windows.made.clear();
    windows.last = MSG{};
}

bool PeekMessage(Message* out) {
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return false;
    if (out) *out = FromMsg(m);
    return true;
}

int GetMessage(Message* out) {
    MSG m;
    const BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got == -1) return -1;
    windows.last = m;
    if (out) *out = FromMsg(m);
    return got ? 1 : 0;
}

void TranslateMessage(const Message& message) {
    const MSG m = ToMsg(message);
    ::TranslateMessage(&m);
}

intptr_t DispatchMessage(const Message& message) {
    const MSG m = ToMsg(message);
    return DispatchMessageA(&m);
}

void PostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

bool PostMessage(Window window, uint32_t message, WParam wParam, LParam lParam) {
    return PostMessageA(ToHwnd(window), message, wParam, lParam) != 0;
}

intptr_t SendMessage(Window window, uint32_t message, WParam wParam, LParam lParam) {
    return SendMessageA(ToHwnd(window), message, wParam, lParam);
}

bool RegisterClass(const WindowClass& windowClass) {
    if (!windowClass.procedure || !windowClass.name) return false;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = windowClass.style;
    wc.lpfnWndProc = &SystemProc;
    wc.hInstance = HostInstance();
    wc.hCursor = reinterpret_cast<HCURSOR>(windowClass.cursor);
    wc.lpszClassName = windowClass.name;
    const ATOM atom = RegisterClassExA(&wc);
    if (!atom) return false;  // the name is taken
    windows.classes.push_back(ClassProc{atom, windowClass.procedure});
    return true;
}

Window CreateWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height) {
    HWND hwnd = CreateWindowExA(0, className, title ? title : "", style, x, y, width, height, nullptr, nullptr,
                                HostInstance(), nullptr);
    if (hwnd) windows.made.push_back(hwnd);
    return FromHwnd(hwnd);
}

bool DestroyWindow(Window window) { return ::DestroyWindow(ToHwnd(window)) != 0; }
bool IsWindow(Window window) { return window && ::IsWindow(ToHwnd(window)) != 0; }

intptr_t DefWindowProc(Window window, uint32_t message, WParam wParam, LParam lParam) {
    return DefWindowProcA(ToHwnd(window), message, wParam, lParam);
}

bool ShowWindow(Window window, int command) { return ::ShowWindow(ToHwnd(window), command) != 0; }
bool UpdateWindow(Window window) { return ::UpdateWindow(ToHwnd(window)) != 0; }
bool SetForegroundWindow(Window window) { return ::SetForegroundWindow(ToHwnd(window)) != 0; }
Window GetActiveWindow() { return FromHwnd(::GetActiveWindow()); }

bool MoveWindow(Window window, int x, int y, int width, int height, bool repaint) {
    return ::MoveWindow(ToHwnd(window), x, y, width, height, repaint) != 0;
}

bool SetWindowText(Window window, const char* title) { return SetWindowTextA(ToHwnd(window), title) != 0; }

bool GetClientRect(Window window, WinRect* out) {
    RECT r;
    if (!out || !::GetClientRect(ToHwnd(window), &r)) return false;
    *out = WinRect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool ClientToScreen(Window window, Point* point) {
    if (!point) return false;
    POINT p{point->x, point->y};
    if (!::ClientToScreen(ToHwnd(window), &p)) return false;
    *point = Point{p.x, p.y};
    return true;
}

bool AdjustWindowRectEx(WinRect* rect, uint32_t style, bool menu, uint32_t exStyle) {
    if (!rect) return false;
    RECT r{rect->left, rect->top, rect->right, rect->bottom};
    if (!::AdjustWindowRectEx(&r, style, menu, exStyle)) return false;
    *rect = WinRect{r.left, r.top, r.right, r.bottom};
    return true;
}

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

int GetDesktopDepth() {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    const int depth = GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return depth;
}

int GetDesktopRefreshHz() {
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    const int hz = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(nullptr, dc);
    return hz > 1 ? hz : 0;  // 0 and 1 mean the hardware's default
}

Window GetDesktopWindow() { return FromHwnd(::GetDesktopWindow()); }

}  // namespace zyn::plat
