// platform/soft/sound_mix_sse2.cpp - the voice kernel four output frames at a
// time with SSE2, and the saturation of the accumulator. SSE2 has no gather
// and no 32-bit multiply: the sample pairs are read one by one, and the
// gains are applied in 16 bits (a high-half multiply, plus the sample again
// for gains of 32768 and up), which gives the scalar kernel's bits exactly.
// Positions step in four lanes and are read back for the loads.
#include <emmintrin.h>

#include <cstring>

#include "platform/soft/sound_mix.h"

namespace zyn::plat {
namespace {

using V = __m128i;

// (s0, s1) of one frame: the sample and the one after it, in one load.
inline int32_t Pair(const int16_t* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

inline V WeightPairs(V product) {
    const V w = _mm_srli_epi32(product, 17);
    return _mm_or_si128(_mm_slli_epi32(w, 16), _mm_and_si128(_mm_sub_epi32(_mm_setzero_si128(), w), _mm_set1_epi32(0xFFFF)));
}

inline V Interpolated(V pairs, V weights) {
    const V s0 = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    return _mm_add_epi32(s0, _mm_srai_epi32(_mm_madd_epi16(pairs, weights), 15));
}

// (sample x gain) >> 16 for 16-bit samples and gains 0..65536, the gain
// given as its low 16 bits and a mask of the lanes where it is >= 32768.
inline V Scaled(V samples, V gainLow, V gainHigh) {
    return _mm_add_epi16(_mm_mulhi_epi16(samples, gainLow), _mm_and_si128(samples, gainHigh));
}

// Adds four lefts and four rights, given as eight 16-bit values, to half
// a block of acc.
inline void Accumulate(int32_t* left, V lr) {
    const V l = _mm_srai_epi32(_mm_unpacklo_epi16(lr, lr), 16);
    const V r = _mm_srai_epi32(_mm_unpackhi_epi16(lr, lr), 16);
    V* a = reinterpret_cast<V*>(left);
    V* b = reinterpret_cast<V*>(left + kAccBlockFrames);
    _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), l));
    _mm_storeu_si128(b, _mm_add_epi32(_mm_loadu_si128(b), r));
}

}  // namespace

void MixVoiceSse2(const VoiceRun& whole, int32_t* acc, uint32_t first, uint32_t frames) {
    // Up to a half-block boundary with the scalar kernel.
    uint32_t head = (4 - first % 4) % 4;
    if (head > frames) head = frames;
    if (head) MixVoiceScalar(whole, acc, first, head);
    const VoiceRun run = head ? AdvanceRun(whole, head) : whole;
    first += head;
    frames -= head;
    const uint32_t groups = frames / 4;
    if (groups == 0) {
        if (frames) MixVoiceScalar(run, acc, first, frames);
        return;
    }
    const VoiceSteps& steps = *run.steps;
    const uint32_t rate = steps.outputRate;
    const uint32_t scale = steps.weightScale;
    const uint32_t ch = run.channels;
    // Four positions step together, four output frames at a time; the
    // phase's product with the scale is kept beside the phase.
    alignas(16) uint32_t frame[4], phase[4], product[4];
    for (int k = 0; k < 4; ++k) {
        phase[k] = run.phase + steps.lanePhase[k];
        frame[k] = run.frame + steps.laneFrames[k];
        if (phase[k] >= rate) {
            phase[k] -= rate;
            ++frame[k];
        }
        product[k] = phase[k] * scale;
    }
    const V stepFrames = _mm_set1_epi32(static_cast<int32_t>(steps.laneFrames[4]));
    const V stepPhase = _mm_set1_epi32(static_cast<int32_t>(steps.lanePhase[4]));
    const V stepProduct = _mm_set1_epi32(static_cast<int32_t>(steps.lanePhase[4] * scale));
    const V rateV = _mm_set1_epi32(static_cast<int32_t>(rate));
    const V rateProduct = _mm_set1_epi32(static_cast<int32_t>(rate * scale));
    const V rateMinus1 = _mm_set1_epi32(static_cast<int32_t>(rate - 1));
    V f = _mm_load_si128(reinterpret_cast<const V*>(frame));
    V p = _mm_load_si128(reinterpret_cast<const V*>(phase));
    V q = _mm_load_si128(reinterpret_cast<const V*>(product));
    const int16_t gl = static_cast<int16_t>(run.gainLeft & 0xFFFF);
    const int16_t gr = static_cast<int16_t>(run.gainRight & 0xFFFF);
    const int16_t hl = run.gainLeft >= 32768 ? -1 : 0;
    const int16_t hr = run.gainRight >= 32768 ? -1 : 0;
    const V gainLow = _mm_setr_epi16(gl, gl, gl, gl, gr, gr, gr, gr);
    const V gainHigh = _mm_setr_epi16(hl, hl, hl, hl, hr, hr, hr, hr);
    const int16_t* samples = run.samples;
    for (uint32_t g = 0; g < groups; ++g) {
        _mm_store_si128(reinterpret_cast<V*>(frame), f);
        V l, r;
        const V w = WeightPairs(q);
        if (ch == 1) {
            l = Interpolated(_mm_setr_epi32(Pair(samples + frame[0]), Pair(samples + frame[1]), Pair(samples + frame[2]),
                                            Pair(samples + frame[3])),
                             w);
            r = l;
        } else {
            // (L0, R0) and (L1, R1) of each frame, regrouped as (L0, L1) and (R0, R1).
            const V a = _mm_setr_epi32(Pair(samples + 2 * frame[0]), Pair(samples + 2 * frame[1]),
                                       Pair(samples + 2 * frame[2]), Pair(samples + 2 * frame[3]));
            const V b = _mm_setr_epi32(Pair(samples + 2 * frame[0] + 2), Pair(samples + 2 * frame[1] + 2),
                                       Pair(samples + 2 * frame[2] + 2), Pair(samples + 2 * frame[3] + 2));
            const V low = _mm_set1_epi32(0xFFFF);
            l = Interpolated(_mm_or_si128(_mm_and_si128(a, low), _mm_slli_epi32(b, 16)), w);
            r = Interpolated(_mm_or_si128(_mm_srli_epi32(a, 16), _mm_andnot_si128(low, b)), w);
        }
        // Interpolated values lie between two samples: they fit 16 bits.
        const uint32_t at = first + 4 * g;
        Accumulate(acc + (at & ~7u) * 2 + (at & 7u), Scaled(_mm_packs_epi32(l, r), gainLow, gainHigh));
        f = _mm_add_epi32(f, stepFrames);
        p = _mm_add_epi32(p, stepPhase);
        q = _mm_add_epi32(q, stepProduct);
        // Phases stay below 2^31, so the signed compare is the unsigned one.
        const V wrap = _mm_cmpgt_epi32(p, rateMinus1);
        p = _mm_sub_epi32(p, _mm_and_si128(wrap, rateV));
        q = _mm_sub_epi32(q, _mm_and_si128(wrap, rateProduct));
        f = _mm_sub_epi32(f, wrap);
    }
    const uint32_t done = groups * 4;
    if (done < frames) MixVoiceScalar(AdvanceRun(run, done), acc, first + done, frames - done);
}

void SaturateSse2(const int32_t* acc, int16_t* out, uint32_t frames) {
    const uint32_t blocks = frames / kAccBlockFrames;
    for (uint32_t b = 0; b < blocks; ++b) {
        const V* a = reinterpret_cast<const V*>(acc + 2 * kAccBlockFrames * b);
        const V l = _mm_packs_epi32(_mm_loadu_si128(a), _mm_loadu_si128(a + 1));
        const V r = _mm_packs_epi32(_mm_loadu_si128(a + 2), _mm_loadu_si128(a + 3));
        V* o = reinterpret_cast<V*>(out + 2 * kAccBlockFrames * b);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(l, r));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(l, r));
    }
    const uint32_t done = blocks * kAccBlockFrames;
    if (done < frames) SaturateScalar(acc + 2 * done, out + 2 * done, frames - done);
}

}  // namespace zyn::plat
