// The device's audio thread mixing a ring while a writer thread refills the
// half just played (the mixer's rule: the half after the play cursor, only
// once the write cursor has left it), a third thread works the controls and
// a fourth makes and drops buffers. Built for the thread checker; what was
// heard must be the writer's sequence, frame for frame.
#include "sound_fixture.h"

#include <atomic>
#include <thread>

#include "platform/os.h"

namespace zyn::plat::test {
namespace {

int16_t Value(uint64_t n) { return static_cast<int16_t>(static_cast<int64_t>((n * 7919) % 60001) - 30000); }

TEST_F(SoundTest, RefillWhileTheDeviceReadsIsHeardInOrder) {
    Open(44100);
    const uint32_t frames = 2 * 44100;  // halves of one second, as the mixer's mono rings
    const uint32_t half = frames / 2;
    SoundBuffer* ring = Buffer(1, 44100, frames);
    uint64_t written = 0;
    auto fillHalf = [&](uint32_t h) {
        void* p = nullptr;
        uint32_t bytes = 0;
        ASSERT_EQ(LockSoundBuffer(ring, 0, 0, &p, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        int16_t* s = static_cast<int16_t*>(p) + h * half;
        for (uint32_t i = 0; i < half; ++i) s[i] = Value(written++);
        ASSERT_EQ(UnlockSoundBuffer(ring, p, bytes, nullptr, 0), DS_OK);
    };
    fillHalf(0);
    ASSERT_EQ(PlaySoundBuffer(ring, 0, 0, DSBPLAY_LOOPING), DS_OK);

    const uint64_t toHear = 5ull * half;
    std::atomic<bool> done{false};
    std::atomic<uint64_t> mismatches{0};
    std::thread device([&] {
        std::vector<int16_t> out(2 * 441);
        for (uint64_t heard = 0; heard < toHear; heard += 441) {
            MixSoundOutput(out.data(), 441);
            for (uint32_t j = 0; j < 441; ++j) {
                if (out[2 * j] != Value(heard + j) || out[2 * j + 1] != Value(heard + j)) ++mismatches;
            }
            SleepMs(2);  // about five times real time
        }
        done = true;
    });
    std::thread writer([&] {
        uint32_t nextHalf = 1;
        while (!done) {
            uint32_t play = 0, write = 0;
            ASSERT_EQ(GetCurrentPosition(ring, &play, &write), DS_OK);
            const uint32_t h = play / 2 < half ? 1 : 0;
            const bool writeInH = (write / 2 < half ? 0u : 1u) == h;
            if (nextHalf == h && !writeInH) {
                fillHalf(h);
                nextHalf = 1 - h;
            }
            SleepMs(1);
        }
    });
    std::thread controls([&] {
        while (!done) {
            SetVolume(ring, 0);
            SetPan(ring, 0);
            SetFrequency(ring, 44100);
            uint32_t status = 0;
            GetSoundBufferStatus(ring, &status);
            EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
            SleepMs(1);
        }
    });
    std::thread churn([&] {
        const WaveFormat f = Pcm16(2, 22050);
        while (!done) {
            SoundBuffer* extra = nullptr;
            ASSERT_EQ(CreateSoundBuffer(device_, SoundBufferDesc{20, kChannelFlags, 4000, &f}, &extra), DS_OK);
            PlaySoundBuffer(extra, 0, 0, DSBPLAY_LOOPING);  // silent: it holds zeros
            SleepMs(1);
            ReleaseSoundBuffer(extra);
        }
    });
    device.join();
    writer.join();
    controls.join();
    churn.join();
    EXPECT_EQ(mismatches.load(), 0u);
    EXPECT_GE(written, toHear);
}

}  // namespace
}  // namespace zyn::plat::test
