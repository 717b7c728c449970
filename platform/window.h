// platform/window.h - the window half of the platform layer: message numbers
// and the message queue the main loop pumps, window class and window, the
// default procedure, cursors, icons, system metrics and desktop depth.
// Messages keep the Windows vocabulary: (window, message, wParam, lParam).
// Main thread only, except PostQuitMessage and PostMessage with no window.
#pragma once

#include <cstdint>

namespace zyn::plat {

using Window = struct WindowObject*;
using Cursor = struct CursorObject*;
using Icon = struct IconObject*;
using WParam = uintptr_t;
using LParam = intptr_t;
using WindowProc = intptr_t (*)(Window window, uint32_t message, WParam wParam, LParam lParam);

struct Message {
    Window window = nullptr;
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    // WM_KEYDOWN only: the Latin-1 character the key typed (0: none), which
    // TranslateMessage turns into a WM_CHAR.
    uint8_t typedChar = 0;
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
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
};

// wParam of WM_ACTIVATE (low word; the high word is 1 when minimised).
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
// wParam of WM_SIZE; lParam holds the client width (low) and height (high).
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2, SIZE_MAXSHOW = 3, SIZE_MAXHIDE = 4 };
// wParam of WM_SYSCOMMAND.
enum : uint32_t {
    SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060, SC_RESTORE = 0xF120, SC_MONITORPOWER = 0xF170,
};
// wParam of WM_SETICON; lParam is the Icon.
enum : uint32_t { ICON_SMALL = 0, ICON_BIG = 1 };
// wParam of mouse messages: buttons held. lParam: x low 16 bits, y high 16 bits.
enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_MBUTTON = 0x10 };

// Key messages: wParam is the virtual-key code; lParam bit 30 is set on an
// auto-repeat (the key was already down), bits 0-15 hold the repeat count 1.
enum : uint32_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
    VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
    VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    // '0'..'9' and 'A'..'Z' are their ASCII codes.
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F10 = 0x79, VK_F12 = 0x7B,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC,  // 220: the console key (left of 1, or backslash)
    VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
};

// Window styles.
enum : uint32_t {
    WS_POPUP = 0x80000000u, WS_CAPTION = 0x00C00000u, WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u, WS_MINIMIZEBOX = 0x00020000u, WS_MAXIMIZEBOX = 0x00010000u,
    WS_VISIBLE = 0x10000000u,
};
// Class styles.
enum : uint32_t { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008 };
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
// ShowWindow commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9 };
// System cursors.
enum : uint32_t {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
    IDC_UPARROW = 32516, IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645, IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HELP = 32651,
};
// The host's own resources.
enum : int { IDR_POINTING_HAND = 103, IDR_HOST_ICON = 104 };
// GetSystemMetrics indices.
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CYCAPTION = 4, SM_CYMENU = 15, SM_CXFRAME = 32, SM_CYFRAME = 33 };

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};
// left, top, right, bottom; right and bottom exclusive.
struct WinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// ---- message queue (the semantics the main loop relies on) ----

bool PeekMessage(Message* out);     // is a message waiting? never removes, never blocks
int GetMessage(Message* out);       // removes the next, waiting if none; 0 for WM_QUIT (exit code in wParam)
void TranslateMessage(const Message& message);  // key-down with a typed character adds WM_CHAR
intptr_t DispatchMessage(const Message& message);  // to the window's procedure; 0 for a dead window
void PostQuitMessage(int exitCode);
bool PostMessage(Window window, uint32_t message, WParam wParam, LParam lParam);  // false: no such window
// Calls the window's procedure at once and returns its result.
intptr_t SendMessage(Window window, uint32_t message, WParam wParam, LParam lParam);

// ---- window class and window ----

struct WindowClass {
    uint32_t style = 0;              // CS_*
    WindowProc procedure = nullptr;
    Cursor cursor = nullptr;         // shown over the window until SetCursor
    const char* name = nullptr;      // copied
};
// False when the name is already registered or the class is incomplete.
bool RegisterClass(const WindowClass& windowClass);

// WM_CREATE reaches the procedure before this returns (a -1 result fails
// the creation). The window starts hidden unless WS_VISIBLE is given; x and
// y may be CW_USEDEFAULT. Null on failure.
Window CreateWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height);
// Sends WM_DESTROY before it returns and drops the window's waiting messages.
bool DestroyWindow(Window window);
bool IsWindow(Window window);

// Default handling: WM_CLOSE destroys the window, WM_SYSCOMMAND SC_CLOSE
// sends WM_CLOSE, SC_MINIMIZE/SC_RESTORE minimise and restore, WM_SETICON
// sets the window's icon, WM_SETCURSOR shows the class cursor; the rest 0.
intptr_t DefWindowProc(Window window, uint32_t message, WParam wParam, LParam lParam);

bool ShowWindow(Window window, int command);  // true when it was visible before
bool UpdateWindow(Window window);
bool SetForegroundWindow(Window window);      // activates it (WM_ACTIVATE)
Window GetActiveWindow();
bool MoveWindow(Window window, int x, int y, int width, int height, bool repaint);
bool SetWindowText(Window window, const char* title);
Icon GetWindowIcon(Window window, uint32_t which);  // ICON_BIG or ICON_SMALL

// Client area: (0, 0, width, height); ClientToScreen adds the client origin.
bool GetClientRect(Window window, WinRect* out);
bool ClientToScreen(Window window, Point* point);
// Grows a client rectangle to the window rectangle of that style.
bool AdjustWindowRectEx(WinRect* rect, uint32_t style, bool menu, uint32_t exStyle);
// Screen size (the display mode's while one is set) and frame metrics.
int GetSystemMetrics(int index);
// Bits per pixel of the desktop (planes x bits per pixel of its device).
int GetDesktopDepth();
// The display's refresh rate in Hz (its device's vertical refresh); 0 when
// the display does not say.
int GetDesktopRefreshHz();
// The desktop as a window handle (what the sound driver's cooperative level
// is given); never a live window: messages and window calls on it do nothing.
Window GetDesktopWindow();

// ---- cursors and icons ----

Cursor LoadCursor(uint32_t id);          // a shared system cursor (IDC_*); null for an unknown id
Cursor LoadResourceCursor(int id);       // IDR_POINTING_HAND; null for others
Cursor SetCursor(Cursor cursor);         // null hides the cursor; returns the previous one
Cursor GetCursor();
bool SetCursorPos(int x, int y);         // screen pixels; a move over the window sends WM_MOUSEMOVE
bool GetCursorPos(Point* out);

struct IconImage {
    int width = 0;
    int height = 0;
    const uint32_t* pixels = nullptr;    // 0xAARRGGBB, width * height
};
Icon LoadResourceIcon(int id);           // IDR_HOST_ICON (16, 32, 48 pixels); null for others
int IconImageCount(Icon icon);
IconImage GetIconImage(Icon icon, int index);

// Called by the host once at the end of every main-loop pass, whether it ran
// a frame step or slept because the window was minimised or inactive: the
// headless backend counts frames here, plays its input script and ends the run at its
// frame limit by closing the window as a user would.
void FrameDone();

}  // namespace zyn::plat
