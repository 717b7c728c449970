// platform/sound_mix.cpp - the scalar mix kernels (the truth the vector
// kernels are checked against), the gain and pan law, and the choice of
// kernels from the processor check. Pure; any thread.
#include "platform/sound_mix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/os.h"

namespace zyn::plat {

void MixVoiceScalar(const VoiceRun& run, int32_t* acc, uint32_t frames) {
    const uint32_t scale = WeightScale(run.outputRate);
    uint32_t frame = run.frame;
    uint32_t phase = run.phase;
    const uint32_t ch = run.channels;
    for (uint32_t j = 0; j < frames; ++j) {
        const int32_t w = PhaseWeight(phase, scale);
        const int16_t* s = run.samples + static_cast<size_t>(frame) * ch;
        // Mono feeds both sides; stereo keeps its sides apart.
        const int32_t left = Interpolate(s[0], s[ch], w);
        const int32_t right = ch == 2 ? Interpolate(s[1], s[3], w) : left;
        acc[2 * j] += Scale(left, run.gainLeft);
        acc[2 * j + 1] += Scale(right, run.gainRight);
        frame += run.stepFrames;
        phase += run.stepPhase;
        if (phase >= run.outputRate) {
            phase -= run.outputRate;
            ++frame;
        }
    }
}

void SaturateScalar(const int32_t* acc, int16_t* out, uint32_t frames) {
    for (uint32_t i = 0; i < 2 * frames; ++i) {
        const int32_t v = acc[i];
        out[i] = static_cast<int16_t>(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
    }
}

int32_t GainForAttenuation(int32_t hundredthsDb) {
    if (hundredthsDb <= 0) return 65536;
    if (hundredthsDb >= 10000) return 0;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, -hundredthsDb / 2000.0)));
}

void PanGains(int32_t volume, int32_t pan, int32_t* left, int32_t* right) {
    const int32_t att = -volume;
    *left = GainForAttenuation(att + (pan > 0 ? pan : 0));
    *right = GainForAttenuation(att + (pan < 0 ? -pan : 0));
}

namespace {

constexpr MixKernels kScalar{"scalar", MixVoiceScalar, SaturateScalar};

const MixKernels& ChooseKernels() {
    if (const char* name = GetEnvSetting(EnvSetting::Mix)) {
        if (const MixKernels* k = FindMixKernels(name)) return *k;
    }
    return kScalar;
}

}  // namespace

const MixKernels* FindMixKernels(const char* name) {
    return strcmp(name, "scalar") == 0 ? &kScalar : nullptr;
}

const MixKernels& ActiveMixKernels() {
    static const MixKernels& kernels = ChooseKernels();
    return kernels;
}

}  // namespace zyn::plat
