// A headless backend started in this process for one test, with the host's
// video parameters, and the log lines a call wrote.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cache/cache.h"
#include "cache/storage.h"
#include "display/display.h"
#include "display/window_state.h"
#include "host/host.h"
#include "host/input.h"
#include "host/window_proc.h"
#include "platform/backend.h"
#include "platform/soft/window_system.h"
#include "render/render.h"

namespace zyn::test {

struct VideoParams {
    int32_t width = 320;
    int32_t height = 240;
    int32_t bpp = 32;
    bool windowed = true;
};

// Standard output written by `call`: every log line goes there.
inline std::string LogOf(const std::function<void()>& call) {
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

class HeadlessTest : public testing::Test {
protected:
    using Options = std::vector<plat::BackendOption>;

    // The scaling the next Start sets (the host's default until changed).
    ScaleOptions scale_;

    void Start(const Options& extra, const VideoParams& video = {}) {
        plat::BackendOptions options;
        options.name = "headless";
        options.extra = extra;
        ASSERT_TRUE(plat::StartBackend(options));
        HostInterface& host = GetHostCore().table;
        host.videoWidth = video.width;
        host.videoHeight = video.height;
        host.videoBpp = video.bpp;
        host.windowed = video.windowed ? 1 : 0;
        GetHostCore().audioInterface = nullptr;
        MutableWindowState() = WindowState{};
        SetScaleOptions(scale_);
        ResetWindowFlags();
        ClearInputArrays();
        LogOf([] { ClearCacheStorage(); });
    }

    // The user resizes the host window's client area to width x height.
    static void ResizeClientArea(int32_t width, int32_t height) {
        const plat::Window window = GetWindowState().hostWindow;
        const plat::WindowObject* w = plat::LiveWindow(window);
        const Rect& c = GetWindowState().clientRect;
        plat::MoveWindow(window, w->outer.left, w->outer.top,
                         (w->outer.right - w->outer.left) + width - (c.right - c.left),
                         (w->outer.bottom - w->outer.top) + height - (c.bottom - c.top), true);
    }

    void TearDown() override {
        LogOf([] {
            ShutdownDisplay();
            FlushBitmapCache();
        });
        SetFrameBuffer(nullptr);
        plat::StopBackend();
    }
};

}  // namespace zyn::test
