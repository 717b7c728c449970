// bench/display_bench.cpp - the frame conversions of presentation (32 -> 16,
// 24 and 32 bits) beside SDL_ConvertPixels, pixman and memcpy on the same
// frame, and the whole of PresentFrame on the headless backend beside those
// converters followed by the same copy to a screen. Prints the median of
// each and the ratios (theirs / ours: above 1 means ours is faster). Run
// pinned to one core:  taskset -c 0 build/bench/display_bench
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cache/storage.h"
#include "display/display.h"
#include "display/pixel_convert.h"
#include "host/host.h"
#include "host/window_proc.h"
#include "platform/backend.h"
#include "platform/soft/display_system.h"
#include "render/render.h"

namespace {

struct Frame {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> out;     // room for the deepest format
    std::vector<uint8_t> screen;  // where the others' converted frame is copied to
};

Frame MakeFrame(int32_t width, int32_t height) {
    Frame f{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height),
            std::vector<uint8_t>(static_cast<size_t>(width) * height * 4),
            std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    std::mt19937 rng(7);
    for (uint32_t& p : f.pixels) p = static_cast<uint32_t>(rng());
    return f;
}

struct Target {
    int32_t bpp;
    uint32_t sdlFormat;
    pixman_format_code_t pixmanFormat;
};

const Target kTargets[] = {
    {16, SDL_PIXELFORMAT_RGB565, PIXMAN_r5g6b5},
    {24, SDL_PIXELFORMAT_BGR24, PIXMAN_r8g8b8},  // bytes B, G, R in memory
    {32, SDL_PIXELFORMAT_ARGB8888, PIXMAN_a8r8g8b8},
};

using Work = std::function<void(Frame&)>;

struct Group {
    std::string name;
    std::vector<std::string> contenders;  // first: ours
    std::string sameBytes;                // how the others' output compares with ours
};
std::vector<Group> groups;
std::map<std::string, double> medians;    // benchmark name -> ns per frame

void Register(const std::string& name, Frame* frame, Work work) {
    benchmark::RegisterBenchmark(name.c_str(), [frame, work](benchmark::State& state) {
        for (auto _ : state) {
            work(*frame);
            benchmark::DoNotOptimize(frame->out.data());
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pixels.size()) * 4);
    })->Unit(benchmark::kMicrosecond);
}

void PixmanConvert(Frame& f, const Target& t) {
    const int32_t pitch = f.width * zyn::BytesPerPixel(t.bpp);
    // x8r8g8b8 where alpha is dropped lets pixman take its fast paths.
    const pixman_format_code_t from = t.bpp == 32 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    pixman_image_t* src = pixman_image_create_bits(from, f.width, f.height, f.pixels.data(), f.width * 4);
    pixman_image_t* dst = pixman_image_create_bits(t.pixmanFormat, f.width, f.height,
                                                   reinterpret_cast<uint32_t*>(f.out.data()), pitch);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, f.width, f.height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void SdlConvert(Frame& f, const Target& t) {
    SDL_ConvertPixels(f.width, f.height, SDL_PIXELFORMAT_ARGB8888, f.pixels.data(), f.width * 4, t.sdlFormat,
                      f.out.data(), f.width * zyn::BytesPerPixel(t.bpp));
}

void OursConvert(Frame& f, const Target& t, const zyn::ConvertKernels& k) {
    zyn::ConvertFrame(f.out.data(), f.width * zyn::BytesPerPixel(t.bpp), f.pixels.data(), f.width, f.width, f.height,
                      t.bpp, k);
}

// Runs each contender once and compares its output bytes with ours.
std::string CompareOutputs(Frame& f, int32_t bpp, const std::vector<std::pair<std::string, Work>>& all) {
    const size_t bytes = f.pixels.size() * zyn::BytesPerPixel(bpp);
    std::fill(f.out.begin(), f.out.end(), 0);
    all[0].second(f);
    const std::vector<uint8_t> ours(f.out.begin(), f.out.begin() + bytes);
    std::string text;
    for (size_t i = 1; i < all.size(); ++i) {
        if (all[i].first == "memcpy" && bpp != 32) continue;  // the bound, not the same job
        std::fill(f.out.begin(), f.out.end(), 0);
        all[i].second(f);
        const bool same = std::equal(ours.begin(), ours.end(), f.out.begin());
        text += (text.empty() ? "" : ", ") + all[i].first + (same ? " same bytes" : " DIFFERENT bytes");
    }
    return text;
}

void RegisterConversions(Frame* frame) {
    const std::string size = std::to_string(frame->width) + "x" + std::to_string(frame->height);
    const zyn::ConvertKernels& active = zyn::ActiveConvertKernels();
    for (const Target& t : kTargets) {
        const std::string group = "convert32to" + std::to_string(t.bpp) + "/" + size;
        std::vector<std::pair<std::string, Work>> all = {
            {std::string("zynor-") + active.name, [&active, t](Frame& f) { OursConvert(f, t, active); }},
            {"zynor-scalar", [t](Frame& f) { OursConvert(f, t, zyn::ScalarConvertKernels()); }},
            {"SDL_ConvertPixels", [t](Frame& f) { SdlConvert(f, t); }},
            {"pixman", [t](Frame& f) { PixmanConvert(f, t); }},
            // The memory bound: a copy of the whole source frame.
            {"memcpy", [](Frame& f) { std::memcpy(f.out.data(), f.pixels.data(), f.pixels.size() * 4); }},
        };
        Group g{group, {}, CompareOutputs(*frame, t.bpp, all)};
        for (auto& [who, work] : all) {
            g.contenders.push_back(who);
            Register(group + "/" + who, frame, work);
        }
        groups.push_back(g);
    }
}

// A full-screen display of the frame's size and depth on the headless
// backend, with the frame's pixels in the frame buffer.
void EnsureDisplay(const Frame& f, int32_t bpp) {
    static int32_t width = 0, height = 0, depth = 0;
    if (width == f.width && height == f.height && depth == bpp) return;
    zyn::ShutdownDisplay();
    zyn::plat::BackendOptions options;
    options.name = "headless";
    options.extra = {{"modes", std::to_string(f.width) + "x" + std::to_string(f.height) + "x" + std::to_string(bpp) + "@60"}};
    zyn::plat::StartBackend(options);
    HostInterface& host = zyn::GetHostCore().table;
    host.videoWidth = f.width;
    host.videoHeight = f.height;
    host.videoBpp = bpp;
    host.windowed = 0;
    if (!zyn::InitVideo(zyn::GetHostCore().table, zyn::HostWindowSetup())) std::abort();
    std::memcpy(zyn::GetFrameBuffer()->pixels, f.pixels.data(), f.pixels.size() * 4);
    width = f.width;
    height = f.height;
    depth = bpp;
}

void Present(Frame& f, int32_t bpp) {
    EnsureDisplay(f, bpp);
    zyn::PresentFrame(zyn::GetHostCore().table);
}

// What reached the screen, for the comparison of bytes (the pitch has no padding here).
void PresentAndRead(Frame& f, int32_t bpp) {
    Present(f, bpp);
    const zyn::plat::SurfaceObject* primary = zyn::plat::PrimarySurface();
    std::memcpy(f.out.data(), primary->store.data(), std::min(f.out.size(), primary->store.size()));
}

// The same job with another converter: into a back buffer, then copied to the screen.
template <class Convert>
void ConvertAndCopy(Frame& f, int32_t bpp, Convert convert) {
    convert(f);
    std::memcpy(f.screen.data(), f.out.data(), f.pixels.size() * zyn::BytesPerPixel(bpp));
}

void RegisterPresents(Frame* frame) {
    const std::string size = std::to_string(frame->width) + "x" + std::to_string(frame->height);
    for (const Target& t : kTargets) {
        const std::string group = "present32to" + std::to_string(t.bpp) + "/" + size;
        std::vector<std::pair<std::string, Work>> all = {
            {"zynor-PresentFrame", [t](Frame& f) { Present(f, t.bpp); }},
            {"SDL_ConvertPixels", [t](Frame& f) { ConvertAndCopy(f, t.bpp, [t](Frame& g) { SdlConvert(g, t); }); }},
            {"pixman", [t](Frame& f) { ConvertAndCopy(f, t.bpp, [t](Frame& g) { PixmanConvert(g, t); }); }},
        };
        std::vector<std::pair<std::string, Work>> compared = all;
        compared[0].second = [t](Frame& f) { PresentAndRead(f, t.bpp); };
        Group g{group, {}, CompareOutputs(*frame, t.bpp, compared)};
        for (auto& [who, work] : all) {
            g.contenders.push_back(who);
            Register(group + "/" + who, frame, work);
        }
        groups.push_back(g);
    }
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime() * 1000.0;  // us -> ns
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintRatios() {
    std::printf("\nmedian per frame; ratio = theirs / ours (above 1: ours faster)\n");
    for (const Group& g : groups) {
        const std::string oursName = g.name + "/" + g.contenders[0];
        if (!medians.count(oursName)) continue;
        const double ours = medians[oursName];
        std::printf("%-26s %-20s %10.1f us\n", g.name.c_str(), g.contenders[0].c_str(), ours / 1000.0);
        double best = 0;
        std::string bestName;
        for (size_t i = 1; i < g.contenders.size(); ++i) {
            const std::string name = g.name + "/" + g.contenders[i];
            if (!medians.count(name)) continue;
            const double theirs = medians[name];
            std::printf("%-26s %-20s %10.1f us  ratio %5.2f\n", "", g.contenders[i].c_str(), theirs / 1000.0,
                        theirs / ours);
            const bool library = g.contenders[i] == "SDL_ConvertPixels" || g.contenders[i] == "pixman";
            if (library && (best == 0 || theirs < best)) {
                best = theirs;
                bestName = g.contenders[i];
            }
        }
        if (best > 0)
            std::printf("%-26s best library: %s, ratio %.2f; %s\n", "", bestName.c_str(), best / ours,
                        g.sameBytes.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    // Interleaved repetitions, so that no contender always runs after the same neighbour.
    std::string reps = "--benchmark_repetitions=7", aggregates = "--benchmark_report_aggregates_only=true",
                interleave = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven) {
        args.push_back(reps.data());
        args.push_back(aggregates.data());
        args.push_back(interleave.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    static Frame small = MakeFrame(640, 480);
    static Frame large = MakeFrame(1920, 1080);
    RegisterConversions(&small);
    RegisterConversions(&large);
    zyn::ClearCacheStorage();  // the frame buffer's entry lives in the cache
    RegisterPresents(&small);
    RegisterPresents(&large);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios();
    zyn::ShutdownDisplay();
    zyn::plat::StopBackend();
    benchmark::Shutdown();
    return 0;
}
