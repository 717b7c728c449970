// render/pixel_ops.h - the per-pixel arithmetic every blitter and fill is
// defined by, written channel by channel; the vector kernels must match it
// bit for bit. Functions are static so that each kernel file, whatever its
// instruction set, keeps its own copy.
#pragma once

#include <cstdint>

namespace zyn::px {

[[gnu::always_inline]] static inline uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// Weight of a source pixel at constant weight a255: its alpha scales a255.
[[gnu::always_inline]] static inline uint32_t PixelWeight(uint32_t s, uint32_t a255) {
    return (Channel(s, 24) * a255) >> 8;
}

// Every byte, alpha included: min(255, s + d).
[[gnu::always_inline]] static inline uint32_t Add(uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = Channel(s, shift) + Channel(d, shift);
        out |= (sum > 255 ? 255u : sum) << shift;
    }
    return out;
}

// B, G, R: (s * w + d * (256 - w)) >> 8; the destination keeps its alpha.
[[gnu::always_inline]] static inline uint32_t Blend(uint32_t s, uint32_t d, uint32_t w) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((Channel(s, shift) * w + Channel(d, shift) * (256 - w)) >> 8) << shift;
    return out;
}

// B, G, R: min(255, d + ((s * w) >> 8)); the destination keeps its alpha.
[[gnu::always_inline]] static inline uint32_t ScaledAdd(uint32_t s, uint32_t d, uint32_t w) {
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sum = Channel(d, shift) + ((Channel(s, shift) * w) >> 8);
        out |= (sum > 255 ? 255u : sum) << shift;
    }
    return out;
}

// Copies of one pixel under a test of its alpha byte.
[[gnu::always_inline]] static inline uint32_t MaskCopy(uint32_t s, uint32_t d) { return Channel(s, 24) != 0 ? s : d; }
[[gnu::always_inline]] static inline uint32_t AlphaTest(uint32_t s, uint32_t d) { return Channel(s, 24) > 128 ? s : d; }

}  // namespace zyn::px
