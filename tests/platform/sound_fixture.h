// A sound device on a backend whose output is pulled by the test itself
// (as an audio thread would), so that every mixed frame is known; helpers
// to make buffers, write them and mix.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/driver.h"
#include "platform/soft/sound_system.h"
#include "platform/soft/window_system.h"

namespace zyn::plat::test {

class PulledOutput final : public Driver {
public:
    bool Start(const BackendOptions&) override { return true; }
    void Stop() override {}
    void WaitEvents(uint32_t) override {}
    bool OpenWindow(WindowObject&) override { return true; }
    void CloseWindow(WindowObject&) override {}
    SoundOutput OpenSoundOutput(uint32_t rate) override {
        openedRate = rate;
        return SoundOutput::Pulled;
    }
    uint32_t openedRate = 0;
};

constexpr uint32_t kChannelFlags = 0x180E0;

inline WaveFormat Pcm16(uint32_t channels, uint32_t rate) {
    WaveFormat f;
    f.channels = static_cast<uint16_t>(channels);
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = static_cast<uint16_t>(2 * channels);
    f.avgBytesPerSec = 2 * channels * rate;
    return f;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { SetActiveDriver(&output_); }
    void TearDown() override {
        for (SoundBuffer* b : buffers_) ReleaseSoundBuffer(b);
        buffers_.clear();
        if (device_) ReleaseSoundDevice(device_);
        device_ = nullptr;
        SetActiveDriver(nullptr);
        ResetSoundSystem();
    }
    // A device mixing into 16-bit stereo at rate, as the mixer sets it up.
    void Open(uint32_t rate) {
        ASSERT_EQ(DirectSoundCreate(&device_), DS_OK);
        ASSERT_EQ(SetSoundCooperativeLevel(device_, GetDesktopWindow(), DSSCL_PRIORITY), DS_OK);
        SoundBufferDesc d;
        d.flags = DSBCAPS_PRIMARYBUFFER;
        SoundBuffer* primary = nullptr;
        ASSERT_EQ(CreateSoundBuffer(device_, d, &primary), DS_OK);
        ASSERT_EQ(SetFormat(primary, Pcm16(2, rate)), DS_OK);
        EXPECT_EQ(ReleaseSoundBuffer(primary), 0u);
        rate_ = rate;
    }
    SoundBuffer* Buffer(uint32_t channels, uint32_t rate, uint32_t frames) {
        const WaveFormat f = Pcm16(channels, rate);
        SoundBufferDesc d;
        d.flags = kChannelFlags;
        d.bufferBytes = frames * f.blockAlign;
        d.format = &f;
        SoundBuffer* b = nullptr;
        EXPECT_EQ(CreateSoundBuffer(device_, d, &b), DS_OK);
        if (b) buffers_.push_back(b);
        return b;
    }
    // Writes the whole ring as the mixer does: one lock of the entire buffer.
    static void Write(SoundBuffer* b, const std::vector<int16_t>& samples) {
        void* p = nullptr;
        uint32_t bytes = 0;
        ASSERT_EQ(LockSoundBuffer(b, 0, 0, &p, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        ASSERT_EQ(bytes, samples.size() * 2);
        memcpy(p, samples.data(), bytes);
        ASSERT_EQ(UnlockSoundBuffer(b, p, bytes, nullptr, 0), DS_OK);
    }
    static std::vector<int16_t> Mix(uint32_t frames) {
        std::vector<int16_t> out(2 * frames);
        MixSoundOutput(out.data(), frames);
        return out;
    }
    static uint32_t PlayCursor(SoundBuffer* b) {
        uint32_t play = 0, write = 0;
        EXPECT_EQ(GetCurrentPosition(b, &play, &write), DS_OK);
        return play;
    }

    PulledOutput output_;
    SoundDevice* device_ = nullptr;
    std::vector<SoundBuffer*> buffers_;
    uint32_t rate_ = 0;
};

}  // namespace zyn::plat::test
