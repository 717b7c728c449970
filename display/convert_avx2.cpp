// display/convert_avx2.cpp - the 16- and 24-bit conversions with AVX2, 16 and
// 32 pixels a step; the remainder goes to the scalar code. Built with -mavx2
// and used only when the processor offers it.
#include <immintrin.h>

#include "display/convert_kernels.h"

namespace zyn {

namespace {

// 0xAARRGGBB lanes -> 8 x RGB565 in each lane, with two multiply-adds: the
// masked bytes B, G, R are weighted 1, 64, 2048, which puts the top 5, 6 and
// 5 bits side by side three bits up (the products never overlap or saturate).
inline __m256i Pack565x8(__m256i p) {
    const __m256i masked = _mm256_and_si256(p, _mm256_set1_epi32(0x00F8FCF8));
    const __m256i words = _mm256_maddubs_epi16(masked, _mm256_set1_epi32(0x00404001));  // B*1+G*64, R*64
    return _mm256_madd_epi16(words, _mm256_set1_epi32(0x00200001));                    // + R*64*32
}

// Two 16-byte shuffle tables side by side, one per 128-bit lane.
inline __m256i Lanes(const int8_t (&lo)[16], const int8_t (&hi)[16]) {
    return _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)));
}

// Where the colour bytes of four pixels go within one 16-byte output block
// (see convert_ssse3.cpp): a* the first quad of a block, b*..d* the later ones.
constexpr int8_t kA0[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1};
constexpr int8_t kB0[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 4};
constexpr int8_t kB1[16] = {5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kC1[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9};
constexpr int8_t kC2[16] = {10, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr int8_t kD2[16] = {-1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};

}  // namespace

void ConvertRow16Avx2(uint8_t* dst, const uint32_t* src, int32_t count) {
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m256i* in = reinterpret_cast<const __m256i*>(src + x);
        const __m256i lo = _mm256_srli_epi32(Pack565x8(_mm256_loadu_si256(in + 0)), 3);
        const __m256i hi = _mm256_srli_epi32(Pack565x8(_mm256_loadu_si256(in + 1)), 3);
        // packus works per lane: put the four quads back in pixel order.
        const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * x), words);
    }
    ConvertRow16Scalar(dst + 2 * x, src + x, count - x);
}

// 32 pixels (quads q0..q7) make six 16-byte blocks; block k of each group of
// three takes bytes from two neighbouring quads. The lane permutes line the
// quads up so that each 32-byte output is two shuffles and an or.
void ConvertRow24Avx2(uint8_t* dst, const uint32_t* src, int32_t count) {
    const __m256i m0x = Lanes(kA0, kB1), m0y = Lanes(kB0, kC1);
    const __m256i m1x = Lanes(kC2, kA0), m1y = Lanes(kD2, kB0);
    const __m256i m2x = Lanes(kB1, kC2), m2y = Lanes(kC1, kD2);
    int32_t x = 0;
    for (; x + 32 <= count; x += 32) {
        const __m256i* in = reinterpret_cast<const __m256i*>(src + x);
        const __m256i a = _mm256_loadu_si256(in + 0);  // q0 q1
        const __m256i b = _mm256_loadu_si256(in + 1);  // q2 q3
        const __m256i c = _mm256_loadu_si256(in + 2);  // q4 q5
        const __m256i d = _mm256_loadu_si256(in + 3);  // q6 q7
        const __m256i q12 = _mm256_permute2x128_si256(a, b, 0x21);
        const __m256i q24 = _mm256_permute2x128_si256(b, c, 0x20);
        const __m256i q35 = _mm256_permute2x128_si256(b, c, 0x31);
        const __m256i q56 = _mm256_permute2x128_si256(c, d, 0x21);
        __m256i* out = reinterpret_cast<__m256i*>(dst + 3 * x);
        _mm256_storeu_si256(out + 0, _mm256_or_si256(_mm256_shuffle_epi8(a, m0x), _mm256_shuffle_epi8(q12, m0y)));
        _mm256_storeu_si256(out + 1, _mm256_or_si256(_mm256_shuffle_epi8(q24, m1x), _mm256_shuffle_epi8(q35, m1y)));
        _mm256_storeu_si256(out + 2, _mm256_or_si256(_mm256_shuffle_epi8(q56, m2x), _mm256_shuffle_epi8(d, m2y)));
    }
    ConvertRow24Scalar(dst + 3 * x, src + x, count - x);
}

}  // namespace zyn
