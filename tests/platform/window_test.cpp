// Window classes, creation and destruction, the default procedure,
// activation and the client area.
#include <climits>

#include "platform_fixture.h"

namespace zyn::plat::test {
namespace {

using Windows = HeadlessRun;

// The two refusals by name, "TestClass" and the empty string, come with a valid procedure, so only
// the name can cause them. The last case turns this round, with a fresh name and a null procedure.
// "TestClass" must already be registered when the body starts.
TEST_F(Windows, SecondRegistrationOfANameFails) {
    WindowClass c;
    c.procedure = RecordingProc;
    c.name = "TestClass";
    EXPECT_FALSE(RegisterClass(c));
    c.name = "OtherClass";
    EXPECT_TRUE(RegisterClass(c));
    c.name = "";
    EXPECT_FALSE(RegisterClass(c));
    c.name = "NoProcedure";
    c.procedure = nullptr;
    EXPECT_FALSE(RegisterClass(c));
}

// An unknown class has no procedure to call, so the failure must show as a null handle with no
// message recorded.
TEST_F(Windows, UnknownClassGivesNoWindow) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", WS_POPUP, 0, 0, 10, 10), nullptr);
    EXPECT_TRUE(Received().empty());
}

// WM_CREATE reaches the procedure inside the creation call, so it is already recorded when
// MakeWindow returns, carrying the same handle the caller gets.
TEST_F(Windows, CreateDeliversWmCreateBeforeReturning) {
    Window w = MakeWindow();
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].message, static_cast<uint32_t>(WM_CREATE));
    EXPECT_EQ(Received()[0].window, w);
    EXPECT_TRUE(IsWindow(w));
    Message m;
    EXPECT_FALSE(PeekMessage(&m));  // sent, not posted
}

// Returning -1 from WM_CREATE vetoes the window. The veto comes before the recorder, so this
// WM_CREATE never shows up in Received(); other messages are passed on.
intptr_t RefuseCreation(Window w, uint32_t msg, WParam wp, LParam lp) {
    if (msg == WM_CREATE) return -1;
    return RecordingProc(w, msg, wp, lp);
}

TEST_F(Windows, RefusedCreationFails) {
    WindowClass c;
    c.procedure = RefuseCreation;
    c.name = "Refusing";
    ASSERT_TRUE(RegisterClass(c));
    EXPECT_EQ(CreateWindow("Refusing", "x", WS_POPUP, 0, 0, 10, 10), nullptr);
}

TEST_F(Windows, CloseByDefaultDestroysAndDestructionIsSynchronous) {
    Window w = MakeWindow(WS_POPUP | WS_VISIBLE);
    ASSERT_EQ(GetActiveWindow(), w);
    // Drops the creation and activation messages, so that the list compared below holds only what
    // closing causes.
    Received().clear();
    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    std::vector<uint32_t> order;
    for (const Seen& s : Received()) order.push_back(s.message);
    // The active window is told it loses activation before it is destroyed, while its handle still
    // works.
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_CLOSE, WM_ACTIVATE, WM_DESTROY}));
    EXPECT_EQ(Received()[1].wParam, WA_INACTIVE);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    // Starts at -1 so that the 0 expected below can only have been written by Pump, which returns
    // false once it meets the quit.
    int code = -1;
    EXPECT_FALSE(Pump(&code));
    EXPECT_EQ(code, 0);
}

// The default procedure is called directly, so WM_SYSCOMMAND itself bypasses the recorder.
// SC_CLOSE must then come back through the window's own procedure as WM_CLOSE, which gives a
// program the chance to intercept it.
TEST_F(Windows, SystemCloseGoesThroughWmClose) {
    Window w = MakeWindow();
    DefWindowProc(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(Count(WM_CLOSE), 1);
    EXPECT_EQ(Count(WM_DESTROY), 1);
}

TEST_F(Windows, ShowActivatesAndMinimiseKeepsItActive) {
    Window w = MakeWindow();
    EXPECT_EQ(GetActiveWindow(), nullptr);  // created hidden
    // ShowWindow returns whether the window was visible before the call: false for this hidden
    // one, true when it is minimised below.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), w);
    ASSERT_EQ(Count(WM_ACTIVATE), 1);
    EXPECT_EQ(Received().back().wParam, WA_ACTIVE);
    Received().clear();
    EXPECT_TRUE(ShowWindow(w, SW_MINIMIZE));
    EXPECT_EQ(GetActiveWindow(), w);
    bool sawMinimizedSize = false, sawMinimizedActivate = false;
    // Searches the messages instead of indexing them, so the order of size and activation on
    // minimising is left open.
    for (const Seen& s : Received()) {
        sawMinimizedSize |= s.message == WM_SIZE && s.wParam == SIZE_MINIMIZED;
        // The low word of wParam holds the activation state and the high word is nonzero for a
        // minimised window, hence 0x10001 here.
        sawMinimizedActivate |= s.message == WM_ACTIVATE && s.wParam == (WA_ACTIVE | (1u << 16));
    }
    EXPECT_TRUE(sawMinimizedSize);
    EXPECT_TRUE(sawMinimizedActivate);
    Received().clear();
    ShowWindow(w, SW_RESTORE);
    ASSERT_EQ(Count(WM_SIZE), 1);
}

TEST_F(Windows, ForegroundMovesActivationBetweenWindows) {
    Window a = MakeWindow(WS_POPUP | WS_VISIBLE);
    // Created without WS_VISIBLE, so it does not take the activation from the first window.
    Window b = MakeWindow(WS_POPUP);
    ASSERT_EQ(GetActiveWindow(), a);
    Received().clear();
    EXPECT_TRUE(SetForegroundWindow(b));
    EXPECT_EQ(GetActiveWindow(), b);
    // Exactly two messages, the loser's before the winner's, so two windows never both believe
    // they are active.
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[0].window, a);
    EXPECT_EQ(Received()[0].wParam, WA_INACTIVE);
    EXPECT_EQ(Received()[1].window, b);
    EXPECT_EQ(Received()[1].wParam, WA_ACTIVE);
}

TEST_F(Windows, ClientAreaOfAnAdjustedWindowIsTheAskedSize) {
    const struct {
        uint32_t style;
        int x, y;
    } cases[] = {
        {WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 30, 40},
        {WS_POPUP, 0, 0},
        {WS_CAPTION, 5, 5},
    };
    // Each pass makes a round trip: AdjustWindowRectEx grows a 640 by 480 client area to the outer
    // size, MoveWindow applies that size, and GetClientRect must give 640 by 480 back.
    for (const auto& c : cases) {
        Window w = MakeWindow(c.style);
        WinRect r{0, 0, 640, 480};
        ASSERT_TRUE(AdjustWindowRectEx(&r, c.style, false, 0));
        ASSERT_TRUE(MoveWindow(w, c.x, c.y, r.right - r.left, r.bottom - r.top, false));
        WinRect client;
        ASSERT_TRUE(GetClientRect(w, &client));
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        EXPECT_EQ(client.right, 640) << std::hex << c.style;
        EXPECT_EQ(client.bottom, 480) << std::hex << c.style;
        Point origin{0, 0};
        ASSERT_TRUE(ClientToScreen(w, &origin));
        // r.left is zero or negative, so subtracting it moves right by the frame's width. With
        // r.left at -4 and the window at 30, the client area would start at 34.
        EXPECT_EQ(origin.x, c.x - r.left) << std::hex << c.style;
        EXPECT_EQ(origin.y, c.y - r.top) << std::hex << c.style;
        Point corner{640, 480};
        ClientToScreen(w, &corner);
        EXPECT_EQ(corner.x - origin.x, 640);
        EXPECT_EQ(corner.y - origin.y, 480);
        DestroyWindow(w);
    }
}

TEST_F(Windows, FramedStyleHasAFramePopupHasNone) {
    WinRect framed{0, 0, 100, 100}, popup{0, 0, 100, 100};
    AdjustWindowRectEx(&framed, WS_CAPTION | WS_THICKFRAME, false, 0);
    AdjustWindowRectEx(&popup, WS_POPUP, false, 0);
    // The rectangle started at 0, so its left edge is now minus the frame's width; the top also
    // takes in the caption's height.
    EXPECT_EQ(framed.left, -GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(framed.top, -GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(popup.left, 0);
    EXPECT_EQ(popup.bottom, 100);
}

// Sizes near the limits of an int: the frame sums saturate instead of
// overflowing (the undefined-behaviour sanitizer would stop the run).
TEST_F(Windows, GeometryNearTheIntLimitsSaturates) {
    const uint32_t framed = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    Window w = CreateWindow("TestClass", "x", framed, CW_USEDEFAULT, CW_USEDEFAULT, INT_MAX, INT_MAX);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(MoveWindow(w, 100, 100, INT_MAX, INT_MAX, false));
    // Right and bottom already stand at the maximum, so adding any frame must leave them there.
    WinRect grown{0, 0, INT_MAX, INT_MAX};
    ASSERT_TRUE(AdjustWindowRectEx(&grown, framed, true, 0));
    EXPECT_EQ(grown.right, INT_MAX);
    EXPECT_EQ(grown.bottom, INT_MAX);
    // The mirror case: the frame is subtracted from edges already at the minimum.
    WinRect low{INT_MIN, INT_MIN, 0, 0};
    ASSERT_TRUE(AdjustWindowRectEx(&low, framed, true, 0));
    EXPECT_EQ(low.left, INT_MIN);
    EXPECT_EQ(low.top, INT_MIN);
    DestroyWindow(w);
}

TEST_F(Windows, MoveSendsMoveAndSize) {
    Window w = MakeWindow(WS_POPUP);
    Received().clear();
    MoveWindow(w, 10, 20, 300, 200, true);
    ASSERT_EQ(Received().size(), 2u);
    EXPECT_EQ(Received()[0].message, static_cast<uint32_t>(WM_MOVE));
    // Position and size are packed with x or width in the low word and y or height in the high
    // word: (20 << 16) | 10 is 1310730.
    EXPECT_EQ(Received()[0].lParam, (20 << 16) | 10);
    EXPECT_EQ(Received()[1].message, static_cast<uint32_t>(WM_SIZE));
    EXPECT_EQ(Received()[1].lParam, (200 << 16) | 300);
}

TEST_F(Windows, SetIconByDefaultProcedureIsKept) {
    Window w = MakeWindow();
    Icon icon = LoadResourceIcon(IDR_HOST_ICON);
    ASSERT_NE(icon, nullptr);
    SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<LParam>(icon));
    EXPECT_EQ(GetWindowIcon(w, ICON_BIG), icon);
    // The big and small icons are separate slots, so setting one must not fill the other.
    EXPECT_EQ(GetWindowIcon(w, ICON_SMALL), nullptr);
}

}  // namespace
}  // namespace zyn::plat::test
