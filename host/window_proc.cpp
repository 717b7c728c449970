// host/window_proc.cpp - HostWindowProc: window messages become input state
// words, mouse values, the program's character and button events, window
// flags and refusals of system commands in full screen; and the cursor by
// name. Main thread: the main loop dispatches every message here.
#include "host/window_proc.h"

#include <zynor/host.h>

#include <cmath>
#include <cstring>

#include "base/config.h"
#include "base/log.h"
#include "display/display.h"
#include "display/window_state.h"
#include "host/audio_slots.h"
#include "host/console.h"
#include "host/host.h"
#include "host/input.h"
#include "host/screenshot.h"
#include "platform/scaling.h"

namespace zyn {

namespace {

using namespace plat;

WindowFlags flags;
bool toggleAsked = false;  // Alt+Enter, done between the message pump and the frame

// The display's callback after ReInitVideo replaced the window.
void WindowReplaced() {
    ClearMouseButtons();
    SwallowNextQuitMessage();
}

uint32_t LowWord(uint64_t v) { return static_cast<uint32_t>(v & 0xFFFFu); }
uint32_t HighWord(uint64_t v) { return static_cast<uint32_t>((v >> 16) & 0xFFFFu); }

// A client pixel on one axis to the game's, by where the frame shows in the
// client area. A point on a bar beside the frame is held to its edge.
double ToGamePixels(uint32_t client, int32_t clientStart, int32_t clientEnd, int32_t frameStart, int32_t frameEnd,
                    int32_t video) {
    const int32_t start = frameStart - clientStart, end = frameEnd - clientStart;
    double position = client;
    if (start > 0 && position < start) position = start;
    if (end < clientEnd - clientStart && position >= end) position = end - 1;
    return plat::AreaToFrame(position, start, end, video);
}

// Alt+Enter as the window system sends it: a system key with Alt held
// (lParam bit 29), not the keyboard's repeat (bit 30).
bool IsFullScreenToggle(WParam wParam, LParam lParam) {
    return GetSettings().fullscreen_toggle != 0 && wParam == VK_RETURN && (lParam & (LParam{1} << 29)) &&
           !(lParam & (LParam{1} << 30));
}

bool IsConsoleEditKey(uint32_t vk) {
    return vk == VK_F1 || vk == VK_UP || vk == VK_DOWN || vk == VK_BACK || vk == VK_RETURN;
}

bool IsConsoleAnyKey(uint32_t vk) { return vk == VK_PRIOR || vk == VK_NEXT || vk == VK_END || vk == VK_OEM_5; }

void KeyDown(uint32_t vk) {
    const bool capturing = ConsoleCapturing();
    if (capturing && IsConsoleEditKey(vk)) {
        ConsoleEditKey(vk);
        return;
    }
    // While the console captures, the program does not see the key.
    if (!capturing) SetInputWord(vk, INPUT_PRESSED | INPUT_DOWN);
    if (IsConsoleAnyKey(vk)) ConsoleAnyKey(vk);
}

void Character(WParam wParam) {
    const uint8_t character = static_cast<uint8_t>(wParam & 0xFFu);
    if (ConsoleCapturing()) {
        ConsoleChar(character);
        return;
    }
    SendProgramEvent(EVENT_CHAR, character, 0, 0);
}

void MouseMove(LParam lParam) {
    InputState& input = GetInput();
    input.inputValues[MOUSE_X] = static_cast<float>(LogicalMouseX(LowWord(lParam)));
    input.inputValues[MOUSE_Y] = static_cast<float>(LogicalMouseY(HighWord(lParam)));
}

// The handler sees the button's previous state word: the event goes first.
void ButtonDown(int32_t button, LParam lParam) {
    const int32_t x = TruncateToInt32(LogicalMouseX(LowWord(lParam)));
    const int32_t y = TruncateToInt32(LogicalMouseY(HighWord(lParam)));
    SendProgramEvent(EVENT_MOUSE_DOWN, x, y, button);
    SetInputWord(static_cast<uint32_t>(button), INPUT_PRESSED | INPUT_DOWN);
}

void Activate(WParam wParam) {
    NoteWindowActive(LowWord(wParam) != WA_INACTIVE && HighWord(wParam) == 0);
    // Both wait for audio start-up, whether or not the device opened.
    HostCore& core = GetHostCore();
    if (!core.audioInterface) return;
    if (core.table.suspendAudioWhenInactive) SetMixerActive(flags.active);
    RefreshClientRect(GetHostCore().table);
}

bool RefusedInFullScreen(WParam command) {
    // The whole word is compared: the low four bits are not masked off.
    return command == SC_SIZE || command == SC_MOVE || command == SC_MAXIMIZE || command == SC_MONITORPOWER;
}

}  // namespace

const WindowFlags& GetWindowFlags() { return flags; }

void KeyFromPad(uint32_t virtualKey, bool down) {
    if (down) {
        ScreenshotKeyDown(virtualKey, false);
        KeyDown(virtualKey);
    } else {
        SetInputWord(virtualKey, 0);
    }
}

void NoteWindowActive(bool active) { flags.active = active; }

void ResetWindowFlags() { flags = WindowFlags{}; }

double LogicalMouseX(uint32_t clientX) {
    const Rect& c = GetWindowState().clientRect;
    const Rect& f = GetWindowState().frameRect;
    return ToGamePixels(clientX, c.left, c.right, f.left, f.right, GetHostCore().table.videoWidth);
}

double LogicalMouseY(uint32_t clientY) {
    const Rect& c = GetWindowState().clientRect;
    const Rect& f = GetWindowState().frameRect;
    return ToGamePixels(clientY, c.top, c.bottom, f.top, f.bottom, GetHostCore().table.videoHeight);
}

void ApplyFullScreenToggle() {
    if (!toggleAsked) return;
    toggleAsked = false;
    HostInterface& host = GetHostCore().table;
    Log("=> Alt+Enter: %s\n", host.windowed ? "full screen" : "window");
    ToggleFullScreen(host, HostWindowSetup());
}

WindowSetup HostWindowSetup() {
    const ProgInterface* prog = Program();
    return WindowSetup{prog ? prog->title : "", &HostWindowProc, &WindowReplaced};
}

intptr_t HostWindowProc(Window window, uint32_t message, WParam wParam, LParam lParam) {
    const WindowState& state = GetWindowState();
    switch (message) {
    case WM_CREATE: {
        const LParam icon = reinterpret_cast<LParam>(state.windowIcon);
        SendMessage(window, WM_SETICON, ICON_BIG, icon);
        SendMessage(window, WM_SETICON, ICON_SMALL, icon);
        break;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        RefreshClientRect(GetHostCore().table);
        return 0;
    case WM_SIZE:
        flags.visible = wParam != SIZE_MINIMIZED && wParam != SIZE_MAXHIDE;
        RefreshClientRect(GetHostCore().table);
        break;
    case WM_ACTIVATE:
        Activate(wParam);
        break;
    case WM_ERASEBKGND:
        return 1;  // the whole frame is presented every frame
    case WM_SETCURSOR:
        return 1;  // the shape stays what SetMouseCursor chose
    case WM_SYSCOMMAND:
        if (!GetHostCore().table.windowed && RefusedInFullScreen(wParam)) return 1;
        break;
    case WM_KEYDOWN:
        ScreenshotKeyDown(static_cast<uint32_t>(wParam), (lParam >> 30) & 1);
        KeyDown(static_cast<uint32_t>(wParam));
        break;
    case WM_SYSKEYDOWN:  // not recorded, but F10 or Alt may take screenshots
        if (IsFullScreenToggle(wParam, lParam)) {
            toggleAsked = true;
            return 0;
        }
        ScreenshotKeyDown(static_cast<uint32_t>(wParam), (lParam >> 30) & 1);
        break;
    case WM_KEYUP:
        SetInputWord(static_cast<uint32_t>(wParam), 0);  // console open or not
        break;
    case WM_SYSCHAR:
        // The Enter of Alt+Enter types nothing (the default would ring the bell).
        if (GetSettings().fullscreen_toggle != 0 && wParam == '\r') return 0;
        break;
    case WM_CHAR:
        Character(wParam);
        return 1;
    case WM_MOUSEMOVE:
        MouseMove(lParam);
        break;
    case WM_LBUTTONDOWN: ButtonDown(MOUSE_LEFT, lParam); break;
    case WM_RBUTTONDOWN: ButtonDown(MOUSE_RIGHT, lParam); break;
    case WM_MBUTTONDOWN: ButtonDown(MOUSE_MIDDLE, lParam); break;
    case WM_LBUTTONUP: SetInputWord(MOUSE_LEFT, 0); break;
    case WM_RBUTTONUP: SetInputWord(MOUSE_RIGHT, 0); break;
    case WM_MBUTTONUP: SetInputWord(MOUSE_MIDDLE, 0); break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void* SetMouseCursor(const char* name) {
    struct Named {
        const char* name;
        uint32_t id;
    };
    static constexpr Named kCursors[] = {
        {"ARROW", IDC_ARROW},         {"IBEAM", IDC_IBEAM},       {"WAIT", IDC_WAIT},
        {"CROSS", IDC_CROSS},         {"UPARROW", IDC_UPARROW},   {"SIZENWSE", IDC_SIZENWSE},
        {"SIZENESW", IDC_SIZENESW},   {"SIZEWE", IDC_SIZEWE},     {"SIZENS", IDC_SIZENS},
        {"SIZEALL", IDC_SIZEALL},     {"NO", IDC_NO},             {"HELP", IDC_HELP},
    };
    if (!name) return SetCursor(nullptr);
    if (std::strcmp(name, "FINGER_POINT") == 0) return SetCursor(LoadResourceCursor(IDR_POINTING_HAND));
    uint32_t id = IDC_ARROW;
    for (const Named& c : kCursors) {
        if (std::strcmp(name, c.name) == 0) {
            id = c.id;
            break;
        }
    }
    return SetCursor(LoadCursor(id));
}

}  // namespace zyn
