// bench/present_bench.cpp - a whole frame presented through a backend's real
// path, beside one memcpy of what is shown: the display set up as a game's
// window at 640 x 480 and 1920 x 1080, and at a window scale of 3 (320 x 240
// and 640 x 360 shown at 960 x 720 and 1920 x 1080), 32 bits, then per frame
// the platform's copy to the screen alone (Blt of the back surface into the
// frame's place in the client area, stretched at 3x; on SDL what the backend
// shows) and the whole PresentFrame (conversion into the back surface, then
// that copy). Rates are of the pixels shown. One backend per run:
//   present_bench [--platform headless|sdl] [--reps N] [--ms M] [--rows TEXT]
// SDL takes its video driver from SDL_VIDEODRIVER (dummy, offscreen, or x11
// on a display); scripts/bench.sh runs each. Lines: "ROW MPIX/S RATIO", the
// ratio to the memcpy row of the same size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_rows.h"
#include "cache/storage.h"
#include "display/display.h"
#include "display/display_state.h"
#include "display/window_state.h"
#include "host/host.h"
#include "host/window_proc.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "render/render.h"

namespace {

using namespace zyn;

struct Size {
    int32_t width, height;
    int32_t scale;  // the window's
};
const Size kSizes[] = {{640, 480, 1}, {1920, 1080, 1}, {320, 240, 3}, {640, 360, 3}};

// The game's display: a window whose client area is the frame, on a desktop
// that holds it whole (headless; SDL's is the display's own).
bool SetUp(const std::string& platform, const Size& size, std::vector<uint32_t>& pixels) {
    ShutdownDisplay();
    plat::StopBackend();
    plat::BackendOptions options;
    options.name = platform;
    if (platform == "headless") options.extra = {{"desktop", "2560x1440x32"}};
    if (!plat::StartBackend(options)) return false;
    HostInterface& host = GetHostCore().table;
    host.videoWidth = size.width;
    host.videoHeight = size.height;
    host.videoBpp = 32;
    host.windowed = 1;
    ScaleOptions scale;
    scale.windowScale = size.scale;
    SetScaleOptions(scale);
    if (!InitVideo(host, HostWindowSetup())) return false;
    std::memcpy(GetFrameBuffer()->pixels, pixels.data(), pixels.size() * 4);
    return true;
}

// The part of the client area on the screen: a desktop smaller than the
// window cuts the copy, and the row says so.
std::string Clipped(const Size& size) {
    const Rect& c = GetWindowState().clientRect;
    plat::SurfaceDesc screen{};
    plat::GetSurfaceDesc(GetDisplayState().primarySurface, &screen);
    const int32_t w = std::min<int32_t>(c.right, int32_t(screen.width)) - std::max<int32_t>(c.left, 0);
    const int32_t h = std::min<int32_t>(c.bottom, int32_t(screen.height)) - std::max<int32_t>(c.top, 0);
    if (w == size.width * size.scale && h == size.height * size.scale) return "";
    return " (only " + std::to_string(w) + "x" + std::to_string(h) + " of it on the screen)";
}

}  // namespace

int main(int argc, char** argv) {
    std::string platform = "headless";
    std::string only;  // rows whose name holds this
    int reps = 9;
    double ms = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--platform") == 0) platform = argv[i + 1];
        else if (std::strcmp(argv[i], "--reps") == 0) reps = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--ms") == 0) ms = std::max(1.0, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rows") == 0) only = argv[i + 1];
    }
    const char* video = std::getenv("SDL_VIDEODRIVER");
    std::printf("# present, Mpixel/s (median of %d), backend %s%s%s\n", reps, platform.c_str(),
                platform == "sdl" ? ", SDL_VIDEODRIVER=" : "", platform == "sdl" ? (video ? video : "(default)") : "");
    for (const Size& size : kSizes) {
        const std::string group = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                  (size.scale > 1 ? "@" + std::to_string(size.scale) + "x" : "");
        std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
        std::mt19937 rng(7);
        for (uint32_t& p : pixels) p = static_cast<uint32_t>(rng()) | 0xFF000000u;
        // memcpy moves as many pixels as are shown.
        const size_t shown = pixels.size() * size_t(size.scale) * size_t(size.scale);
        std::vector<uint32_t> source(shown), copy(shown);
        if (!SetUp(platform, size, pixels)) {
            std::printf("%-40s the display did not start\n", group.c_str());
            continue;
        }
        const int64_t n = int64_t(shown);
        std::vector<bench::Row> rows;
        rows.push_back({group + "/memcpy", n, [] {}, [&] { std::memcpy(copy.data(), source.data(), shown * 4); }});
        rows.push_back({group + "/blt", n, [] {}, [] {
                            const DisplayState& d = GetDisplayState();
                            const Rect& c = GetWindowState().frameRect;
                            const plat::WinRect dest{c.left, c.top, c.right, c.bottom};
                            plat::Blt(d.primarySurface, &dest, d.backSurface, nullptr, plat::DDBLT_WAIT);
                        }});
        rows.push_back({group + "/present_frame", n, [] {}, [] { PresentFrame(GetHostCore().table); }});
        bench::KeepRows(rows, only);
        if (rows.empty()) continue;
        bench::SampleRows(rows, reps, ms);
        const double copyRate = rows[0].name == group + "/memcpy" ? rows[0].Median() : 0.0;
        for (const bench::Row& row : rows)
            std::printf("%-40s %10.1f %6.2f%s\n", (platform + "/" + row.name).c_str(), row.Median(),
                        copyRate > 0 ? row.Median() / copyRate : 0.0, row.name == group + "/memcpy" ? "" : Clipped(size).c_str());
    }
    ShutdownDisplay();
    plat::StopBackend();
    ClearCacheStorage();
    return 0;
}
