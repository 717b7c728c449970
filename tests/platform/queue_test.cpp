// The message queue as the main loop uses it: peek without removal, get,
// the quit message and its code, translation, dispatch.
#include "platform_fixture.h"

#include <thread>

namespace zyn::plat::test {
namespace {

using Queue = HeadlessRun;

TEST_F(Queue, PeekNeverRemoves) {
    Window w = MakeWindow();
    Message m;
    EXPECT_FALSE(PeekMessage(&m));
    ASSERT_TRUE(PostMessage(w, WM_KEYDOWN, 'A', 1));
    ASSERT_TRUE(PostMessage(w, WM_KEYUP, 'A', 2));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&m));
        EXPECT_EQ(m.message, WM_KEYDOWN);
    }
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.lParam, 1);
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_FALSE(PeekMessage(&m));
}

TEST_F(Queue, QuitComesLastWithItsCode) {
    Window w = MakeWindow();
    PostQuitMessage(7);
    PostMessage(w, WM_MOUSEMOVE, 0, 5);
    Message m;
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    ASSERT_TRUE(PeekMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(GetMessage(&m), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&m));  // taken once
}

TEST_F(Queue, NegativeExitCodeSurvives) {
    PostQuitMessage(-3);
    Message m;
    EXPECT_EQ(GetMessage(&m), 0);
    EXPECT_EQ(static_cast<int>(m.wParam), -3);
}

TEST_F(Queue, GetWaitsForAPostFromAnotherThread) {
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostQuitMessage(4);
    });
    Message m;
    EXPECT_EQ(GetMessage(&m), 0);
    EXPECT_EQ(m.wParam, 4u);
    poster.join();
}

TEST_F(Queue, DispatchReachesTheWindowsProcedure) {
    Window w = MakeWindow();
    Received().clear();
    Message m;
    m.window = w;
    m.message = WM_LBUTTONDOWN;
    m.wParam = MK_LBUTTON;
    m.lParam = (20 << 16) | 10;
    DispatchMessage(m);
    ASSERT_EQ(Received().size(), 1u);
    EXPECT_EQ(Received()[0].window, w);
    EXPECT_EQ(Received()[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(Received()[0].wParam, MK_LBUTTON);
    EXPECT_EQ(Received()[0].lParam, (20 << 16) | 10);
}

TEST_F(Queue, DestroyedWindowsMessagesAreDropped) {
    Window w = MakeWindow();
    PostMessage(w, WM_KEYDOWN, 'B', 1);
    PostMessage(nullptr, WM_NULL, 1, 2);
    DestroyWindow(w);
    Received().clear();
    Message m;
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_NULL);  // the window's key went with it
    EXPECT_FALSE(PostMessage(w, WM_KEYDOWN, 'B', 1));
    m.window = w;
    m.message = WM_KEYDOWN;
    EXPECT_EQ(DispatchMessage(m), 0);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(GetMessage(&m), 0);  // the destruction's quit
}

TEST_F(Queue, TranslateAddsTheCharacterRightAfterItsKey) {
    Window w = MakeWindow();
    Message key;
    key.window = w;
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    key.typedChar = 'a';
    PostMessage(w, WM_KEYUP, 'A', 0);
    TranslateMessage(key);
    Message m;
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, static_cast<WParam>('a'));
    EXPECT_EQ(m.window, w);
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.message, WM_KEYUP);
    // Keys that type nothing, and other messages, add nothing.
    key.typedChar = 0;
    TranslateMessage(key);
    Message up;
    up.message = WM_KEYUP;
    up.typedChar = 'x';
    TranslateMessage(up);
    EXPECT_FALSE(PeekMessage(&m));
}

}  // namespace
}  // namespace zyn::plat::test
