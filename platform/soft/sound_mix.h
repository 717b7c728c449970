// platform/soft/sound_mix.h - the per-voice kernels of the software mix: one
// buffer's frames resampled with linear interpolation at an exact integer
// phase, scaled by its two gains and added to a stereo accumulator. The
// scalar kernel is the truth; the vector kernels match it bit for bit.
// Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyn::plat {

// What a frequency and an output rate make of the stepping, worked out once
// while the two stay the same (the mix keeps one per buffer).
struct VoiceSteps {
    uint32_t frequency = 0;
    uint32_t outputRate = 0;
    uint32_t stepFrames = 0;           // frequency / outputRate
    uint32_t stepPhase = 0;            // frequency % outputRate
    uint32_t weightScale = 0;          // WeightScale(outputRate)
    // Output frame k's position after output frame 0's, for a phase of 0:
    // floor(k x frequency / outputRate) frames and (k x frequency) % outputRate.
    uint32_t laneFrames[8] = {};
    uint32_t lanePhase[8] = {};                // [4]: four output frames' step
    uint32_t eightFrames = 0, eightPhase = 0;  // eight output frames' step
};
void ComputeVoiceSteps(uint32_t frequency, uint32_t outputRate, VoiceSteps* out);

// One stretch of a voice that does not pass the ring's end. Source frame of
// output frame j: frame + floor((phase + j x frequency) / outputRate); the
// phase never loses a bit, so a voice does not drift however long it plays.
struct VoiceRun {
    const int16_t* samples = nullptr;  // the ring, its guard frame and padding
    uint32_t channels = 1;             // 1 or 2
    uint32_t frame = 0;
    uint32_t phase = 0;                // < outputRate
    const VoiceSteps* steps = nullptr;
    int32_t gainLeft = 65536;          // 1/65536ths, 0..65536
    int32_t gainRight = 65536;
};

// A ring's storage: its frames, one guard frame (a copy of frame 0, so that
// interpolating past the last frame reads the ring's start), then padding
// of zeros that the vector kernels' wide loads may read past the guard.
constexpr uint32_t kRingPadFrames = 16;
// Frames past the position of a chunk's last output frame that the kernels
// may read: the interpolation's neighbour and the wide loads.
constexpr uint32_t kReadAheadFrames = 1 + kRingPadFrames;

// Interpolation weight of a phase, 0..32767: phase / outputRate in 1/32768ths.
inline uint32_t WeightScale(uint32_t outputRate) { return static_cast<uint32_t>(0xFFFFFFFFu / outputRate); }
inline int32_t PhaseWeight(uint32_t phase, uint32_t scale) { return static_cast<int32_t>((phase * scale) >> 17); }

// One output frame's share of a source sample.
inline int32_t Interpolate(int32_t s0, int32_t s1, int32_t weight) { return s0 + (((s1 - s0) * weight) >> 15); }
inline int32_t Scale(int32_t sample, int32_t gain) { return (sample * gain) >> 16; }

// The accumulator holds blocks of eight frames: eight lefts, then eight
// rights, so that a vector kernel adds whole blocks without interleaving.
constexpr uint32_t kAccBlockFrames = 8;
inline std::size_t AccLeft(uint32_t frame) { return (frame & ~7u) * 2 + (frame & 7u); }
inline std::size_t AccRight(uint32_t frame) { return AccLeft(frame) + kAccBlockFrames; }

// Adds output frames first .. first + frames - 1 of the chunk into acc.
using MixVoiceFn = void (*)(const VoiceRun& run, int32_t* acc, uint32_t first, uint32_t frames);
void MixVoiceScalar(const VoiceRun& run, int32_t* acc, uint32_t first, uint32_t frames);
void MixVoiceSse2(const VoiceRun& run, int32_t* acc, uint32_t first, uint32_t frames);
void MixVoiceAvx2(const VoiceRun& run, int32_t* acc, uint32_t first, uint32_t frames);
// The run moved on by `frames` output frames, exactly.
VoiceRun AdvanceRun(const VoiceRun& run, uint32_t frames);

// The first `frames` frames of acc saturated into 16-bit stereo (L, R interleaved).
using SaturateFn = void (*)(const int32_t* acc, int16_t* out, uint32_t frames);
void SaturateScalar(const int32_t* acc, int16_t* out, uint32_t frames);
void SaturateSse2(const int32_t* acc, int16_t* out, uint32_t frames);

struct MixKernels {
    const char* name;
    MixVoiceFn voice;
    SaturateFn saturate;
};
// "scalar", "sse2", "avx2": the best the processor has, or the one
// ZYNOR_MIX names when the processor has it.
const MixKernels& ActiveMixKernels();
// The kernels by name, null when the processor lacks them.
const MixKernels* FindMixKernels(const char* name);
// Makes the named kernels the active ones (benchmarks); false when the
// processor lacks them.
bool SelectMixKernels(const char* name);

// Gain in 1/65536ths for an attenuation in hundredths of a decibel: 65536
// at 0, 10^(-att/2000) below, silence from 10000 on.
int32_t GainForAttenuation(int32_t hundredthsDb);
// The gains of a volume and pan: the side away from the pan keeps the
// volume's level, the other is attenuated by |pan| more.
void PanGains(int32_t volume, int32_t pan, int32_t* left, int32_t* right);

}  // namespace zyn::plat
