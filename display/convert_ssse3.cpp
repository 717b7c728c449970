// display/convert_ssse3.cpp - 16-bit conversion with SSE2 and 24-bit with
// SSSE3 byte shuffles, 16 pixels a step; the remainder goes to the scalar
// code. Built with -mssse3 and used only when the processor offers it.
#include <immintrin.h>

#include "display/convert_kernels.h"

namespace zyn {

namespace {

// 0xAARRGGBB lanes -> RGB565 in the low 16 bits of each lane.
inline __m128i Pack565(__m128i p) {
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800));
    const __m128i g = _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0));
    const __m128i b = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x001F));
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

// packs_epi32 saturates signed values: sign-extend the 16-bit words first so
// that words of 0x8000 and above come through unchanged.
inline __m128i PackWords(__m128i lo, __m128i hi) {
    lo = _mm_srai_epi32(_mm_slli_epi32(lo, 16), 16);
    hi = _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16);
    return _mm_packs_epi32(lo, hi);
}

}  // namespace

void ConvertRow16Sse2(uint8_t* dst, const uint32_t* src, int32_t count) {
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(src + x);
        const __m128i w0 = PackWords(Pack565(_mm_loadu_si128(in + 0)), Pack565(_mm_loadu_si128(in + 1)));
        const __m128i w1 = PackWords(Pack565(_mm_loadu_si128(in + 2)), Pack565(_mm_loadu_si128(in + 3)));
        __m128i* out = reinterpret_cast<__m128i*>(dst + 2 * x);
        _mm_storeu_si128(out + 0, w0);
        _mm_storeu_si128(out + 1, w1);
    }
    ConvertRow16Scalar(dst + 2 * x, src + x, count - x);
}

void ConvertRow24Ssse3(uint8_t* dst, const uint32_t* src, int32_t count) {
    // Each shuffle drops the alpha bytes of four pixels and moves the twelve
    // colour bytes to where they sit in one of the three output blocks.
    const __m128i a0 = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m128i b0 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 4);
    const __m128i b1 = _mm_setr_epi8(5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i c1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9);
    const __m128i c2 = _mm_setr_epi8(10, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i d2 = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(src + x);
        const __m128i a = _mm_loadu_si128(in + 0);
        const __m128i b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2);
        const __m128i d = _mm_loadu_si128(in + 3);
        __m128i* out = reinterpret_cast<__m128i*>(dst + 3 * x);
        _mm_storeu_si128(out + 0, _mm_or_si128(_mm_shuffle_epi8(a, a0), _mm_shuffle_epi8(b, b0)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(b, b1), _mm_shuffle_epi8(c, c1)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(c, c2), _mm_shuffle_epi8(d, d2)));
    }
    ConvertRow24Scalar(dst + 3 * x, src + x, count - x);
}

}  // namespace zyn
