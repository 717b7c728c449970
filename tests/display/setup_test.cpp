// Display set-up on the headless backend: every row of the failure table,
// the depth search, the window, rebuilding, and shutdown.
#include <gtest/gtest.h>

#include <climits>

#include <zynor/input.h>

#include "display/display_state.h"
#include "host/window_proc.h"
#include "platform/soft/cursor_icon.h"
#include "platform/soft/display_system.h"
#include "platform/soft/window_system.h"
#include "tests/display/headless_fixture.h"

namespace zyn {
namespace {

using test::LogOf;
using test::VideoParams;

// When device creation fails, the log must end with exactly this line, so the text includes its
// newline.
constexpr char kDetected[] = "> [OK] DirectX5+ is installed.\n";
// Stops before the part of the line that tells how the load went. Its presence shows that set-up
// got as far as the frame buffer; its absence shows an early stop or, after a rebuild, that the
// entry was found in the cache.
constexpr char kFrameBufferLoad[] = "..caching bitmap 'ZYN_FRAME_BUFFER' ";

class DisplaySetup : public test::HeadlessTest {
protected:
    // LogOf returns the captured text, so set-up's own result comes back through the captured
    // local. The caller's log is replaced, not appended to.
    bool Init(std::string* log) {
        bool ok = false;
        *log = LogOf([&] { ok = InitVideo(GetHostCore().table, HostWindowSetup()); });
        return ok;
    }
    // What the game's ReInitVideo slot does.
    static bool Rebuild() { return ReInitVideo(GetHostCore().table, HostWindowSetup()); }
};

// The set-up takes a plain function pointer, which can't carry state, so the count lives at
// namespace scope. It outlives a test, and a test that reads it must zero it first.
int windowsReplaced = 0;
void CountReplacement() { ++windowsReplaced; }
// Adds nothing to the default handling; its address is what a test compares with the window's
// procedure.
intptr_t PlainProc(plat::Window window, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
    return plat::DefWindowProc(window, message, wParam, lParam);
}

struct FailureCase {
    const char* name;
    // A call name, optionally with "@n" for the n-th such call and "=code" for the error it
    // returns. "cooplevel@1" breaks detection, while "cooplevel@2=0x80070057" lets detection pass
    // and puts that code in the set-up's own line. Rows whose line shows a code but whose option
    // gives none expect 0x80004005.
    const char* fail;        // --fail option
    bool windowed;
    const char* expectedLine;
    bool expectedResult;
};

// Each failing call gives its one line and the result the table gives; the
// line is the last display line of the set-up when the set-up stops there.
TEST_F(DisplaySetup, EveryFailureRowLogsItsLineAndResult) {
    // The enumeration and mode rows run full screen because those calls belong to choosing a
    // display mode; the other rows can fail in a window.
    const FailureCase cases[] = {
        {"no driver", "nodriver", true, "<= [FATAL] DirectX5+ not detected\n", false},
        {"probe create", "create@1", true, "<= [FATAL] DirectX5+ not detected\n", false},
        {"probe level", "cooplevel@1", true, "<= [FATAL] DirectX5+ not detected\n", false},
        {"library at load", "load@2", true, "<= [FAIL] DX5 library init failed.\n", false},
        {"entry at load", "entry@2", true, "<= [FAIL] DX5 library init failed.\n", false},
        {"second interface", "query2", true, "<= [FAIL] QueryInterface failed.\n", false},
        {"enumeration", "enummodes=0x88760078", false, "<= [FAIL] EnumDisplayModes failed (0x88760078)\n", false},
        {"level", "cooplevel@2=0x80070057", true, "<= [FAIL] SetCooperativeLevel failed (0x80070057).\n", false},
        {"mode", "setmode", false, "<= [FAIL] SetDisplayMode 320x240x32x failed (0x80004005).\n", false},
        {"front buffer", "primary=0x8007000E", true, "CreateSurface (front buffer) failed (0x8007000e).\n", false},
        {"clipper", "clipper", true, "<= [FAIL] Unable to create clipper (0x80004005)\n", false},
        // Without a back surface nothing can be presented: a failed set-up.
        {"back surface", "surface", true, "<= [FAIL] CreateSurface failed (0x80004005)\n", false},
        {"back surface query", "query3@2", true, "<= [FAIL] QueryInterface failed (0x80004005)\n", false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        VideoParams video;
        video.windowed = c.windowed;
        // The list offers 320x240 at 32 bits, so the "mode" row gets through the depth search and
        // fails only when the mode is set, which is why its line names 320x240x32.
        Start({{"fail", c.fail}, {"modes", "320x240x32@60,640x480x16@60"}}, video);
        std::string log;
        EXPECT_EQ(Init(&log), c.expectedResult);
        EXPECT_NE(log.find(c.expectedLine), std::string::npos) << log;
        if (!c.expectedResult) {
            // The frame buffer is cached after the steps in this table, so a load line here would
            // mean that set-up carried on past the failure.
            EXPECT_EQ(log.find(kFrameBufferLoad), std::string::npos) << "set-up went on: " << log;
        }
        // Called by hand so that the next row starts from a fresh backend. GoogleTest calls it
        // once more after the body, so it has to bear running twice in a row.
        TearDown();
    }
}

TEST_F(DisplaySetup, DeviceCreationFailsWithoutALine) {
    // Detection creates a device of its own, as the "create@1" row above shows. The second
    // creation is therefore the one set-up does for itself.
    Start({{"fail", "create@2"}});
    std::string log;
    EXPECT_FALSE(Init(&log));
    // Nothing after the detection line: the window was made, then the device failed.
    EXPECT_EQ(log.substr(log.size() - std::string(kDetected).size()), kDetected) << log;
}

TEST_F(DisplaySetup, WindowCreationFailureLogsItsLine) {
    VideoParams video;
    // InitVideo passes this width on to window creation, which then fails. A rebuild differs:
    // ReInitVideo turns such sizes away before it touches the window.
    video.width = -100;  // a window narrower than nothing
    Start({}, video);
    std::string log;
    EXPECT_FALSE(Init(&log));
    EXPECT_NE(log.find("<= [FAIL] CreateWindowEx failed.\n"), std::string::npos) << log;
}

TEST_F(DisplaySetup, BackSurfaceFailureLeavesNothingToPresent) {
    Start({{"fail", "surface"}});
    std::string log;
    ASSERT_FALSE(Init(&log));
    EXPECT_EQ(GetDisplayState().backSurface, nullptr);
    // Taken as a starting value so that the check is about this one call and not about where the
    // counter happens to stand.
    const int before = plat::PresentCount();
    EXPECT_EQ(LogOf([] { PresentFrame(GetHostCore().table); }), "");
    EXPECT_EQ(plat::PresentCount(), before);
}

struct DepthCase {
    const char* name;
    const char* modes;
    bool windowed;
    int32_t asked;
    int32_t desktopDepth;
    const char* expectedLog;   // the depth lines, in order
    int32_t expectedBpp;
    bool expectedResult;
    bool expectedModeSet = true;  // full screen changed the display mode
};

TEST_F(DisplaySetup, DepthComesFromTheDesktopOrTheModeSearch) {
    const DepthCase cases[] = {
        {"only 16 bits listed", "800x600x32@60,640x480x16@75,640x480x16@60", false, 32, 32,
         "=> degrading to 24-bits.\n=> degrading to 16-bits.\nSelected mode 640x480x16@75\n", 16, true},
        {"search starts at 32", "640x480x24@60,640x480x32@85", false, 24, 32, "Selected mode 640x480x32@85\n", 32, true},
        {"24 bits found second", "640x480x16@60,640x480x24@70", false, 32, 32,
         "=> degrading to 24-bits.\nSelected mode 640x480x24@70\n", 24, true},
        // Nothing of that size to degrade to: the desktop's mode stays, at its depth.
        {"no mode at any depth", "800x600x32@60,640x480x8@60", false, 32, 24,
         "=> no 640x480 mode: full screen at the desktop's 1024x768x24, the frame shown at 640x480\n", 24, true, false},
        {"window on a 32-bit desktop", "640x480x16@60", true, 24, 32, "", 32, true},
        {"window on a 16-bit desktop", "640x480x32@60", true, 32, 16, "", 16, true},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        VideoParams video{640, 480, c.asked, c.windowed};
        Start({{"modes", c.modes}, {"desktop", "1024x768x" + std::to_string(c.desktopDepth)}}, video);
        std::string log;
        EXPECT_EQ(Init(&log), c.expectedResult);
        EXPECT_EQ(GetHostCore().table.videoBpp, c.expectedBpp);
        if (*c.expectedLog) {
            EXPECT_NE(log.find(c.expectedLog), std::string::npos) << log;
        } else {
            EXPECT_EQ(log.find("Selected mode"), std::string::npos) << log;
            EXPECT_EQ(log.find("degrading"), std::string::npos) << log;
        }
        if (c.expectedResult && !c.windowed) {
            const auto& screen = plat::GetWindowSystem().screen;
            EXPECT_EQ(screen.modeSet, c.expectedModeSet);
            EXPECT_EQ(screen.depth, c.expectedBpp);
        }
        TearDown();
    }
}

TEST_F(DisplaySetup, WindowHasTheGameSizedClientAreaCentred) {
    Start({{"desktop", "1024x768x32"}}, VideoParams{400, 300, 32, true});
    std::string log;
    ASSERT_TRUE(Init(&log));
    const plat::WindowObject* w = plat::LiveWindow(GetWindowState().hostWindow);
    ASSERT_NE(w, nullptr);
    // The player may resize and minimize the window, but there is no maximize box.
    EXPECT_TRUE(w->style & plat::WS_THICKFRAME);
    EXPECT_TRUE(w->style & plat::WS_MINIMIZEBOX);
    EXPECT_FALSE(w->style & plat::WS_MAXIMIZEBOX);
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(plat::GetActiveWindow(), GetWindowState().hostWindow);
    // The requested size is that of the client area; the frame and title bar come on top of it, so
    // the outer rectangle is larger than 400x300.
    const Rect& c = GetWindowState().clientRect;
    EXPECT_EQ(c.right - c.left, 400);
    EXPECT_EQ(c.bottom - c.top, 300);
    // Centred: the outer rectangle's margins to the screen edges are equal (to a pixel).
    EXPECT_LE(std::abs((w->outer.left) - (1024 - w->outer.right)), 1);
    // An odd remainder can't be halved evenly. An outer height of 335 would leave 768 - 335 = 433,
    // split into margins of 216 and 217, hence the tolerance of one.
    EXPECT_LE(std::abs((w->outer.top) - (768 - w->outer.bottom)), 1);
    // The clipper rides on the primary surface in a window.
    ASSERT_NE(plat::PrimarySurface(), nullptr);
    EXPECT_NE(plat::PrimarySurface()->clipper, nullptr);
}

TEST_F(DisplaySetup, FullScreenTakesTheWholeScreenWithoutClipper) {
    Start({{"modes", "320x240x32@60"}}, VideoParams{320, 240, 32, false});
    std::string log;
    ASSERT_TRUE(Init(&log));
    const plat::WindowObject* w = plat::LiveWindow(GetWindowState().hostWindow);
    ASSERT_NE(w, nullptr);
    // Compared whole rather than bit by bit, so any border or caption style left over from the
    // windowed case fails.
    EXPECT_EQ(w->style, plat::WS_POPUP);
    const Rect& c = GetWindowState().clientRect;
    EXPECT_EQ((std::vector<int32_t>{c.left, c.top, c.right, c.bottom}), (std::vector<int32_t>{0, 0, 320, 240}));
    ASSERT_NE(plat::PrimarySurface(), nullptr);
    EXPECT_EQ(plat::PrimarySurface()->clipper, nullptr);
}

TEST_F(DisplaySetup, NewWindowCarriesTheHostIconAtThreeSizes) {
    Start({});
    std::string log;
    ASSERT_TRUE(Init(&log));
    const plat::Window window = GetWindowState().hostWindow;
    const plat::Icon big = plat::GetWindowIcon(window, plat::ICON_BIG);
    ASSERT_NE(big, nullptr);
    // One icon handle serves both slots; the sizes are images inside it, not separate icons.
    EXPECT_EQ(plat::GetWindowIcon(window, plat::ICON_SMALL), big);
    ASSERT_EQ(plat::IconImageCount(big), 3);
    // The images come in rising order: 16, 32 and 48 pixels wide.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plat::GetIconImage(big, i).width, 16 * (i + 1));
}

TEST_F(DisplaySetup, FirstSetUpLoadsTheFrameBufferNameOnce) {
    Start({}, VideoParams{320, 240, 32, true});
    std::string log;
    ASSERT_TRUE(Init(&log));
    EXPECT_NE(log.find(kFrameBufferLoad), std::string::npos) << log;
    Surface* frame = GetFrameBuffer();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->name, "ZYN_FRAME_BUFFER");
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 240);
    // Set-up also selects the frame buffer as render target, so drawing works without a
    // SetRenderTarget call.
    EXPECT_EQ(GetDrawState().currentTarget, frame);
    ASSERT_NE(frame->pixels, nullptr);
    // ASSERT stops at the first bad pixel instead of reporting up to 76,800 of them.
    for (int i = 0; i < 320 * 240; ++i) ASSERT_EQ(frame->pixels[i], 0u);

    // Rebuilt at another size: the same entry, no cache line, a new zeroed store.
    frame->pixels[0] = 0xFFFFFFFFu;
    // The rebuild takes its size from these host fields, so they have to be written before the
    // call.
    GetHostCore().table.videoWidth = 200;
    GetHostCore().table.videoHeight = 100;
    bool ok = false;
    const std::string again = LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(again.find(kFrameBufferLoad), std::string::npos) << again;
    // The record stays at the same address, so a Surface pointer the game took earlier remains
    // usable while its size and pixels change.
    EXPECT_EQ(GetFrameBuffer(), frame);
    EXPECT_EQ(frame->width, 200);
    EXPECT_EQ(frame->height, 100);
    EXPECT_EQ(frame->pixels[0], 0u);
}

TEST_F(DisplaySetup, ReInitVideoRebuildsEverythingAndClearsMouseButtons) {
    Start({{"modes", "320x240x16@60"}}, VideoParams{320, 240, 32, true});
    std::string log;
    ASSERT_TRUE(Init(&log));

    // The program had chosen another target and held keys and buttons.
    Surface* other = CreateSurface("other", 4, 4);
    other->pixels[0] = 0xFF00FF00u;
    ASSERT_TRUE(SetRenderTarget(other));
    for (int32_t index : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, int32_t{'A'}}) SetInputState(index, 3);

    HostInterface& host = GetHostCore().table;
    host.windowed = 0;
    bool ok = false;
    const std::string again = LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok) << again;
    // Old depth in the line; the class exists already and the set-up goes on.
    EXPECT_EQ(again.rfind("=> ReInitVideo 320x240x32 0\nRegisterClassEx failed.\n", 0), 0u) << again;
    EXPECT_EQ(host.videoBpp, 16);
    // One window: the old one is gone (its handle may be reused by the new one).
    EXPECT_EQ(plat::GetWindowSystem().windows.size(), 1u);
    EXPECT_TRUE(plat::IsWindow(GetWindowState().hostWindow));
    EXPECT_EQ(GetDrawState().currentTarget, GetFrameBuffer());
    EXPECT_EQ(other->pixels[0], 0xFF00FF00u);
    for (int32_t index : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE}) EXPECT_EQ(GetInputState(index), 0);
    EXPECT_EQ(GetInputState('A'), 3);

    // The old window's destruction posted the quit message the loop will swallow.
    plat::Message message;
    bool quit = false;
    while (plat::PeekMessage(&message)) quit |= plat::GetMessage(&message) == 0;
    EXPECT_TRUE(quit);

    // Every rebuild says the same and still succeeds.
    host.windowed = 1;
    const std::string third = LogOf([&] { ok = Rebuild(); });
    EXPECT_TRUE(ok);
    EXPECT_NE(third.find("=> ReInitVideo 320x240x16 1\nRegisterClassEx failed.\n"), std::string::npos) << third;
}

struct ToggleCase {
    const char* name;
    const char* fail;      // --fail
    const char* modes;
    bool switched;         // the other kind was made
    const char* log;       // the lines of the switch, after the display's own
    int32_t bpp;           // videoBpp after
    bool modeSet;
};

// Alt+Enter's switch between the window and full screen: the windowed field
// follows; the frame buffer keeps its record, its store and its pixels, and
// the program's draw target stays; held buttons are forgotten and the old
// window's quit message is coming. A full screen that cannot be made brings
// the window back.
TEST_F(DisplaySetup, FullScreenToggleKeepsTheFrameBuffer) {
    const ToggleCase cases[] = {
        // The depth search as ever: the size is listed at 16 bits only.
        {"the game's mode", "", "320x240x16@60", true,
         "RegisterClassEx failed.\n=> degrading to 24-bits.\n=> degrading to 16-bits.\nSelected mode 320x240x16@60\n", 16,
         true},
        {"the desktop's mode", "", "640x480x32@60", true,
         "RegisterClassEx failed.\n=> no 320x240 mode: full screen at the desktop's 1024x768x32, the frame shown at "
         "960x720\n",
         32, false},
        // The probe, the start-up, then the switch's cooperative level.
        {"no exclusive level", "cooplevel@3=0x80070057", "320x240x16@60", false,
         "RegisterClassEx failed.\n=> degrading to 24-bits.\n=> degrading to 16-bits.\nSelected mode 320x240x16@60\n"
         "<= [FAIL] SetCooperativeLevel failed (0x80070057).\n"
         "=> full screen failed: back to 320x240x32 1\nRegisterClassEx failed.\n",
         32, false},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start({{"fail", c.fail}, {"modes", c.modes}, {"desktop", "1024x768x32"}}, VideoParams{320, 240, 32, true});
        std::string log;
        ASSERT_TRUE(Init(&log));
        Surface* frame = GetFrameBuffer();
        uint32_t* store = frame->pixels;
        frame->pixels[320 * 7 + 5] = 0xFF123456u;
        Surface* other = CreateSurface("other", 4, 4);
        ASSERT_TRUE(SetRenderTarget(other));
        SetInputState(MOUSE_LEFT, 3);

        HostInterface& host = GetHostCore().table;
        bool ok = false;
        const std::string switched = LogOf([&] { ok = ToggleFullScreen(host, HostWindowSetup()); });
        EXPECT_EQ(ok, c.switched);
        EXPECT_EQ(switched, c.log);
        EXPECT_EQ(host.windowed, c.switched ? 0 : 1);
        EXPECT_EQ(host.videoWidth, 320);
        EXPECT_EQ(host.videoHeight, 240);
        EXPECT_EQ(host.videoBpp, c.bpp);
        EXPECT_EQ(plat::GetWindowSystem().screen.modeSet, c.modeSet);
        EXPECT_EQ(GetFrameBuffer(), frame);
        EXPECT_EQ(frame->pixels, store);
        EXPECT_EQ(frame->pixels[320 * 7 + 5], 0xFF123456u);
        EXPECT_EQ(GetDrawState().currentTarget, other);
        EXPECT_EQ(GetInputState(MOUSE_LEFT), 0);
        EXPECT_EQ(plat::GetWindowSystem().windows.size(), 1u);
        plat::Message message;
        bool quit = false;
        while (plat::PeekMessage(&message)) quit |= plat::GetMessage(&message) == 0;
        EXPECT_TRUE(quit);
        // And back: a window again, the same frame buffer.
        if (c.switched) {
            EXPECT_EQ(LogOf([&] { ok = ToggleFullScreen(host, HostWindowSetup()); }), "RegisterClassEx failed.\n");
            EXPECT_TRUE(ok);
            EXPECT_EQ(host.windowed, 1);
            EXPECT_FALSE(plat::GetWindowSystem().screen.modeSet);
            EXPECT_EQ(frame->pixels, store);
            EXPECT_EQ(frame->pixels[320 * 7 + 5], 0xFF123456u);
        }
        TearDown();
    }
}

// Set-up makes its window from what it is given at each call: a rebuild after
// the program changed shows the new title. The class, and so the procedure,
// is the first set-up's.
TEST_F(DisplaySetup, EachSetUpTakesTheTitleAndProcedureItIsGiven) {
    Start({});
    HostInterface& host = GetHostCore().table;
    windowsReplaced = 0;
    bool ok = false;
    LogOf([&] { ok = InitVideo(host, WindowSetup{"First", &PlainProc, &CountReplacement}); });
    ASSERT_TRUE(ok);
    const plat::WindowObject* window = plat::LiveWindow(GetWindowState().hostWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "First");
    EXPECT_EQ(window->procedure, &PlainProc);
    EXPECT_EQ(windowsReplaced, 0);

    LogOf([&] { ok = ReInitVideo(host, WindowSetup{"Second", &PlainProc, &CountReplacement}); });
    ASSERT_TRUE(ok);
    // Looked up again because the rebuild destroyed the window that the earlier pointer referred
    // to.
    window = plat::LiveWindow(GetWindowState().hostWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title, "Second");
    EXPECT_EQ(windowsReplaced, 1);

    // A refused size keeps the window: nothing was replaced.
    host.videoWidth = 0;
    LogOf([&] { ok = ReInitVideo(host, WindowSetup{"Third", &PlainProc, &CountReplacement}); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(windowsReplaced, 1);
    EXPECT_EQ(plat::LiveWindow(GetWindowState().hostWindow)->title, "Second");
}

// The game learns that its rebuild failed, also when only the back surface
// could not be made; the display it had is made again and goes on being
// shown, and the video fields describe it, not what was asked for.
TEST_F(DisplaySetup, FailedRebuildGoesBackToTheDisplayItHad) {
    const struct {
        const char* fail;
        bool windowed;  // what the rebuild asks for
        const char* line;
        bool madeAgain;
    } cases[] = {
        {"primary@2", true, "CreateSurface (front buffer) failed (0x80004005).\n", true},
        {"surface@2", true, "<= [FAIL] CreateSurface failed (0x80004005)\n", true},
        {"setmode@1", false, "<= [FAIL] SetDisplayMode 640x480x16x failed (0x80004005).\n", true},
        {"clipper@2", true, "<= [FAIL] Unable to create clipper (0x80004005)\n", true},
        // The old display cannot be made again either: nothing is shown.
        {"primary@2,primary@3", true, "CreateSurface (front buffer) failed (0x80004005).\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        Start({{"fail", c.fail}, {"modes", "640x480x16@60"}, {"desktop", "1024x768x32"}});
        std::string log;
        ASSERT_TRUE(Init(&log));
        HostInterface& host = GetHostCore().table;
        Surface* frame = GetFrameBuffer();
        host.videoWidth = 640;
        host.videoHeight = 480;
        host.videoBpp = 16;
        host.windowed = c.windowed ? 1 : 0;
        bool ok = true;
        const std::string again = LogOf([&] { ok = Rebuild(); });
        EXPECT_FALSE(ok);
        EXPECT_NE(again.find(c.line), std::string::npos) << again;
        EXPECT_NE(again.find("=> ReInitVideo failed: back to 320x240x32 1\n"), std::string::npos) << again;
        EXPECT_EQ(again.find("<= [FAIL] ReInitVideo: no display\n") == std::string::npos, c.madeAgain) << again;
        EXPECT_EQ(host.videoWidth, 320);
        EXPECT_EQ(host.videoHeight, 240);
        EXPECT_EQ(host.videoBpp, 32);
        EXPECT_EQ(host.windowed, 1);
        EXPECT_EQ(GetFrameBuffer(), frame);
        EXPECT_EQ(frame->width, 320);
        EXPECT_EQ(frame->height, 240);
        EXPECT_EQ(GetDrawState().currentTarget, frame);
        EXPECT_FALSE(plat::GetWindowSystem().screen.modeSet);
        const int before = plat::PresentCount();
        EXPECT_EQ(LogOf([] { PresentFrame(GetHostCore().table); }), "");
        EXPECT_EQ(plat::PresentCount(), before + (c.madeAgain ? 1 : 0));
        TearDown();
    }
}

// The game may still hold the frame buffer's old pixels after a rebuild.
TEST_F(DisplaySetup, OldFrameBufferPixelsStayValidAfterARebuild) {
    Start({});
    std::string log;
    ASSERT_TRUE(Init(&log));
    Surface* frame = GetFrameBuffer();
    uint32_t* held = frame->pixels;
    HostInterface& host = GetHostCore().table;
    host.videoWidth = 200;
    host.videoHeight = 100;
    bool ok = false;
    LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok);
    // If the rebuild had kept the same store, the write below would prove nothing about old
    // pointers.
    ASSERT_NE(frame->pixels, held);
    // The last pixel of the old size, index 76,799. The new 200x100 picture has only 20,000
    // pixels, so a store that had been shrunk or freed would be caught here.
    held[320 * 240 - 1] = 0xFFFFFFFFu;  // the address sanitizer's check
    // Back at the first size the kept store serves again, cleared.
    host.videoWidth = 320;
    host.videoHeight = 240;
    LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok);
    // The same address comes back, and the zero below shows that the value just written through
    // the old pointer was wiped.
    EXPECT_EQ(frame->pixels, held);
    EXPECT_EQ(frame->pixels[320 * 240 - 1], 0u);
}

// The frame buffer and the back surface count against the pixel budget. An
// old frame buffer's store is kept (the game may hold it) and counts on,
// until a rebuild of its size takes it again; an old back surface is gone.
TEST_F(DisplaySetup, FrameBufferAndBackSurfaceCountAgainstThePixelBudget) {
    Start({});
    std::string log;
    ASSERT_TRUE(Init(&log));
    const uint64_t big = 320 * 240 * 4, small = 200 * 100 * 4;
    EXPECT_EQ(PixelBytesHeld(), 2 * big);
    HostInterface& host = GetHostCore().table;
    host.videoWidth = 200;
    host.videoHeight = 100;
    bool ok = false;
    LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelBytesHeld(), big + 2 * small);
    host.videoWidth = 320;
    host.videoHeight = 240;
    LogOf([&] { ok = Rebuild(); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(PixelBytesHeld(), small + 2 * big);

    // A rebuild at the size in use needs no new frame buffer: it fits a
    // budget with room for the back surface only.
    SetPixelBudgetBytes(PixelBytesHeld());
    EXPECT_TRUE(DisplayFitsPixelBudget(320, 240));
    EXPECT_TRUE(DisplayFitsPixelBudget(200, 100));  // its store is kept
    EXPECT_FALSE(DisplayFitsPixelBudget(321, 240));
    SetPixelBudgetBytes(kDefaultPixelBudgetBytes);
}

struct RefusedSize {
    int32_t width, height;
};

// A size no display can make is refused before anything is torn down: the
// display that works stays, and so do the fields that describe it.
TEST_F(DisplaySetup, ReInitVideoRefusesSizesNoDisplayCanMake) {
    Start({});
    std::string log;
    ASSERT_TRUE(Init(&log));
    // A reference, so the loop sees the live state, while the pointers copied below keep the
    // values from before the rebuilds.
    const DisplayState& display = GetDisplayState();
    plat::DisplaySurface* back = display.backSurface;
    const plat::Window window = GetWindowState().hostWindow;
    Surface* frame = GetFrameBuffer();
    HostInterface& host = GetHostCore().table;
    // Either dimension alone is enough for refusal: 320x0 has a good width, and 16385x240 is only
    // 3,932,400 pixels, far fewer than 30000x30000, yet too wide.
    const RefusedSize sizes[] = {{INT_MAX, INT_MAX}, {0, 0}, {-5, -5}, {30000, 30000}, {40000, 40000},
                                 {320, 0}, {16385, 240}, {INT_MIN, 240}};
    for (const RefusedSize& s : sizes) {
        host.videoWidth = s.width;
        host.videoHeight = s.height;
        // Set again for each size, because a refused rebuild puts this field back to 1 along with
        // the width and height.
        host.windowed = 0;
        bool ok = true;
        const std::string again = LogOf([&] { ok = Rebuild(); });
        EXPECT_FALSE(ok) << s.width << "x" << s.height;
        // The whole log is compared: the usual "=> ReInitVideo" line must be missing, since the
        // refusal comes before the rebuild starts.
        EXPECT_EQ(again, "<= [FAIL] ReInitVideo " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                             ": no display of that size\n");
        EXPECT_EQ(host.videoWidth, 320);
        EXPECT_EQ(host.videoHeight, 240);
        EXPECT_EQ(host.windowed, 1);
        EXPECT_EQ(display.backSurface, back);
        EXPECT_EQ(GetWindowState().hostWindow, window);
        EXPECT_EQ(frame->width, 320);
    }
    // The surviving display must still work, so one frame has to reach the screen.
    const int before = plat::PresentCount();
    LogOf([] { PresentFrame(GetHostCore().table); });
    EXPECT_EQ(plat::PresentCount(), before + 1);
}

TEST_F(DisplaySetup, ShutdownRestoresTheModeAndReleasesEverything) {
    // The game's mode differs from the desktop in both size and depth, so the values read after
    // shutdown can only be the restored desktop's.
    Start({{"modes", "320x240x16@60"}, {"desktop", "1024x768x32"}}, VideoParams{320, 240, 32, false});
    std::string log;
    ASSERT_TRUE(Init(&log));
    // Without a mode in force beforehand, the check that shutdown cleared it would pass for
    // nothing.
    ASSERT_TRUE(plat::GetWindowSystem().screen.modeSet);
    ShutdownDisplay();
    const auto& screen = plat::GetWindowSystem().screen;
    EXPECT_FALSE(screen.modeSet);
    EXPECT_EQ(screen.width, 1024);
    EXPECT_EQ(screen.depth, 32);
    const DisplayState& display = GetDisplayState();
    EXPECT_EQ(display.directDraw, nullptr);
    EXPECT_EQ(display.primarySurface, nullptr);
    EXPECT_EQ(display.backSurface, nullptr);
    EXPECT_EQ(plat::PrimarySurface(), nullptr);
    EXPECT_FALSE(plat::DisplayLibraryLoaded());
    EXPECT_EQ(GetWindowState().hostWindow, nullptr);
    EXPECT_TRUE(plat::GetWindowSystem().windows.empty());
}

}  // namespace
}  // namespace zyn
