// tests/scaling/screen_picture.h - the pixel game's picture read back from
// the X server's screen, waiting for it to arrive there.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "tests/scaling/scaled_picture.h"
#include "tests/support/x11_session.h"

namespace zyn::test {

// Reads the screen's `area` until it shows the picture in `frame` (area
// coordinates) or the time is up, since frames reach the screen some time
// after they were drawn; returns what is wrong with the last read.
inline std::string AwaitScaledPicture(const ScreenBox& area, const ScreenBox& frame, int gameWidth, int gameHeight,
                                      int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::string wrong = WrongPixels(ScreenRegion(area.x, area.y, area.width, area.height), area.width,
                                              area.height, frame, gameWidth, gameHeight);
        if (wrong.empty() || std::chrono::steady_clock::now() >= end) return wrong;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace zyn::test
