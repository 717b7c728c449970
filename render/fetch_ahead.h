// render/fetch_ahead.h - how far ahead the vector kernels fetch a run of
// pixels. Static, so that each kernel file, whatever its instruction set,
// keeps its own copy (as in pixel_ops.h).
#pragma once

#include <algorithm>
#include <cstdint>

namespace zyn {

// The processor's own prefetcher stops at page ends and loses a stream at
// every row end, and kernels with much arithmetic per load keep too few
// misses in flight by themselves. Runs of 256 pixels or more fetch both
// images a quarter of the run ahead, at most 1024 pixels (4 KiB); for a
// shorter run the distance is the run itself, so no step fetches.
[[gnu::always_inline]] static inline int64_t FetchAhead(int64_t n) {
    return n < 256 ? n : std::min<int64_t>(1024, n / 4);
}

// __builtin_prefetch: GCC 12 dropped _mm_prefetch from the inlined loops.
[[gnu::always_inline]] static inline void Prefetch(const uint32_t* p) { __builtin_prefetch(p, 0, 3); }

}  // namespace zyn
