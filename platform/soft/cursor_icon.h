// platform/soft/cursor_icon.h - the objects behind Cursor and Icon handles: pixels
// the backends turn into native cursors and icons. Every one is shared and
// lives for the run. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

struct zyn::plat::CursorObject {
    uint32_t systemId = 0;           // IDC_* for a shared system cursor, else 0
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;    // 0xAARRGGBB; empty for system cursors
    void* native = nullptr;          // the backend's cursor, made on first use
};

struct zyn::plat::IconObject {
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };
    std::vector<Image> images;
};

namespace zyn::plat {

// The art of the host's own resources, in 0xAARRGGBB pixels.
std::vector<uint32_t> PointingHandPixels();  // 32 x 32, hot spot (13, 9)
constexpr int kPointingHandSize = 32;
constexpr int kPointingHandHotX = 13;
constexpr int kPointingHandHotY = 9;
std::vector<uint32_t> HostIconPixels(int size);  // square, size pixels a side

}  // namespace zyn::plat
