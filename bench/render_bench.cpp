// bench/render_bench.cpp - our blitters and fills on every vector path beside
// memcpy, a vector store loop, a read-two-write-one loop, pixman and SDL2
// software surfaces, on the same pixels: full frames of 640 x 480 and
// 1920 x 1080, and 10 000 draws of a 32 x 32 per-pixel-alpha sprite.
// Without arguments it runs 15 interleaved repetitions and prints medians;
// any Google Benchmark flags replace those.
#include <immintrin.h>

#include <cstring>
#include <functional>
#include <string>

#include "render/blitters.h"
#include "render/kernels.h"
#include "render/render.h"
#include "render_bench_data.h"
#include "render_bench_report.h"

namespace zyn::bench {

namespace {

const std::pair<int32_t, int32_t> kFrames[] = {{640, 480}, {1920, 1080}};
constexpr uint32_t kFillColour = 0xFF336699u;

std::string FrameName(int32_t w, int32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

void CountPixels(benchmark::State& st, int64_t pixelsPerIteration) {
    st.counters[kRateCounter] =
        benchmark::Counter(double(pixelsPerIteration) * double(st.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void Register(const std::string& name, std::function<void(benchmark::State&)> fn) {
    benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& st) { fn(st); });
}

// ---- ours -----------------------------------------------------------------

struct OurOp {
    const char* name;
    int32_t mode, variant;
    float alpha;
    enum Source { alphaSource, opaque, mask, fill, alphaTest } source;
};

const OurOp kOurOps[] = {
    {"copy", 1, 0, 1.0f, OurOp::opaque},
    {"fill", 1, 0, 1.0f, OurOp::fill},
    {"blend_alpha", 2, 4, 1.0f, OurOp::alphaSource},     // per-pixel weights
    {"blend_opaque", 2, 4, 0.5f, OurOp::opaque},   // constant weight 127
    {"blended_fill", 2, 4, 0.5f, OurOp::fill},
    {"add", 1, 1, 1.0f, OurOp::alphaSource},
    {"scaled_add", 2, 1, 0.75f, OurOp::alphaSource},      // per-pixel weights
    {"alpha_test", 2, 4, 0.5f, OurOp::alphaTest},  // the cell without MMX
    {"mask_blend", 2, 4, 1.0f, OurOp::mask},
};

void StartOurs(Frame& f, const OurOp& op, VectorPath path) {
    f.ResetTarget();
    UseVectorPath(path);
    SetFrameBuffer(&f.target);
    SetBlendMode(op.mode, op.variant);
    SetAlpha(op.alpha);
    SetColor(0x33 / 255.0f + 0.001f, 0x66 / 255.0f + 0.001f, 0x99 / 255.0f + 0.001f, 1.0f);
}

void OurFrame(benchmark::State& st, Frame& f, const OurOp& op, VectorPath path) {
    StartOurs(f, op, path);
    Surface* src = op.source == OurOp::alphaSource || op.source == OurOp::alphaTest ? &f.alpha
                   : op.source == OurOp::mask                                ? &f.mask
                                                                             : &f.opaque;
    const Rect all{0, 0, f.width, f.height};
    for (auto _ : st) {
        if (op.source == OurOp::fill)
            FillRect(0, 0, f.width, f.height);
        else if (op.source == OurOp::alphaTest)
            BlitAlphaTest(*src, all, f.target, all);
        else
            DrawBitmap(src, 0, 0);
        benchmark::ClobberMemory();
    }
    CountPixels(st, f.Pixels());
}

void OurSprites(benchmark::State& st, VectorPath path) {
    SpriteScene& s = GetSpriteScene();
    StartOurs(*s.frame, kOurOps[2], path);
    for (auto _ : st) {
        for (const SDL_Rect& p : s.places) DrawBitmap(&s.sprite, p.x, p.y);
        benchmark::ClobberMemory();
    }
    CountPixels(st, int64_t{SpriteScene::kDraws} * SpriteScene::kSide * SpriteScene::kSide);
}

// ---- the memory limit -------------------------------------------------------

__attribute__((target("avx2"))) void StoreLoopAvx2(uint32_t* p, size_t n, uint32_t v) {
    const __m256i x = _mm256_set1_epi32(int(v));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), x);
    for (; i < n; ++i) p[i] = v;
}
void StoreLoopSse2(uint32_t* p, size_t n, uint32_t v) {
    const __m128i x = _mm_set1_epi32(int(v));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), x);
    for (; i < n; ++i) p[i] = v;
}

// Reads source and target and writes the target, with no arithmetic: the
// memory limit of everything that combines two images (memcpy reads one).
__attribute__((target("avx2"))) void ReadTwoWriteOneAvx2(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(a, b));
    }
    for (; i < n; ++i) d[i] |= s[i];
}
void ReadTwoWriteOneSse2(uint32_t* d, const uint32_t* s, size_t n) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(a, b));
    }
    for (; i < n; ++i) d[i] |= s[i];
}

// ---- the libraries ----------------------------------------------------------

using LibFn = std::function<void(Frame&)>;

void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, Frame& f) {
    pixman_image_composite32(op, src, mask, f.pmTarget, 0, 0, 0, 0, 0, 0, f.width, f.height);
}
void SdlBlit(SDL_Surface* src, SDL_BlendMode mode, uint8_t alphaMod, Frame& f) {
    SDL_SetSurfaceBlendMode(src, mode);
    SDL_SetSurfaceAlphaMod(src, alphaMod);
    SDL_Rect place{0, 0, f.width, f.height};
    SDL_BlitSurface(src, nullptr, f.sdlTarget, &place);
}

const std::pair<const char*, LibFn> kLibraries[] = {
    {"memcpy", [](Frame& f) { std::memcpy(f.targetPixels.data(), f.opaquePixels.data(), size_t(f.Pixels()) * 4); }},
    {"store_loop", [](Frame& f) {
         (__builtin_cpu_supports("avx2") ? StoreLoopAvx2 : StoreLoopSse2)(f.targetPixels.data(), size_t(f.Pixels()), kFillColour);
     }},
    {"read2_write1_loop", [](Frame& f) {
         (__builtin_cpu_supports("avx2") ? ReadTwoWriteOneAvx2 : ReadTwoWriteOneSse2)(f.targetPixels.data(), f.alphaPixels.data(), size_t(f.Pixels()));
     }},
    {"pixman_src", [](Frame& f) { Composite(PIXMAN_OP_SRC, f.pmAlpha, nullptr, f); }},
    {"pixman_add", [](Frame& f) { Composite(PIXMAN_OP_ADD, f.pmAlpha, nullptr, f); }},
    {"pixman_over", [](Frame& f) { Composite(PIXMAN_OP_OVER, f.pmAlpha, nullptr, f); }},
    {"pixman_over_mask50", [](Frame& f) { Composite(PIXMAN_OP_OVER, f.pmOpaque, f.pmHalf, f); }},
    {"pixman_over_solid_fill", [](Frame& f) {
         const pixman_color_t colour{0x3333, 0x6666, 0x9999, 0x8000};
         const pixman_rectangle16_t all{0, 0, uint16_t(f.width), uint16_t(f.height)};
         pixman_image_fill_rectangles(PIXMAN_OP_OVER, f.pmTarget, &colour, 1, &all);
     }},
    {"pixman_fill", [](Frame& f) { pixman_fill(f.targetPixels.data(), f.width, 32, 0, 0, f.width, f.height, kFillColour); }},
    {"sdl_none", [](Frame& f) { SdlBlit(f.sdlAlpha, SDL_BLENDMODE_NONE, 255, f); }},
    {"sdl_add", [](Frame& f) { SdlBlit(f.sdlAlpha, SDL_BLENDMODE_ADD, 255, f); }},
    {"sdl_blend", [](Frame& f) { SdlBlit(f.sdlAlpha, SDL_BLENDMODE_BLEND, 255, f); }},
    {"sdl_blend_mod128", [](Frame& f) { SdlBlit(f.sdlOpaque, SDL_BLENDMODE_BLEND, 128, f); }},
    {"sdl_fillrect", [](Frame& f) { SDL_FillRect(f.sdlTarget, nullptr, kFillColour); }},
};

void LibraryFrame(benchmark::State& st, Frame& f, const LibFn& fn) {
    f.ResetTarget();
    for (auto _ : st) {
        fn(f);
        benchmark::ClobberMemory();
    }
    CountPixels(st, f.Pixels());
}

void LibrarySprites(benchmark::State& st, bool sdl) {
    SpriteScene& s = GetSpriteScene();
    Frame& f = *s.frame;
    f.ResetTarget();
    for (auto _ : st) {
        for (const SDL_Rect& p : s.places) {
            if (sdl) {
                SDL_Rect place = p;
                SDL_BlitSurface(s.sdlSprite, nullptr, f.sdlTarget, &place);
            } else {
                pixman_image_composite32(PIXMAN_OP_OVER, s.pmSprite, nullptr, f.pmTarget, 0, 0, 0, 0, p.x, p.y,
                                         SpriteScene::kSide, SpriteScene::kSide);
            }
        }
        benchmark::ClobberMemory();
    }
    CountPixels(st, int64_t{SpriteScene::kDraws} * SpriteScene::kSide * SpriteScene::kSide);
}

std::vector<VectorPath> OurPaths() {
    std::vector<VectorPath> paths;
    for (VectorPath p : {VectorPath::avx2, VectorPath::sse2, VectorPath::scalar})
        if (VectorPathAvailable(p)) paths.push_back(p);
    return paths;
}

void RegisterAll() {
    for (auto [w, h] : kFrames) {
        const std::string group = FrameName(w, h);
        Frame* f = &GetFrame(w, h);
        for (const OurOp& op : kOurOps)
            for (VectorPath path : OurPaths())
                Register(group + "/" + op.name + "/zyn_" + VectorPathName(path),
                         [f, &op, path](benchmark::State& st) { OurFrame(st, *f, op, path); });
        for (const auto& [name, fn] : kLibraries)
            Register(group + "/lib/" + name, [f, fn = fn](benchmark::State& st) { LibraryFrame(st, *f, fn); });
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
    {"blended_fill", "blended fill a=0.5", {"pixman_over_solid_fill"}, 2.0, "memcpy", {}},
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
    for (auto [w, h] : bench::kFrames) frames.push_back(bench::FrameName(w, h));
    bench::PrintTable(reporter.Rates(), frames, bench::kRows, paths, chosen);
    bench::PrintTable(reporter.Rates(), {"sprites32"}, bench::kSpriteRows, paths, chosen);
    benchmark::Shutdown();
    return 0;
}
