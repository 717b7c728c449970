// platform/soft/sound_mix_avx2.cpp - the voice kernel eight output frames at a
// time with AVX2. Compiled with -mavx2 and reached only when the processor
// has it, so nothing here is shared inline code: the tail goes to the
// scalar kernel in its own file. Positions step eight frames at a time
// exactly as the scalar loop does. A mono voice up to twice the output rate
// (nearly every one) reads its eight sample pairs with two 32-byte loads and
// a shuffle; faster ones and stereo ones gather them (slow on this
// machine's processor: 180-300x real time for the benchmark's 64 voices,
// against 450-540x with the loads).
#include <immintrin.h>

#include <type_traits>

#include "platform/soft/sound_mix.h"

namespace zyn::plat {
namespace {

using V = __m256i;

// The most source frames eight output frames may step for the shuffle
// path: the last one's pair then starts at most 15 samples after the first.
constexpr uint64_t kNearFrames = 14;

// The eight output frames' positions, as the scalar loop would have them.
struct Lanes {
    V frame, phase;
};

struct Steps {
    V frames, phase, rate, rateMinus1, scale;
};

inline void Advance(Lanes& l, const Steps& s) {
    l.frame = _mm256_add_epi32(l.frame, s.frames);
    l.phase = _mm256_add_epi32(l.phase, s.phase);
    // Phases stay below 2^31, so the signed compare is the unsigned one.
    const V wrap = _mm256_cmpgt_epi32(l.phase, s.rateMinus1);
    l.phase = _mm256_sub_epi32(l.phase, _mm256_and_si256(wrap, s.rate));
    l.frame = _mm256_sub_epi32(l.frame, wrap);
}

// phase x scale: below 2^32 for every phase below the rate.
inline V Product(const Lanes& l, const Steps& s) { return _mm256_mullo_epi32(l.phase, s.scale); }

// (w - 32768, -w) in each 32-bit lane: madd with (s0, s1) gives
// -(s0 x 32768 + (s1 - s0) x w), all in range (both halves fit 16 bits,
// unlike 32768 - w at w = 0).
inline V WeightPairs(V product) {
    const V w = _mm256_srli_epi32(product, 17);
    // 32768 + w - 65536 w: low half w + 32768 (no carry, w < 32768), high half -w.
    return _mm256_add_epi32(_mm256_sub_epi32(_mm256_set1_epi32(0x8000), _mm256_slli_epi32(w, 16)), w);
}

// s0 + ((s1 - s0) x w >> 15) for pairs (s0 low, s1 high): the same as
// (s0 x 32768 + (s1 - s0) x w) >> 15, which one multiply-add gives.
inline V Interpolated(V pairs, V weights) {
    return _mm256_srai_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), _mm256_madd_epi16(pairs, weights)), 15);
}

// (sample x gain) >> 16 in each 32-bit lane, for samples of 16 bits and
// gains of 0..65536, in 16-bit halves: the high-half multiply by the gain's
// low 16 bits (signed), plus the sample again where the gain is 32768 or
// more. The lane's high half comes out as the sign of its low half, so the
// lane is the 32-bit result, exactly the scalar Scale's.
struct Gain {
    V low;    // the gain's low 16 bits, in both halves of every lane
    V loud;   // all ones where the gain is 32768 or more
};

inline Gain MakeGain(int32_t gain) {
    return Gain{_mm256_set1_epi16(static_cast<int16_t>(gain & 0xFFFF)), _mm256_set1_epi32(gain >= 32768 ? -1 : 0)};
}

template <bool kLoud>
inline V Apply(V samples, const Gain& g) {
    const V high = _mm256_mulhi_epi16(samples, g.low);
    return kLoud ? _mm256_add_epi16(high, _mm256_and_si256(samples, g.loud)) : high;
}

// Adds one block of eight lefts and eight rights.
inline void Accumulate(int32_t* block, V left, V right) {
    V* a = reinterpret_cast<V*>(block);
    _mm256_storeu_si256(a, _mm256_add_epi32(_mm256_loadu_si256(a), left));
    _mm256_storeu_si256(a + 1, _mm256_add_epi32(_mm256_loadu_si256(a + 1), right));
}

}  // namespace

void MixVoiceAvx2(const VoiceRun& whole, int32_t* acc, uint32_t first, uint32_t frames) {
    // Frames up to the next block boundary, and those after the last whole
    // block, go to the scalar kernel.
    uint32_t head = (kAccBlockFrames - first % kAccBlockFrames) % kAccBlockFrames;
    if (head > frames) head = frames;
    if (head) MixVoiceScalar(whole, acc, first, head);
    const VoiceRun run = head ? AdvanceRun(whole, head) : whole;
    first += head;
    frames -= head;
    const uint32_t blocks = frames / kAccBlockFrames;
    if (blocks == 0) {
        if (frames) MixVoiceScalar(run, acc, first, frames);
        return;
    }
    const VoiceSteps& steps = *run.steps;
    const uint32_t rate = steps.outputRate;
    const uint32_t scale = steps.weightScale;
    Steps s;
    s.frames = _mm256_set1_epi32(static_cast<int32_t>(steps.eightFrames));
    s.phase = _mm256_set1_epi32(static_cast<int32_t>(steps.eightPhase));
    s.rate = _mm256_set1_epi32(static_cast<int32_t>(rate));
    s.scale = _mm256_set1_epi32(static_cast<int32_t>(scale));
    s.rateMinus1 = _mm256_set1_epi32(static_cast<int32_t>(rate - 1));
    // The first eight positions: the run's, plus each lane's step from it.
    Lanes l;
    l.phase = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(run.phase)),
                               _mm256_loadu_si256(reinterpret_cast<const V*>(steps.lanePhase)));
    l.frame = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(run.frame)),
                               _mm256_loadu_si256(reinterpret_cast<const V*>(steps.laneFrames)));
    const V wrap = _mm256_cmpgt_epi32(l.phase, s.rateMinus1);
    l.phase = _mm256_sub_epi32(l.phase, _mm256_and_si256(wrap, s.rate));
    l.frame = _mm256_sub_epi32(l.frame, wrap);
    const Gain left = MakeGain(run.gainLeft);
    const Gain right = MakeGain(run.gainRight);
    const int* base = reinterpret_cast<const int*>(run.samples);
    int32_t* block = acc + 2 * first;
    int32_t* const end = block + 2 * kAccBlockFrames * blocks;
    if (run.channels == 1 && steps.eightFrames <= kNearFrames) {
        // Eight frames of a voice up to twice the output rate lie within 16
        // samples of the first: two loads and a shuffle instead of a gather.
        auto loop = [&](auto loud) {
            for (; block < end; block += 2 * kAccBlockFrames) {
                const uint32_t start = static_cast<uint32_t>(_mm256_cvtsi256_si32(l.frame));
                const int16_t* at = run.samples + start;
                const V even = _mm256_loadu_si256(reinterpret_cast<const V*>(at));     // pairs from sample 0, 2, 4...
                const V odd = _mm256_loadu_si256(reinterpret_cast<const V*>(at + 1));  // pairs from sample 1, 3, 5...
                const V d = _mm256_sub_epi32(l.frame, _mm256_set1_epi32(static_cast<int32_t>(start)));
                const V half = _mm256_srli_epi32(d, 1);
                // The odd offsets' lanes, by their sign bit, take the odd pairs.
                const __m256 oddLanes = _mm256_castsi256_ps(_mm256_slli_epi32(d, 31));
                const V pairs = _mm256_castps_si256(
                    _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
                                     _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)), oddLanes));
                const V i = Interpolated(pairs, WeightPairs(Product(l, s)));
                Accumulate(block, Apply<decltype(loud)::value>(i, left), Apply<decltype(loud)::value>(i, right));
                Advance(l, s);
            }
        };
        // Most voices are quieter than -6 dB on both sides: one multiply a side.
        if (run.gainLeft >= 32768 || run.gainRight >= 32768) {
            loop(std::true_type{});
        } else {
            loop(std::false_type{});
        }
    } else if (run.channels == 1) {
        for (; block < end; block += 2 * kAccBlockFrames) {
            const V i = Interpolated(_mm256_i32gather_epi32(base, l.frame, 2), WeightPairs(Product(l, s)));
            Accumulate(block, Apply<true>(i, left), Apply<true>(i, right));
            Advance(l, s);
        }
    } else {
        const V low = _mm256_set1_epi32(0xFFFF);
        for (; block < end; block += 2 * kAccBlockFrames) {
            const V at = _mm256_slli_epi32(l.frame, 1);
            const V a = _mm256_i32gather_epi32(base, at, 2);                                      // L0 R0
            const V b = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, _mm256_set1_epi32(2)), 2);  // L1 R1
            const V lefts = _mm256_or_si256(_mm256_and_si256(a, low), _mm256_slli_epi32(b, 16));
            const V rights = _mm256_or_si256(_mm256_srli_epi32(a, 16), _mm256_andnot_si256(low, b));
            const V w = WeightPairs(Product(l, s));
            Accumulate(block, Apply<true>(Interpolated(lefts, w), left), Apply<true>(Interpolated(rights, w), right));
            Advance(l, s);
        }
    }
    if (frames > blocks * kAccBlockFrames) {
        MixVoiceScalar(AdvanceRun(run, blocks * kAccBlockFrames), acc, first + blocks * kAccBlockFrames,
                       frames - blocks * kAccBlockFrames);
    }
}

}  // namespace zyn::plat
