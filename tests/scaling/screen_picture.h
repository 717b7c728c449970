// tests/scaling/screen_picture.h - the pixel game on an X server's screen of
// 1024 x 768, under SDL or Wine alike: its picture read back (waiting for it
// to arrive there), keys held until the host has seen them, and the trip to
// full screen and back by Alt+Enter.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/scaling/scaled_picture.h"
#include "tests/support/x11_session.h"

namespace zyn::test {

inline constexpr const char* kPixelGameTitle = "^Pixel Game$";
inline constexpr int kPixelGameWidth = 320, kPixelGameHeight = 240;
inline constexpr ScreenBox kWholeScreen{0, 0, 1024, 768};
// 320 x 240 at 3x in the middle of 1024 x 768.
inline constexpr ScreenBox kFullScreenFrame{32, 24, 960, 720};

// Reads the screen's `area` until it shows the picture in `frame` (area
// coordinates) or the time is up, since frames reach the screen some time
// after they were drawn; returns what is wrong with the last read.
inline std::string AwaitScaledPicture(const ScreenBox& area, const ScreenBox& frame, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::string wrong = WrongPixels(ScreenRegion(area.x, area.y, area.width, area.height), area.width,
                                              area.height, frame, kPixelGameWidth, kPixelGameHeight);
        if (wrong.empty() || std::chrono::steady_clock::now() >= end) return wrong;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Holds the keys down until the host has logged `seen`: a press and its
// release taken in one message pump could leave nothing behind.
inline void HoldKeysUntil(const std::string& keys, const std::string& seen, ChildProcess& host, int timeoutMs) {
    X11Run("xdotool keydown " + keys);
    EXPECT_TRUE(host.WaitFor(seen, timeoutMs)) << keys << "\n" << host.Dump();
    X11Run("xdotool keyup " + keys);
}

// Q, and the orderly end.
inline void QuitPixelGame(ChildProcess& host, int timeoutMs) {
    HoldKeysUntil("q", "pixel: shutdown", host, timeoutMs);
    EXPECT_EQ(host.Wait(timeoutMs), 0) << host.Dump();
}

// Alt+Enter, held until the game's first frame of the other kind (its
// `count`th line `seen`), let go once the new window has the focus: a
// release sent while the old window goes could leave the system thinking
// Alt is still held.
inline void SwitchByAltEnter(ChildProcess& host, const std::string& seen, size_t count, int timeoutMs) {
    X11Run("xdotool keydown alt keydown Return");
    EXPECT_TRUE(host.WaitForCount(seen, count, timeoutMs)) << host.Dump();
    const WindowBox box = FindWindow(kPixelGameTitle);
    EXPECT_TRUE(!box.id.empty() && FocusWindow(box.id)) << host.Dump();
    X11Run("xdotool keyup Return keyup alt");
}

// The pixel game in a window at 2x (its client area on the screen found by
// `clientOf`) goes to full screen at the desktop's mode by Alt+Enter and
// back; the windowed field follows and the frame buffer is the one the game
// started with.
inline void ExpectAltEnterThereAndBack(ChildProcess& host, ScreenBox (*clientOf)(const WindowBox&), int timeoutMs) {
    WindowBox box = FindWindow(kPixelGameTitle);
    ASSERT_FALSE(box.id.empty()) << host.Dump();
    ASSERT_TRUE(FocusWindow(box.id));
    SwitchByAltEnter(host, "pixel: windowed 0, 320x240x32, frame buffer kept", 1, timeoutMs);
    EXPECT_TRUE(host.WaitFor("=> Alt+Enter: full screen", 0)) << host.Dump();
    EXPECT_EQ(AwaitScaledPicture(kWholeScreen, kFullScreenFrame), "") << host.Dump();
    // The second such line: the first came with the first frame.
    SwitchByAltEnter(host, "pixel: windowed 1, 320x240x32, frame buffer kept", 2, timeoutMs);
    EXPECT_TRUE(host.WaitFor("=> Alt+Enter: window", 0)) << host.Dump();
    const int w = 2 * kPixelGameWidth, h = 2 * kPixelGameHeight;
    box = FindWindow(kPixelGameTitle);
    ASSERT_FALSE(box.id.empty()) << host.Dump();
    EXPECT_EQ(AwaitScaledPicture(clientOf(box), {0, 0, w, h}), "") << host.Dump();
    QuitPixelGame(host, timeoutMs);
}

}  // namespace zyn::test
