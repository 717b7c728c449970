// platform/soft/window_system.h - the shared bookkeeping behind window.h: window
// objects, classes, the active window, the cursor and the screen. Backends
// read it and report native changes through native_events.h. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace zyn::plat {

struct NativeWindow;  // a backend's own data for one window
class Driver;

}  // namespace zyn::plat

struct zyn::plat::WindowObject {
    std::string className;
    WindowProc procedure = nullptr;
    Cursor classCursor = nullptr;
    uint32_t style = 0;
    std::string title;
    WinRect outer;              // window rectangle, screen pixels
    bool visible = false;
    bool minimized = false;
    bool shownOnce = false;     // the first show sends WM_SIZE and WM_MOVE
    Icon bigIcon = nullptr;
    Icon smallIcon = nullptr;
    NativeWindow* native = nullptr;
};

namespace zyn::plat {

struct ScreenState {
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int desktopDepth = 32;
    int width = 1024;           // current mode (the desktop's unless one is set)
    int height = 768;
    int depth = 32;
    bool desktop555 = false;    // a 16-bit desktop in 5-5-5
    int refreshHz = 60;         // 0: unknown
    bool modeSet = false;       // a display mode is set (exclusive full screen)
};

struct WindowSystem {
    std::vector<std::unique_ptr<WindowObject>> windows;
    std::vector<WindowClass> classes;       // names point into classNames
    std::vector<std::unique_ptr<std::string>> classNames;
    Window active = nullptr;
    Cursor cursor = nullptr;                // shape chosen by SetCursor
    bool cursorChosen = false;              // false: the class cursor shows
    Point cursorPos;                        // screen pixels
    ScreenState screen;
};

WindowSystem& GetWindowSystem();
// Forgets every window and class (end of a backend run, tests).
void ResetWindowSystem();
WindowObject* LiveWindow(Window window);    // null unless the window exists
// The frame around the client area for a style.
WinRect FrameInsets(uint32_t style);
WinRect ClientRectOnScreen(const WindowObject& window);
// Makes window (may be null) the active window, sending WM_ACTIVATE.
void ActivateWindow(Window window);

}  // namespace zyn::plat

namespace zyn::plat {

// The visible window whose client area holds a screen point, and the point
// in its client pixels; the most recent window wins. Null when none.
Window WindowAtScreen(Point screen, Point* client);
// Screen pixels to client pixels of a window.
Point ScreenToClientPoint(const WindowObject& window, Point screen);
// The window a run's end closes: the active one, else the newest.
Window MainWindow();
void SetActiveDriver(Driver* driver);

}  // namespace zyn::plat
