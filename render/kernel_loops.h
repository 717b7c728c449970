// render/kernel_loops.h - the loops the vector kernels share: a rectangle cut
// into runs of pixels, and the main steps over a run that fetch both images
// ahead. Static, so that each kernel file, whatever its instruction set,
// keeps its own copy (as in pixel_ops.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// For the lambdas handed to these loops: GCC left them out of line, and a
// call per row cost 32-pixel sprite rows about 15 % of their speed.
#define ZYN_ALWAYS_INLINE __attribute__((always_inline))

namespace zyn {

// Pixel counts and positions in a run: pointer-sized, so that on i686 they
// stay single registers (64-bit ones became add/adc pairs on the stack and
// made the SSE2 loops slower than scalar code). A run holds at most
// 16384 x 16384 pixels.
using Count = ptrdiff_t;

// The processor's own prefetcher stops at page ends and loses its stream at
// every row end, and kernels with much arithmetic per load keep too few
// misses in flight by themselves. Runs of 256 pixels or more fetch a quarter
// of the run ahead, at most 1024 pixels (4 KiB); shorter ones (sprites) do
// not fetch (0).
[[gnu::always_inline]] static inline Count FetchAhead(Count n) {
    return n < 256 ? 0 : std::min<Count>(1024, n / 4);
}

// __builtin_prefetch: GCC 12 dropped _mm_prefetch from the inlined loops.
[[gnu::always_inline]] static inline void Prefetch(const uint32_t* p) { __builtin_prefetch(p, 0, 3); }

// The row after the run, whose start the run's last steps fetch; none after
// the last row or a run of whole rows.
struct NextRow {
    const uint32_t* d = nullptr;
    const uint32_t* s = nullptr;
};

// step(i) for i = from, from + kStep, ... while i + kStep <= n (kStep / 16
// cache lines of each image per step), fetching ahead; returns the first
// pixel not stepped.
template <Count kStep = 16, class Step>
[[gnu::always_inline]] static inline Count FetchingSteps(const uint32_t* d, const uint32_t* s, Count from, Count n,
                                                         NextRow next, const Step& step) {
    static_assert(kStep % 16 == 0);
    const Count ahead = FetchAhead(n);
    Count i = from;
    if (ahead == 0) return i;
    for (; i + ahead + kStep <= n; i += kStep) {
        for (Count line = 0; line < kStep; line += 16) {
            Prefetch(s + i + ahead + line);
            Prefetch(d + i + ahead + line);
        }
        step(i);
    }
    if (next.d == nullptr) return i;
    for (; i + kStep <= n; i += kStep) {
        for (Count line = 0; line < kStep; line += 16) {
            const Count at = std::max<Count>(0, i + line + ahead - n);
            Prefetch(next.s + at);
            Prefetch(next.d + at);
        }
        step(i);
    }
    return i;
}

// run(d, s, n, next) for each run of a w x h rectangle: one for rows that
// follow each other without a gap in both images, else one per row.
template <class RunFn>
[[gnu::always_inline]] static inline void EachRun(uint32_t* d, const uint32_t* s, int32_t dPitch, int32_t sPitch,
                                                  int32_t w, int32_t h, const RunFn& run) {
    if (h <= 0) return;
    if (w == dPitch && w == sPitch) return run(d, s, Count{w} * h, NextRow{});
    // Rows counted by the destination's last one: one register fewer, which
    // the 8 of i686 feel in a sprite's short rows.
    uint32_t* const last = d + Count{dPitch} * (h - 1);
    if (FetchAhead(w) == 0) {
        // Rows too short to fetch ahead (sprites, glyphs) carry no next row.
        for (; d != last; d += dPitch, s += sPitch) run(d, s, Count{w}, NextRow{});
    } else {
        for (; d != last; d += dPitch, s += sPitch) run(d, s, Count{w}, NextRow{d + dPitch, s + sPitch});
    }
    run(d, s, Count{w}, NextRow{});
}

}  // namespace zyn
