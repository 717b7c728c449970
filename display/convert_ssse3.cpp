// display/convert_ssse3.cpp - 16- and 24-bit conversions with SSSE3
// multiply-adds and byte shuffles, 16 pixels a step; the remainder goes to the scalar
// code. Built with -mssse3 and used only when the processor offers it.
#include <immintrin.h>

#include "display/convert_kernels.h"

namespace zyn {

namespace {

// 0xAARRGGBB lanes -> 8 x RGB565 in each lane: the masked bytes B, G, R are
// weighted 1, 64 and 2048 by two multiply-adds, which puts their top 5, 6 and
// 5 bits side by side three bits up (the products never overlap or saturate).
inline __m128i Pack565x8(__m128i p) {
    const __m128i masked = _mm_and_si128(p, _mm_set1_epi32(0x00F8FCF8));
    const __m128i words = _mm_maddubs_epi16(masked, _mm_set1_epi32(0x00404001));  // B*1+G*64, R*64
    return _mm_madd_epi16(words, _mm_set1_epi32(0x00200001));                    // + R*64*32
}

// packs_epi32 saturates signed values: the words are taken out sign-extended
// so that those of 0x8000 and above come through unchanged.
inline __m128i PackWords(__m128i lo8, __m128i hi8) {
    lo8 = _mm_srai_epi32(_mm_slli_epi32(lo8, 13), 16);
    hi8 = _mm_srai_epi32(_mm_slli_epi32(hi8, 13), 16);
    return _mm_packs_epi32(lo8, hi8);
}

}  // namespace

void ConvertRow16Ssse3(uint8_t* dst, const uint32_t* src, int32_t count) {
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i* in = reinterpret_cast<const __m128i*>(src + x);
        const __m128i w0 = PackWords(Pack565x8(_mm_loadu_si128(in + 0)), Pack565x8(_mm_loadu_si128(in + 1)));
        const __m128i w1 = PackWords(Pack565x8(_mm_loadu_si128(in + 2)), Pack565x8(_mm_loadu_si128(in + 3)));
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
