// bench/kernel_bench.cpp - the renderer benchmark's own rows (our operations
// on every vector path, memcpy and the in-place read-two-write-one loop)
// with no library beside them, so that the same rows build for x86-64, for
// i686 (-m32) and for Windows (run under Wine) and compare across them
// (scripts/bench.sh). Repetitions are interleaved in a shuffled order so a
// slow spell of a shared machine falls on every row alike; each line is
// "ROW MPIX/S", the median. Options: --reps N (default 9), --ms M (the time
// of one sample, default 20), --rows TEXT (only the rows whose name holds it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_rows.h"
#include "render/render.h"
#include "render_ops.h"

namespace zyn::bench {
namespace {

std::vector<VectorPath> Paths() {
    std::vector<VectorPath> paths;
    for (VectorPath p : {VectorPath::avx512, VectorPath::avx2, VectorPath::sse2, VectorPath::scalar})
        if (VectorPathAvailable(p)) paths.push_back(p);
    return paths;
}

std::vector<Row> MakeRows() {
    static FramePixels frames[2];
    static SpritePlaces sprites;
    static FramePixels spriteTarget;
    MakeFramePixels(frames[0], 640, 480);
    MakeFramePixels(frames[1], 1920, 1080);
    MakeSpritePlaces(sprites);
    MakeFramePixels(spriteTarget, 640, 480);
    std::vector<Row> rows;
    for (FramePixels& f : frames) {
        const std::string group = std::to_string(f.width) + "x" + std::to_string(f.height);
        FramePixels* fp = &f;
        for (const OurOp& op : kOurOps)
            for (VectorPath path : Paths())
                rows.push_back({group + "/" + op.name + "/" + VectorPathName(path), f.Pixels(),
                                [fp, &op, path] {
                                    fp->ResetTarget();
                                    StartOurs(fp->target, op, path);
                                },
                                [fp, &op] { DrawOurs(*fp, op, fp->width, fp->height); }});
        const size_t n = size_t(f.Pixels());
        rows.push_back({group + "/lib/memcpy", f.Pixels(), [fp] { fp->ResetTarget(); },
                        [fp, n] { std::memcpy(fp->targetPixels.data(), fp->opaquePixels.data(), n * 4); }});
        rows.push_back({group + "/lib/read2_write1_loop", f.Pixels(), [fp] { fp->ResetTarget(); },
                        [fp, n] { ReadTwoWriteOne(fp->targetPixels.data(), fp->alphaPixels.data(), n); }});
    }
    for (VectorPath path : Paths())
        rows.push_back({std::string("sprites32/blend_alpha/") + VectorPathName(path),
                        int64_t{SpritePlaces::kDraws} * SpritePlaces::kSide * SpritePlaces::kSide,
                        [path] {
                            spriteTarget.ResetTarget();
                            StartOurs(spriteTarget.target, kSpriteOp, path);
                        },
                        [] { DrawSprites(sprites); }});
    return rows;
}

}  // namespace
}  // namespace zyn::bench

int main(int argc, char** argv) {
    using namespace zyn;
    int reps = 9;
    std::string only;  // rows whose name holds this
    double ms = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reps") == 0) reps = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--ms") == 0) ms = std::max(1.0, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rows") == 0) only = argv[i + 1];
    }
    InitRenderer();
    SelectDefaultBlendMode();
    std::printf("# kernel rows, Mpixel/s (median of %d), %d-bit build, chosen path %s\n", reps,
                int(sizeof(void*) * 8), VectorPathName(GetDrawState().vectorPath));
    std::vector<bench::Row> rows = bench::MakeRows();
    bench::KeepRows(rows, only);
    bench::SampleRows(rows, reps, ms);
    for (const bench::Row& row : rows) std::printf("%-40s %10.1f\n", row.name.c_str(), row.Median());
    return 0;
}
