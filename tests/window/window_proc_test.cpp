// The host window procedure on the headless backend: results of the message
// table, state words, mouse scaling and cursor moves, window flags,
// activation reaching the mixer's table, keys and characters reaching the
// console, and cursors by name.
#include <gtest/gtest.h>

#include <zynor/audio.h>
#include <zynor/input.h>

#include <vector>

#include "base/config.h"
#include "host/console.h"
#include "host/window_proc.h"
#include "platform/soft/cursor_icon.h"
#include "platform/soft/window_system.h"
#include "tests/display/headless_fixture.h"

namespace zyn {
namespace {

using namespace plat;
using test::LogOf;
using test::VideoParams;

LParam XY(int x, int y) { return static_cast<LParam>((static_cast<uint32_t>(y) & 0xFFFF) << 16 | (x & 0xFFFF)); }

class WindowProc : public test::HeadlessTest {
protected:
    void Open(bool windowed = true, VideoParams video = {}) {
        video.windowed = windowed;
        Start({{"modes", std::to_string(video.width) + "x" + std::to_string(video.height) + "x32@60"}}, video);
        bool ok = false;
        LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        ASSERT_TRUE(ok);
        window = GetWindowState().hostWindow;
    }
    void TearDown() override {
        GetSettings().enable_console = 0;
        test::LogOf([] { InstallConsole(); });
        test::HeadlessTest::TearDown();
    }
    intptr_t Send(uint32_t message, WParam wParam = 0, LParam lParam = 0) {
        return HostWindowProc(window, message, wParam, lParam);
    }
    Window window = nullptr;
};

struct ResultCase {
    const char* name;
    bool windowed;
    uint32_t message;
    WParam wParam;
    intptr_t expected;
};

TEST_F(WindowProc, MessagesGiveTheirResults) {
    const ResultCase cases[] = {
        {"erase background", true, WM_ERASEBKGND, 0, 1},
        {"set cursor", true, WM_SETCURSOR, 0, 1},
        {"character", true, WM_CHAR, 'a', 1},
        {"move", true, WM_MOVE, 0, 0},
        {"size in full screen refused", false, WM_SYSCOMMAND, SC_SIZE, 1},
        {"move in full screen refused", false, WM_SYSCOMMAND, SC_MOVE, 1},
        {"maximise in full screen refused", false, WM_SYSCOMMAND, SC_MAXIMIZE, 1},
        {"monitor power in full screen refused", false, WM_SYSCOMMAND, SC_MONITORPOWER, 1},
        {"size with low bits is not masked", false, WM_SYSCOMMAND, SC_SIZE | 2, 0},
        {"size in a window", true, WM_SYSCOMMAND, SC_SIZE, 0},
        {"maximise in a window", true, WM_SYSCOMMAND, SC_MAXIMIZE, 0},
        {"key down", true, WM_KEYDOWN, 'A', 0},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.windowed);
        EXPECT_EQ(Send(c.message, c.wParam), c.expected);
        TearDown();
    }
}

TEST_F(WindowProc, MinimiseInFullScreenGoesToTheDefault) {
    Open(false);
    Send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(LiveWindow(window)->minimized);
    EXPECT_FALSE(GetWindowFlags().visible);
}

TEST_F(WindowProc, DestroyPostsTheQuitMessage) {
    Open();
    EXPECT_EQ(Send(WM_DESTROY), 0);
    Message message;
    ASSERT_TRUE(PeekMessage(&message));
    EXPECT_EQ(GetMessage(&message), 0);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(WindowProc, KeyWordsFollowPressReadRepeatAndRelease) {
    Open();
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(GetInputState('A'), 3);
    EXPECT_EQ(GetInputState('A'), 2);
    EXPECT_EQ(GetInputState('A'), 2);
    Send(WM_KEYDOWN, 'A', 1 << 30);  // auto-repeat
    EXPECT_EQ(GetInputState('A'), 3);
    Send(WM_KEYUP, 'A');
    EXPECT_EQ(GetInputState('A'), 0);
    // Pressed and released before anyone read it: not seen.
    Send(WM_KEYDOWN, 'B');
    Send(WM_KEYUP, 'B');
    EXPECT_EQ(GetInputState('B'), 0);
    // Codes beyond the array are ignored.
    Send(WM_KEYDOWN, 5000);
    Send(WM_KEYUP, static_cast<WParam>(-1));
}

TEST_F(WindowProc, ButtonWordsGoDownAndUp) {
    Open();
    const struct {
        uint32_t down, up;
        int32_t index;
    } buttons[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, MOUSE_LEFT},
                   {WM_RBUTTONDOWN, WM_RBUTTONUP, MOUSE_RIGHT},
                   {WM_MBUTTONDOWN, WM_MBUTTONUP, MOUSE_MIDDLE}};
    for (const auto& b : buttons) {
        Send(b.down, 0, XY(3, 4));
        EXPECT_EQ(GetInputState(b.index), 3);
        EXPECT_EQ(GetInputState(b.index), 2);
        Send(b.up, 0, XY(3, 4));
        EXPECT_EQ(GetInputState(b.index), 0);
    }
}

// At the game's size the logical position is the client pixel, and client
// coordinates are unsigned 16-bit pixels.
TEST_F(WindowProc, MouseAtTheGamesSizeIsTheClientPixel) {
    Open(true, VideoParams{320, 240, 32, true});
    EXPECT_EQ(GetInputValue(MOUSE_X), 0.0f);  // before any move
    Send(WM_MOUSEMOVE, 0, XY(200, 100));
    EXPECT_EQ(GetInputValue(MOUSE_X), 200.0f);
    EXPECT_EQ(GetInputValue(MOUSE_Y), 100.0f);
    Send(WM_MOUSEMOVE, 0, XY(-2, 0));
    EXPECT_EQ(GetInputValue(MOUSE_X), 65534.0f);
    SetInputValue(MOUSE_X, 100.0f);
    Point at;
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, GetWindowState().clientRect.left + 100);
}

struct ResizedMouseCase {
    const char* name;
    ScaleFit fit;
    int clientWidth, clientHeight;     // the user's resize of a 320 x 240 game's window
    Rect frameInClient;                // where the frame shows
    int mouseX, mouseY;                // a move, in client pixels
    float logicalX, logicalY;          // what the game reads
};

// Logical x = (client x - frame left) / (frame width / video width), in
// double precision; on a bar, held to the frame's edge. SetInputValue puts
// the cursor on the logical pixel wherever the frame shows, and the move
// it causes reads back the value.
TEST_F(WindowProc, MouseFollowsTheFrameInAResizedWindow) {
    const ResizedMouseCase cases[] = {
        // Twice as wide, three times as high: stretched over the whole client area.
        {"stretch", ScaleFit::Stretch, 640, 720, {0, 0, 640, 720}, 200, 101, 100.0f,
         static_cast<float>(101 / (720.0 / 240))},
        // Whole scales: 2x, centred, bars above and below.
        {"integer", ScaleFit::Integer, 640, 720, {0, 120, 640, 600}, 200, 301, 100.0f, 90.5f},
        {"integer, on the top bar", ScaleFit::Integer, 640, 720, {0, 120, 640, 600}, 200, 50, 100.0f, 0.0f},
        {"integer, on the bottom bar", ScaleFit::Integer, 640, 720, {0, 120, 640, 600}, 200, 700, 100.0f, 239.5f},
        // Under twice the width: 1x in the middle.
        {"integer, 1x", ScaleFit::Integer, 500, 720, {90, 240, 410, 480}, 91, 250, 1.0f, 10.0f},
        {"integer, on the left bar", ScaleFit::Integer, 500, 720, {90, 240, 410, 480}, 3, 250, 0.0f, 10.0f},
        {"aspect", ScaleFit::Aspect, 500, 720, {0, 172, 500, 547}, 250, 172 + 75, 160.0f, 48.0f},
    };
    for (const ResizedMouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        scale_.fit = c.fit;
        Open(true, VideoParams{320, 240, 32, true});
        ResizeClientArea(c.clientWidth, c.clientHeight);
        const Rect& cr = GetWindowState().clientRect;
        const Rect& f = GetWindowState().frameRect;
        ASSERT_EQ(cr.right - cr.left, c.clientWidth);
        ASSERT_EQ(cr.bottom - cr.top, c.clientHeight);
        EXPECT_EQ((std::vector<int32_t>{f.left - cr.left, f.top - cr.top, f.right - cr.left, f.bottom - cr.top}),
                  (std::vector<int32_t>{c.frameInClient.left, c.frameInClient.top, c.frameInClient.right,
                                        c.frameInClient.bottom}));
        Send(WM_MOUSEMOVE, 0, XY(c.mouseX, c.mouseY));
        EXPECT_EQ(GetInputValue(MOUSE_X), c.logicalX);
        EXPECT_EQ(GetInputValue(MOUSE_Y), c.logicalY);

        SetInputValue(MOUSE_X, 100.0f);
        SetInputValue(MOUSE_Y, 30.0f);
        Point at;
        ASSERT_TRUE(GetCursorPos(&at));
        const double sx = (f.right - f.left) / 320.0, sy = (f.bottom - f.top) / 240.0;
        EXPECT_EQ(at.x, static_cast<int>(f.left + 100 * sx));
        EXPECT_EQ(at.y, static_cast<int>(f.top + 30 * sy));
        Message message;
        while (PeekMessage(&message) && GetMessage(&message)) DispatchMessage(message);
        // At a whole scale the cursor's pixel reads back exactly; at others
        // within the screen pixel it was truncated to.
        const bool whole = sx == static_cast<int>(sx) && sy == static_cast<int>(sy);
        EXPECT_NEAR(GetInputValue(MOUSE_X), 100.0, whole ? 0.0 : 1.0 / sx);
        EXPECT_NEAR(GetInputValue(MOUSE_Y), 30.0, whole ? 0.0 : 1.0 / sy);
        TearDown();
    }
}

TEST_F(WindowProc, EmptyClientAreaGivesFiniteValues) {
    Open();
    MutableWindowState().clientRect = Rect{10, 10, 10, 10};
    Send(WM_MOUSEMOVE, 0, XY(5, 0));
    EXPECT_EQ(GetInputValue(MOUSE_X), 0.0f);
    EXPECT_EQ(GetInputValue(MOUSE_Y), 0.0f);
    Send(WM_LBUTTONDOWN, 0, XY(5, 5));
    EXPECT_EQ(GetInputState(MOUSE_LEFT), 3);
}

TEST_F(WindowProc, SizeMessagesSetVisibilityAndTheClientArea) {
    Open();
    const struct {
        WParam kind;
        bool visible;
    } cases[] = {{SIZE_MINIMIZED, false}, {SIZE_RESTORED, true}, {SIZE_MAXHIDE, false},
                 {SIZE_MAXIMIZED, true},  {SIZE_MAXHIDE, false}, {SIZE_MAXSHOW, true}};
    for (const auto& c : cases) {
        MutableWindowState().clientRect = Rect{};
        Send(WM_SIZE, c.kind);
        EXPECT_EQ(GetWindowFlags().visible, c.visible) << c.kind;
        EXPECT_EQ(GetWindowState().clientRect.right - GetWindowState().clientRect.left, 320) << c.kind;
    }
}

TEST_F(WindowProc, FullScreenClientAreaIsTheScreen) {
    Open(false, VideoParams{640, 480, 32, false});
    MutableWindowState().clientRect = Rect{};
    RefreshClientRect(GetHostCore().table);
    const Rect& c = GetWindowState().clientRect;
    EXPECT_EQ((std::vector<int32_t>{c.left, c.top, c.right, c.bottom}), (std::vector<int32_t>{0, 0, 640, 480}));
}

std::vector<int> mixerCalls;

TEST_F(WindowProc, ActivationSetsTheFlagAndReachesTheMixerAfterAudioStart) {
    Open();
    mixerCalls.clear();
    AudioInterface mixerTable{};
    mixerTable.SOMX_SetActive = [](bool active) { mixerCalls.push_back(active); };
    HostCore& core = GetHostCore();
    const struct {
        WParam wParam;
        bool active;
    } cases[] = {{WA_INACTIVE, false}, {WA_ACTIVE, true}, {WA_CLICKACTIVE, true}, {WA_ACTIVE | (1u << 16), false}};

    // Before audio start-up: the flag only.
    for (const auto& c : cases) {
        MutableWindowState().clientRect = Rect{};
        Send(WM_ACTIVATE, c.wParam);
        EXPECT_EQ(GetWindowFlags().active, c.active) << c.wParam;
        EXPECT_EQ(GetWindowState().clientRect.right, 0);
    }
    EXPECT_TRUE(mixerCalls.empty());

    // Audio started without the suspend parameter: the client area, no mixer call.
    core.audioInterface = &mixerTable;
    core.table.suspendAudioWhenInactive = 0;
    Send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(mixerCalls.empty());
    EXPECT_EQ(GetWindowState().clientRect.right - GetWindowState().clientRect.left, 320);

    core.table.suspendAudioWhenInactive = 1;
    for (const auto& c : cases) Send(WM_ACTIVATE, c.wParam);
    EXPECT_EQ(mixerCalls, (std::vector<int>{0, 1, 1, 0}));
    core.audioInterface = nullptr;
    core.table.suspendAudioWhenInactive = 0;
}

// The console with enable_console as given, closed.
void ResetConsole(bool enabled) {
    GetSettings().enable_console = enabled ? 1 : 0;
    test::LogOf([] { InstallConsole(); });
}

TEST_F(WindowProc, CapturingConsoleTakesKeysAndCharacters) {
    Open();
    ResetConsole(true);
    Send(WM_KEYDOWN, VK_OEM_5);  // the console key opens it (and, still closed, was recorded)
    ASSERT_TRUE(ConsoleCapturing());
    SetInputState(VK_OEM_5, 0);
    SetInputState('A', 0);
    Send(WM_KEYDOWN, 'A');
    EXPECT_EQ(GetInputState('A'), 0);  // not recorded while the console captures
    SetInputState('B', 2);
    Send(WM_KEYUP, 'B');
    EXPECT_EQ(GetInputState('B'), 0);  // releases still write 0
    // Characters go to the edit line by their low byte.
    EXPECT_EQ(Send(WM_CHAR, 0x178), 1);
    Send(WM_CHAR, 'y');
    EXPECT_STREQ(GetConsole().editLine, "xy");

    // The edit keys and the keys the console takes whether or not it captures.
    Send(WM_KEYDOWN, VK_F1);
    EXPECT_EQ(GetConsole().frameRateOverlay, 1);
    Send(WM_KEYDOWN, VK_BACK);
    EXPECT_STREQ(GetConsole().editLine, "x");
    test::LogOf([&] { Send(WM_KEYDOWN, VK_RETURN); });
    EXPECT_STREQ(GetConsole().editLine, "");
    Send(WM_KEYDOWN, VK_UP);
    EXPECT_STREQ(GetConsole().editLine, "x");
    Send(WM_KEYDOWN, VK_DOWN);
    EXPECT_STREQ(GetConsole().editLine, "");
    Send(WM_KEYDOWN, VK_PRIOR);
    Send(WM_KEYDOWN, VK_PRIOR);
    EXPECT_EQ(GetConsole().scrollOffset, -2);
    Send(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(GetConsole().scrollOffset, -1);
    Send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(GetConsole().scrollOffset, 0);
    Send(WM_KEYDOWN, VK_OEM_5);
    EXPECT_FALSE(ConsoleCapturing());
    for (uint32_t vk : {VK_F1, VK_UP, VK_BACK, VK_RETURN, VK_PRIOR, VK_OEM_5})
        EXPECT_EQ(GetInputState(static_cast<int32_t>(vk)), 0) << vk;
}

TEST_F(WindowProc, ClosedConsoleLeavesKeysToTheProgram) {
    Open();
    ResetConsole(false);  // disabled: the console key does not open it
    const std::vector<uint32_t> keys = {VK_F1, VK_UP, VK_PRIOR, VK_OEM_5, 'Q'};
    for (uint32_t vk : keys) Send(WM_KEYDOWN, vk);
    EXPECT_FALSE(ConsoleCapturing());
    EXPECT_EQ(GetConsole().frameRateOverlay, 0);  // F1 was not an edit key
    EXPECT_EQ(GetConsole().scrollOffset, -1);     // Page Up reaches the console anyway
    for (uint32_t vk : keys) EXPECT_EQ(GetInputState(static_cast<int32_t>(vk)), 3) << vk;
    Send(WM_CHAR, 'x');
    EXPECT_STREQ(GetConsole().editLine, "");
}

TEST_F(WindowProc, CursorsByName) {
    Open();
    const struct {
        const char* name;
        uint32_t id;
    } system[] = {{"ARROW", IDC_ARROW},     {"IBEAM", IDC_IBEAM},       {"WAIT", IDC_WAIT},
                  {"CROSS", IDC_CROSS},     {"UPARROW", IDC_UPARROW},   {"SIZENWSE", IDC_SIZENWSE},
                  {"SIZENESW", IDC_SIZENESW}, {"SIZEWE", IDC_SIZEWE},   {"SIZENS", IDC_SIZENS},
                  {"SIZEALL", IDC_SIZEALL}, {"NO", IDC_NO},             {"HELP", IDC_HELP},
                  {"arrow", IDC_ARROW},     {"finger_point", IDC_ARROW}, {"", IDC_ARROW},
                  {"HAND", IDC_ARROW},      {"ARROW ", IDC_ARROW}};
    for (const auto& c : system) {
        SetMouseCursor(c.name);
        ASSERT_NE(GetCursor(), nullptr) << c.name;
        EXPECT_EQ(GetCursor()->systemId, c.id) << c.name;
    }

    void* before = GetCursor();
    EXPECT_EQ(SetMouseCursor("FINGER_POINT"), before);
    const CursorObject* hand = GetCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand, LoadResourceCursor(IDR_POINTING_HAND));
    EXPECT_EQ(hand->width, 32);
    EXPECT_EQ(hand->height, 32);
    EXPECT_EQ(hand->hotX, 13);
    EXPECT_EQ(hand->hotY, 9);

    // Null hides the cursor until another name is set; WM_SETCURSOR changes nothing.
    EXPECT_EQ(SetMouseCursor(nullptr), hand);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(Send(WM_SETCURSOR), 1);
    EXPECT_EQ(GetCursor(), nullptr);
    SetMouseCursor("WAIT");
    EXPECT_EQ(GetCursor()->systemId, IDC_WAIT);
}

}  // namespace
}  // namespace zyn
