// The mix's vector kernels against the scalar kernel, bit for bit: every
// length up to a few vectors and past, every starting phase kind, awkward
// and extreme frequency ratios, gains on both sides of 32768, full-scale
// samples, both channel counts, on top of an accumulator already holding
// sums; and the saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/soft/sound_mix.h"
#include "platform/vector_path.h"

namespace zyn::plat::test {
namespace {

std::vector<int16_t> Noise(size_t n, uint32_t seed) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Runs of full scale in both directions, so differences reach 65535.
        s[i] = static_cast<int16_t>((i / 3) % 5 == 0 ? (i & 1 ? 32767 : -32768) : static_cast<int32_t>(seed >> 16) - 32768);
    }
    return s;
}

struct RatioCase {
    uint32_t frequency;
    uint32_t outputRate;
};

class MixKernelIdentity : public ::testing::TestWithParam<const char*> {};

TEST_P(MixKernelIdentity, MatchesTheScalarKernelBitForBit) {
    const MixKernels* kernels = FindMixKernels(GetParam());
    if (!kernels) {
#if defined(__i386__) || defined(__x86_64__)
        // An x86 build, 64-bit or 32-bit, carries every path the processor offers.
        const CpuFeature feature = std::string(GetParam()) == "sse2" ? CpuFeature::sse2 : CpuFeature::avx2;
        ASSERT_FALSE(CpuHas(feature)) << GetParam() << " is not built in";
#endif
        GTEST_SKIP() << "the processor lacks " << GetParam();
    }
    const RatioCase ratios[] = {{44100, 44100}, {22050, 44100}, {11025, 44100}, {48000, 44100}, {32000, 44100},
                                {100000, 44100}, {100, 44100},  {44099, 44100}, {100000, 8000}, {100, 192000},
                                {37800, 22050}};
    // Both sides below 32768, one side at or above it, both above, silence.
    const int32_t gains[][2] = {{65536, 65536}, {0, 65536}, {32768, 32767}, {40000, 1}, {65535, 12345}, {32767, 1}, {12345, 0}};
    for (uint32_t channels : {1u, 2u}) {
        const uint32_t ringFrames = 6000;
        // Laid out as the driver keeps a ring: frames, guard frame, padding.
        std::vector<int16_t> ring = Noise((ringFrames + 1 + kRingPadFrames) * channels, channels);
        for (uint32_t c = 0; c < channels; ++c) ring[ringFrames * channels + c] = ring[c];
        std::fill(ring.begin() + (ringFrames + 1) * channels, ring.end(), 0);
        for (const RatioCase& r : ratios) {
            for (const auto& g : gains) {
                for (uint32_t runs = 0; runs < 2 * 28; ++runs) {
                    const uint32_t frames = runs % 28 < 20 ? runs % 28 : 20 + (runs % 28 - 20) * 7;
                    const bool atTheEnd = runs >= 28;
                    VoiceRun run;
                    run.samples = ring.data();
                    run.channels = channels;
                    VoiceSteps steps;
                    ComputeVoiceSteps(r.frequency, r.outputRate, &steps);
                    run.steps = &steps;
                    run.frame = (frames * 37) % 50;
                    run.phase = frames % 3 == 0 ? 0 : (frames * 7919u) % r.outputRate;
                    if (atTheEnd && frames > 0) {
                        // The last frame of the run is the ring's last: it reads the guard and the padding.
                        const uint64_t span = (run.phase + static_cast<uint64_t>(frames - 1) * r.frequency) / r.outputRate;
                        run.frame = ringFrames - 1 - static_cast<uint32_t>(span);
                    }
                    run.gainLeft = g[0];
                    run.gainRight = g[1];
                    // Starting anywhere in a block of the accumulator.
                    const uint32_t first = runs % 11;
                    const uint32_t blocks = (first + frames) / kAccBlockFrames + 1;
                    std::vector<int32_t> want(2 * kAccBlockFrames * blocks), got;
                    for (size_t i = 0; i < want.size(); ++i) want[i] = static_cast<int32_t>(i * 1000003u % 200001u) - 100000;
                    got = want;
                    MixVoiceScalar(run, want.data(), first, frames);
                    kernels->voice(run, got.data(), first, frames);
                    ASSERT_EQ(got, want) << "channels " << channels << " frequency " << r.frequency << " rate "
                                         << r.outputRate << " gains " << g[0] << "/" << g[1] << " frames " << frames
                                         << " from " << first << (atTheEnd ? " at the end" : "");
                }
            }
        }
    }
    // Saturation at every length, values around both limits.
    for (uint32_t frames = 0; frames <= 21; ++frames) {
        std::vector<int32_t> acc(2 * kAccBlockFrames * (frames / kAccBlockFrames + 1));
        for (size_t i = 0; i < acc.size(); ++i) acc[i] = static_cast<int32_t>(i * 7777u % 140001u) - 70000;
        std::vector<int16_t> want(2 * frames + 1, 5), got = want;
        SaturateScalar(acc.data(), want.data(), frames);
        kernels->saturate(acc.data(), got.data(), frames);
        ASSERT_EQ(got, want) << frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, MixKernelIdentity, ::testing::Values("sse2", "avx2"),
                         [](const auto& test) { return std::string(test.param); });

TEST(MixGains, DecibelsAndPanLaw) {
    EXPECT_EQ(GainForAttenuation(0), 65536);
    EXPECT_EQ(GainForAttenuation(-5), 65536);
    EXPECT_EQ(GainForAttenuation(600), 32846);  // 65536 x 10^-0.3, rounded
    EXPECT_EQ(GainForAttenuation(9999), 1);
    EXPECT_EQ(GainForAttenuation(10000), 0);
    int32_t left = 0, right = 0;
    PanGains(-600, 600, &left, &right);
    EXPECT_EQ(left, GainForAttenuation(1200));
    EXPECT_EQ(right, GainForAttenuation(600));
    PanGains(0, -10000, &left, &right);
    EXPECT_EQ(left, 65536);
    EXPECT_EQ(right, 0);
}

}  // namespace
}  // namespace zyn::plat::test
