// bench/render_bench.cpp - our blitters and fills on every vector path beside
// memcpy, a vector store loop, a read-two-write-one loop, pixman and SDL2
// software surfaces, on the same pixels: full frames of 640 x 480 and
// 1920 x 1080, a 1280 x 720 area of the 1920 x 1080 frame (drawn row by
// row), and 10 000 draws of a 32 x 32 per-pixel-alpha sprite.
// Without arguments it runs 15 interleaved repetitions and prints medians;
// any Google Benchmark flags replace those.
#include <cstring>
#include <functional>
#include <string>

#include "render/kernels.h"
#include "render/render.h"
#include "render_bench_data.h"
#include "render_bench_report.h"

namespace zyn::bench {

namespace {

// What one iteration draws: the top-left w x h of a frame's images. A whole
// frame is one run of pixels; a smaller area is drawn row by row, as most
// draws of a game are.
struct Area {
    Frame* f;
    int32_t w, h;
    int64_t Pixels() const { return int64_t{w} * h; }
    // fn(first pixel offset, pixel count) for each run the area is made of.
    template <class Fn>
    void EachRun(const Fn& fn) const {
        if (w == f->width) return fn(size_t{0}, size_t(Pixels()));
        for (int32_t y = 0; y < h; ++y) fn(size_t(y) * size_t(f->width), size_t(w));
    }
};

struct Group {
    std::string name;
    int32_t frameW, frameH, w, h;
};
const Group kGroups[] = {
    {"640x480", 640, 480, 640, 480},
    {"1920x1080", 1920, 1080, 1920, 1080},
    {"1280x720_of_1920x1080", 1920, 1080, 1280, 720},  // rows of 1280 in rows of 1920
};

void CountPixels(benchmark::State& st, int64_t pixelsPerIteration) {
    st.counters[kRateCounter] =
        benchmark::Counter(double(pixelsPerIteration) * double(st.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Register(const std::string& name, std::function<void(benchmark::State&)> fn) {
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& st) { fn(st); });
}

// ---- ours -----------------------------------------------------------------

void OurArea(benchmark::State& st, const Area& a, const OurOp& op, VectorPath path) {
    Frame& f = *a.f;
    f.ResetTarget();
    StartOurs(f.target, op, path);
    for (auto _ : st) {
        DrawOurs(f, op, a.w, a.h);
        benchmark::ClobberMemory();
    }
    CountPixels(st, a.Pixels());
}

void OurSprites(benchmark::State& st, VectorPath path) {
    SpriteScene& s = GetSpriteScene();
    s.frame->ResetTarget();
    StartOurs(s.frame->target, kSpriteOp, path);
    for (auto _ : st) {
        DrawSprites(s);
        benchmark::ClobberMemory();
    }
    CountPixels(st, int64_t{SpriteScene::kDraws} * SpriteScene::kSide * SpriteScene::kSide);
}

// ---- the libraries ----------------------------------------------------------

using LibFn = std::function<void(const Area&)>;

void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, const Area& a) {
    pixman_image_composite32(op, src, mask, a.f->pmTarget, 0, 0, 0, 0, 0, 0, a.w, a.h);
}
void SdlBlit(SDL_Surface* src, SDL_BlendMode mode, uint8_t alphaMod, const Area& a) {
    SDL_SetSurfaceBlendMode(src, mode);
    SDL_SetSurfaceAlphaMod(src, alphaMod);
    SDL_Rect from{0, 0, a.w, a.h}, place{0, 0, a.w, a.h};
    SDL_BlitSurface(src, &from, a.f->sdlTarget, &place);
}

const std::pair<const char*, LibFn> kLibraries[] = {
    {"memcpy", [](const Area& a) {
         a.EachRun([&](size_t at, size_t n) { std::memcpy(&a.f->targetPixels[at], &a.f->opaquePixels[at], n * 4); });
     }},
    {"store_loop", [](const Area& a) {
         a.EachRun([&](size_t at, size_t n) { StoreLoop(&a.f->targetPixels[at], n, kFillColour); });
     }},
    {"read2_write1_loop", [](const Area& a) {
         a.EachRun([&](size_t at, size_t n) { ReadTwoWriteOne(&a.f->targetPixels[at], &a.f->alphaPixels[at], n); });
     }},
    {"pixman_src", [](const Area& a) { Composite(PIXMAN_OP_SRC, a.f->pmAlpha, nullptr, a); }},
    {"pixman_add", [](const Area& a) { Composite(PIXMAN_OP_ADD, a.f->pmAlpha, nullptr, a); }},
    {"pixman_over", [](const Area& a) { Composite(PIXMAN_OP_OVER, a.f->pmAlpha, nullptr, a); }},
    {"pixman_over_mask50", [](const Area& a) { Composite(PIXMAN_OP_OVER, a.f->pmOpaque, a.f->pmHalf, a); }},
    {"pixman_over_solid_fill", [](const Area& a) {
         const pixman_color_t colour{0x3333, 0x6666, 0x9999, 0x8000};
         const pixman_rectangle16_t area{0, 0, uint16_t(a.w), uint16_t(a.h)};
         pixman_image_fill_rectangles(PIXMAN_OP_OVER, a.f->pmTarget, &colour, 1, &area);
     }},
    {"pixman_fill", [](const Area& a) { pixman_fill(a.f->targetPixels.data(), a.f->width, 32, 0, 0, a.w, a.h, kFillColour); }},
    {"sdl_none", [](const Area& a) { SdlBlit(a.f->sdlAlpha, SDL_BLENDMODE_NONE, 255, a); }},
    {"sdl_add", [](const Area& a) { SdlBlit(a.f->sdlAlpha, SDL_BLENDMODE_ADD, 255, a); }},
    {"sdl_blend", [](const Area& a) { SdlBlit(a.f->sdlAlpha, SDL_BLENDMODE_BLEND, 255, a); }},
    {"sdl_blend_mod128", [](const Area& a) { SdlBlit(a.f->sdlOpaque, SDL_BLENDMODE_BLEND, 128, a); }},
    {"sdl_fillrect", [](const Area& a) {
         SDL_Rect area{0, 0, a.w, a.h};
         SDL_FillRect(a.f->sdlTarget, &area, kFillColour);
     }},
};

void LibraryArea(benchmark::State& st, const Area& a, const LibFn& fn) {
    a.f->ResetTarget();
    for (auto _ : st) {
        fn(a);
        benchmark::ClobberMemory();
    }
    CountPixels(st, a.Pixels());
}

void LibrarySprites(benchmark::State& st, bool sdl) {
    SpriteScene& s = GetSpriteScene();
    Frame& f = *s.frame;
    f.ResetTarget();
    for (auto _ : st) {
        for (const auto& [x, y] : s.places) {
            if (sdl) {
                SDL_Rect place{x, y, SpriteScene::kSide, SpriteScene::kSide};
                SDL_BlitSurface(s.sdlSprite, nullptr, f.sdlTarget, &place);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, s.pmSprite, nullptr, f.pmTarget, 0, 0, 0, 0, x, y,
                                         SpriteScene::kSide, SpriteScene::kSide);
            }
        }
        benchmark::ClobberMemory();
    }
    CountPixels(st, int64_t{SpriteScene::kDraws} * SpriteScene::kSide * SpriteScene::kSide);
}

std::vector<VectorPath> OurPaths() {
    std::vector<VectorPath> paths;
    for (VectorPath p : {VectorPath::avx512, VectorPath::avx2, VectorPath::sse2, VectorPath::scalar})
        if (VectorPathAvailable(p)) paths.push_back(p);
    return paths;
}

void RegisterAll() {
    for (const Group& g : kGroups) {
        const Area a{&GetFrame(g.frameW, g.frameH), g.w, g.h};
        for (const OurOp& op : kOurOps)
            for (VectorPath path : OurPaths())
                Register(g.name + "/" + op.name + "/zyn_" + VectorPathName(path),
                         [a, &op, path](benchmark::State& st) { OurArea(st, a, op, path); });
        for (const auto& [name, fn] : kLibraries)
            Register(g.name + "/lib/" + name, [a, fn = fn](benchmark::State& st) { LibraryArea(st, a, fn); });
    }
    for (VectorPath path : OurPaths())
        Register(std::string("sprites32/blend_alpha/zyn_") + VectorPathName(path),
                 [path](benchmark::State& st) { OurSprites(st, path); });
    Register("sprites32/lib/pixman_over", [](benchmark::State& st) { LibrarySprites(st, false); });
    Register("sprites32/lib/sdl_blend", [](benchmark::State& st) { LibrarySprites(st, true); });
}

// Shown beside every row that reads both images: how close to the memory
// limit of that traffic the row runs.
const std::string kTwoStreams = "read2_write1_loop";
const std::vector<TableRow> kRows = {
    {"copy", "copy (1,0)", {}, 0.9, "memcpy", {"pixman_src", "sdl_none"}},
    {"fill", "plain fill", {}, 0.9, "store_loop", {"pixman_fill", "sdl_fillrect"}},
    {"blend_alpha", "weighted blend, per-pixel alpha", {"pixman_over", "sdl_blend"}, 2.0, "memcpy", {kTwoStreams}},
    {"blend_opaque", "weighted blend, opaque at a=0.5", {"pixman_over_mask50", "sdl_blend_mod128"}, 2.0, "memcpy", {kTwoStreams}},
    {"blended_fill", "blended fill a=0.5", {"pixman_over_solid_fill"}, 2.0, "memcpy", {kTwoStreams}},
    {"add", "add (1,1)", {"pixman_add", "sdl_add", "pixman_over"}, 1.0, "memcpy", {kTwoStreams}},
    {"scaled_add", "scaled add, per-pixel alpha a=0.75", {"pixman_add", "sdl_add", "pixman_over"}, 1.0, "memcpy", {kTwoStreams}},
    {"alpha_test", "alpha test (no-MMX cell)", {"pixman_add", "sdl_add", "pixman_over"}, 1.0, "memcpy", {kTwoStreams}},
    {"mask_blend", "mask blend (a=1, alpha 0/255)", {"pixman_add", "sdl_add", "pixman_over"}, 1.0, "memcpy", {kTwoStreams}},
};
const std::vector<TableRow> kSpriteRows = {
    {"blend_alpha", "10000 x 32x32 sprites, per-pixel alpha", {"pixman_over", "sdl_blend"}, 1.5, "", {}},
};

}  // namespace

}  // namespace zyn::bench

int main(int argc, char** argv) {
    using namespace zyn;
    std::vector<char*> args(argv, argv + argc);
    // Repetitions interleaved at random, so that a slow spell of this shared
    // machine falls on every contender alike; the table takes the medians.
    std::string reps = "--benchmark_repetitions=15", only = "--benchmark_report_aggregates_only=true",
                minTime = "--benchmark_min_time=0.05", mix = "--benchmark_enable_random_interleaving=true";
    if (argc == 1) args.insert(args.end(), {reps.data(), only.data(), minTime.data(), mix.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    InitRenderer();  // the table with MMX, and the path this processor gets
    SelectDefaultBlendMode();
    const std::string chosen = VectorPathName(GetDrawState().vectorPath);
    bench::RegisterAll();
    bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<std::string> paths;
    for (VectorPath p : bench::OurPaths()) paths.push_back(VectorPathName(p));
    std::vector<std::string> frames;
    for (const bench::Group& g : bench::kGroups) frames.push_back(g.name);
    bench::PrintTable(reporter.Rates(), frames, bench::kRows, paths, chosen);
    bench::PrintTable(reporter.Rates(), {"sprites32"}, bench::kSpriteRows, paths, chosen);
    benchmark::Shutdown();
    return 0;
}
