// The sound driver on its own: what the mix makes of buffers (unity, gains,
// pan, resampling, ring wrap, cursors) against values computed here, and
// the result codes of bad calls.
#include "sound_fixture.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace zyn::plat::test {
namespace {

// A signal with every kind of step in it, full scale included.
std::vector<int16_t> Signal(size_t samples, uint32_t seed) {
    // Each sample comes from a generator that wraps modulo 2^32, so the same seed gives the same
    // signal on each run and a failure can be repeated.
    std::vector<int16_t> s(samples);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < samples; ++i) {
        x = x * 1664525u + 1013904223u;
        // Every 97th sample is at full scale, negative at an even index and positive at an odd
        // one: index 0 gives -32768, index 97 gives 32767. The others take the top 16 bits of the
        // state, 0 to 65535, shifted down to the int16_t range.
        s[i] = static_cast<int16_t>(i % 97 == 0 ? (i & 1 ? 32767 : -32768) : static_cast<int32_t>(x >> 16) - 32768);
    }
    return s;
}

// A smooth signal, so that interpolation errors stay at a sample or two.
std::vector<int16_t> Sine(size_t frames, uint32_t channels, double cycles) {
    // The cycle count should be whole when the result is looped, because only then does the last
    // frame lead smoothly back into frame 0. The channels get different peaks, 20000 and 12000, so
    // a mix that swapped them would not match.
    std::vector<int16_t> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        for (uint32_t c = 0; c < channels; ++c) {
            s[i * channels + c] = static_cast<int16_t>(std::lround(
                (c ? 12000.0 : 20000.0) * std::sin(2 * M_PI * cycles * static_cast<double>(i) / static_cast<double>(frames))));
        }
    }
    return s;
}

// Turns an attenuation in hundredths of a decibel into a linear factor: 600 gives 10^-0.3, about
// 0.501. From 10000 upwards the result is exactly zero rather than the tiny value the formula
// would give, which is the driver's rule for silence.
double Level(int32_t hundredthsDb) { return hundredthsDb >= 10000 ? 0.0 : std::pow(10.0, -hundredthsDb / 2000.0); }

// Source value of output frame j: exact position j x freq / rate, linear
// interpolation between its two frames, around the ring.
double Reference(const std::vector<int16_t>& s, uint32_t channels, uint32_t channel, uint64_t j, uint32_t freq,
                 uint32_t rate) {
    // The size counts samples, so it is divided by the channels to get frames. An empty signal
    // would make the modulo below divide by zero.
    const size_t frames = s.size() / channels;
    // The position is kept as a whole number of 1/rate steps, so nothing is rounded until the
    // final blend. With j = 3, freq 22050 and rate 44100, num is 66150: frame 1, remainder 22050,
    // so t is 0.5 and the value lies halfway between frames 1 and 2.
    const uint64_t num = j * freq;
    const size_t i0 = static_cast<size_t>(num / rate % frames);
    // The frame after the last one is frame 0, as a looping ring is heard.
    const size_t i1 = (i0 + 1) % frames;
    const double t = static_cast<double>(num % rate) / rate;
    return s[i0 * channels + channel] + t * (s[i1 * channels + channel] - s[i0 * channels + channel]);
}

TEST_F(SoundTest, BufferAtTheOutputRateIsHeardBitExactOnBothSides) {
    for (uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        Open(44100);
        const uint32_t frames = 1000;
        SoundBuffer* b = Buffer(channels, 44100, frames);
        const std::vector<int16_t> s = Signal(frames * channels, channels);
        Write(b, s);
        ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
        // Two and a half times round the ring, in uneven pulls.
        std::vector<int16_t> heard;
        // The pulls add up to 2500 frames. The 1024 and the 1135 each cross the end of the
        // 1000-frame ring in the middle of a pull, and the pull of one frame covers the shortest
        // useful length.
        for (uint32_t n : {1u, 333u, 1024u, 7u, 1135u}) {
            const std::vector<int16_t> part = Mix(n);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        for (size_t j = 0; j < heard.size() / 2; ++j) {
            const size_t f = j % frames;
            ASSERT_EQ(heard[2 * j], s[f * channels]) << j;
            // For mono the index falls on the same sample as the left side, so both sides must
            // carry it; for stereo it picks the frame's second sample.
            ASSERT_EQ(heard[2 * j + 1], s[f * channels + channels - 1]) << j;
        }
        // The cursor is in bytes, two for each sample: after 2500 frames the play position is
        // frame 500, which is byte 1000 in mono and 2000 in stereo.
        EXPECT_EQ(PlayCursor(b), (2500 % frames) * channels * 2);
        // Ends the fixture's state by hand so the second channel count starts as a separate test
        // would. The closing SetUp is needed because the framework still runs its own TearDown
        // after the body.
        TearDown();
        SetUp();
    }
}

// Volume and pan are in hundredths of a decibel. A positive pan quiets the left side and a
// negative one the right. The name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores.
struct GainCase {
    const char* name;
    int32_t volume;
    int32_t pan;
};

class Gains : public SoundTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(Gains, FollowTheDecibelsAndThePanLaw) {
    const GainCase& c = GetParam();
    Open(44100);
    const uint32_t frames = 2048;
    SoundBuffer* b = Buffer(1, 44100, frames);
    const std::vector<int16_t> s = Signal(frames, 7);
    Write(b, s);
    ASSERT_EQ(SetVolume(b, c.volume), DS_OK);
    ASSERT_EQ(SetPan(b, c.pan), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<int16_t> heard = Mix(frames);
    // The side away from the pan keeps the volume's level.
    const double left = Level(-c.volume + std::max(c.pan, 0));
    // Volume and pan attenuations add before the level is taken. Volume -300 with pan 2000 gives
    // the left side 2300, about 0.071, and the right side 300, about 0.708. Volume -5000 with pan
    // 5000 reaches 10000 on the left, which is full silence, while the right stays at 5000.
    const double right = Level(-c.volume + std::max(-c.pan, 0));
    // Gains in 1/65536ths, products rounded down: within a sample and a quarter.
    for (uint32_t j = 0; j < frames; ++j) {
        // The tolerance has two parts: rounding the gain to the nearest 1/65536 can shift a sample
        // of 32768 by 0.25, and rounding the product down loses less than 1.
        ASSERT_NEAR(heard[2 * j], s[j] * left, 1.25) << j;
        ASSERT_NEAR(heard[2 * j + 1], s[j] * right, 1.25) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, Gains,
                         ::testing::Values(GainCase{"unity", 0, 0}, GainCase{"minus6dB", -600, 0},
                                           GainCase{"silence", -10000, 0}, GainCase{"hardLeft", 0, -10000},
                                           GainCase{"hardRight", 0, 10000}, GainCase{"rightAndQuieter", -300, 2000},
                                           GainCase{"leftAndQuiet", -2000, -500},
                                           GainCase{"attenuationsAddToSilence", -5000, 5000}),
                         [](const auto& test) { return std::string(test.param.name); });

// The frequency is the one set on the buffer after its creation, and outputRate is the rate the
// device is opened at; their ratio is the number of source frames consumed for each output frame.
struct RateCase {
    const char* name;
    uint32_t channels;
    uint32_t frequency;
    uint32_t outputRate;
};

class Resampling : public SoundTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(Resampling, InterpolatesAtTheExactPositionAndMovesTheCursor) {
    const RateCase& c = GetParam();
    Open(c.outputRate);
    const uint32_t frames = 4000;
    SoundBuffer* b = Buffer(c.channels, 22050, frames);
    // Five whole cycles in 4000 frames put 800 frames in a cycle, so neighbouring samples differ
    // by at most about 157. That is small enough for a close comparison, yet a position wrong by a
    // whole frame still stands out on the steep parts.
    const std::vector<int16_t> s = Sine(frames, c.channels, 5);
    Write(b, s);
    // The buffer was created at 22050, so in the cases with another frequency this call, and not
    // the creation format, decides the playing speed.
    ASSERT_EQ(SetFrequency(b, c.frequency), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    const uint32_t n = 9000;
    std::vector<int16_t> heard;
    // The length has to be a multiple of 1500, or the last pull would overshoot and the cursor
    // expected below would no longer fit.
    for (uint32_t done = 0; done < n; done += 1500) {
        const std::vector<int16_t> part = Mix(1500);
        heard.insert(heard.end(), part.begin(), part.end());
    }
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t side = 0; side < 2; ++side) {
            // A mono buffer has only channel 0, and both output sides are held to it.
            const double want = Reference(s, c.channels, c.channels == 2 ? side : 0, j, c.frequency, c.outputRate);
            ASSERT_NEAR(heard[2 * j + side], want, 2.0) << "frame " << j << " side " << side;
        }
    }
    // Multiplying before dividing keeps the fraction until the end. At 100000 into 44100 the 9000
    // output frames consume 20408 whole source frames, five times round the ring and 408 more, so
    // the cursor is at byte 816.
    const uint64_t frame = static_cast<uint64_t>(n) * c.frequency / c.outputRate % frames;
    EXPECT_EQ(PlayCursor(b), frame * c.channels * 2);
}

INSTANTIATE_TEST_SUITE_P(Sound, Resampling,
                         ::testing::Values(RateCase{"monoAtItsRate", 1, 22050, 44100},
                                           RateCase{"monoSlow", 1, 11025, 44100},
                                           RateCase{"monoOddRatio", 1, 32000, 44100},
                                           RateCase{"monoFast", 1, 48000, 44100},
                                           RateCase{"monoFastest", 1, 100000, 44100},
                                           RateCase{"monoSlowest", 1, 100, 44100},
                                           RateCase{"stereo", 2, 37800, 44100},
                                           RateCase{"stereoTo22050", 2, 44100, 22050},
                                           RateCase{"stereoTo48000", 2, 11025, 48000}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SoundTest, HowTheOutputIsPulledChangesNoBit) {
    // A long run at an awkward ratio, pulled in one piece and in ragged pieces.
    auto run = [&](const std::vector<uint32_t>& pulls) {
        Open(44100);
        SoundBuffer* b = Buffer(1, 44100, 3000);
        Write(b, Signal(3000, 3));
        // The checks in here are EXPECT, because the bare return inside ASSERT does not compile in
        // a lambda that returns a value. At 44099 into 44100 the position slips by 1/44100 of a
        // frame on each output frame, so a phase rounded or restarted between pulls would show up
        // in the long run.
        EXPECT_EQ(SetFrequency(b, 44099), DS_OK);
        EXPECT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
        std::vector<int16_t> heard;
        for (uint32_t n : pulls) {
            const std::vector<int16_t> part = Mix(n);
            heard.insert(heard.end(), part.begin(), part.end());
        }
        // The cursor has to be read before the teardown, while the device still plays the buffer.
        const uint32_t cursor = PlayCursor(b);
        TearDown();
        SetUp();
        return std::make_pair(heard, cursor);
    };
    std::vector<uint32_t> ragged;
    uint32_t total = 0;
    for (uint32_t i = 0; total < 200000; ++i) {
        // Lengths run from 1 to 1500 in a scattered order, starting 1, 420. The last one is cut so
        // the sum is exactly 200000, as both runs must cover the same frames for the comparison to
        // hold.
        const uint32_t n = std::min<uint32_t>(1 + (i * 7919u) % 1500u, 200000 - total);
        ragged.push_back(n);
        total += n;
    }
    const auto whole = run({200000});
    const auto pieces = run(ragged);
    EXPECT_EQ(whole.first, pieces.first);
    // Both cursors must agree as well as the samples. The source position is 199995 whole frames,
    // which is frame 1995 of the 3000-frame ring and byte 3990.
    EXPECT_EQ(whole.second, pieces.second);
    // 200000 x 44099 / 44100 source frames, exactly, around the ring.
    EXPECT_EQ(whole.second, (200000ull * 44099 / 44100) % 3000 * 2);
}

TEST_F(SoundTest, VoicesAddAndSaturate) {
    Open(44100);
    SoundBuffer* a = Buffer(1, 44100, 4);
    SoundBuffer* b = Buffer(2, 44100, 4);
    // The mono voice goes to both sides at full level, so its 30000 meets 30000 on the left and
    // 100 on the right: 60000 is clamped to 32767 and 30100 passes. In the second frame -60000 is
    // clamped to -32768.
    Write(a, {30000, -30000, 1000, -5});
    Write(b, {30000, 100, -30000, -100, 2000, 3, 7, 9});
    ASSERT_EQ(PlaySoundBuffer(a, 0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<int16_t> want = {32767, 30100, -32768, -30100, 3000, 1003, 2, 4};
    EXPECT_EQ(Mix(4), want);
}

TEST_F(SoundTest, WriteCursorLeadsByOneChunkAndStopsWithThePlayCursor) {
    Open(44100);
    SoundBuffer* b = Buffer(1, 22050, 44100);
    uint32_t play = 0, write = 0;
    ASSERT_EQ(GetCurrentPosition(b, &play, &write), DS_OK);
    EXPECT_EQ(write, play);  // not playing: the device reads nothing
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    Mix(1000);
    ASSERT_EQ(GetCurrentPosition(b, &play, &write), DS_OK);
    // At half the output rate, 1000 output frames consume 500 source frames of two bytes each.
    EXPECT_EQ(play, 500u * 2);
    // The next chunk (440 output frames = 220 source frames), the frame
    // after it and the 16 the wide loads may touch.
    EXPECT_EQ(write, (500u + 220u + 17u) * 2);
    ASSERT_EQ(StopSoundBuffer(b), DS_OK);
    // Pulling output while the buffer is stopped must leave its position alone.
    Mix(1000);
    ASSERT_EQ(GetCurrentPosition(b, &play, &write), DS_OK);
    EXPECT_EQ(play, 500u * 2);
    EXPECT_EQ(write, play);
    // Position set while stopped: play resumes from there.
    ASSERT_EQ(SetCurrentPosition(b, 88199), DS_OK);
    EXPECT_EQ(PlayCursor(b), 88198u);
}

TEST_F(SoundTest, OncePlaysToTheEndAndStops) {
    Open(44100);
    SoundBuffer* b = Buffer(1, 44100, 100);
    // With the same value in every frame, any wrap back to the start would be heard as 1234, so
    // the zeros from frame 100 on prove that playback ended there.
    Write(b, std::vector<int16_t>(100, 1234));
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, 0), DS_OK);
    uint32_t status = 0;
    ASSERT_EQ(GetSoundBufferStatus(b, &status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    const std::vector<int16_t> heard = Mix(150);
    EXPECT_EQ(heard[2 * 99], 1234);
    EXPECT_EQ(heard[2 * 100], 0);
    EXPECT_EQ(heard[2 * 149 + 1], 0);
    ASSERT_EQ(GetSoundBufferStatus(b, &status), DS_OK);
    // Reaching the end clears the playing flag without a call to stop; it is the pull itself that
    // changes the status.
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(GetSoundBufferStatus(b, &status), DS_OK);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(SoundTest, LockWrapsIntoTheSecondRegionAndFrameZeroFeedsTheRingEnd) {
    Open(44100);
    SoundBuffer* b = Buffer(1, 22050, 8);
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The ring has 16 bytes, so 8 bytes from offset 12 split into bytes 12 to 15, which are frames
    // 6 and 7, and bytes 0 to 3, which are frames 0 and 1.
    ASSERT_EQ(LockSoundBuffer(b, 12, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    const int16_t tail[2] = {0, 0};
    const int16_t head[2] = {16000, 16000};
    memcpy(p1, tail, 4);
    memcpy(p2, head, 4);
    // Both regions go back with their byte counts. Frame 7 is silent and frame 0 is 16000, so the
    // blend at the ring's end is right only if the new frame 0 is also what follows frame 7.
    ASSERT_EQ(UnlockSoundBuffer(b, p1, n1, p2, n2), DS_OK);
    // Half speed: output frame 15 lies halfway between frame 7 and frame 0.
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<int16_t> heard = Mix(16);
    EXPECT_EQ(heard[2 * 14], 0);
    EXPECT_NEAR(heard[2 * 15], 8000, 1);
    EXPECT_EQ(heard[2 * 0], 16000);
    // Without a second region, a span past the end cannot be given.
    EXPECT_EQ(LockSoundBuffer(b, 12, 8, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

// One call and the result it must give. The call gets the open device and a mono 16-bit buffer of
// 4000 bytes, and uses whichever it needs. It is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct CodeCase {
    const char* name;
    SoundResult (*call)(SoundDevice* device, SoundBuffer* buffer);
    SoundResult expected;
};

SoundResult MakeWith(SoundDevice* device, SoundBufferDesc d) {
    SoundBuffer* b = nullptr;
    const SoundResult r = CreateSoundBuffer(device, d, &b);
    // A creation that succeeds against expectation still has its buffer released, so only the
    // result code is left to fail the test.
    if (b) ReleaseSoundBuffer(b);
    return r;
}

SoundResult MakeFormat(SoundDevice* device, WaveFormat f, uint32_t bytes = 4000) {
    SoundBufferDesc d;
    d.flags = kChannelFlags;
    d.bufferBytes = bytes;
    // The description holds only a pointer to the format. The parameter f lives until MakeWith
    // returns, which covers the creation call.
    d.format = &f;
    return MakeWith(device, d);
}

// Starts from a valid mono 16-bit format at 22050 and lets the case alter just the fields it is
// about.
WaveFormat With(void (*change)(WaveFormat&)) {
    WaveFormat f = Pcm16(1, 22050);
    change(f);
    return f;
}

const CodeCase kCodes[] = {
    {"threeChannels", [](SoundDevice* d, SoundBuffer*) { return MakeFormat(d, With([](WaveFormat& f) { f.channels = 3; })); },
     DSERR_BADFORMAT},
    {"eightBits", [](SoundDevice* d, SoundBuffer*) {
         // Block size and byte rate are changed along with the bits, one byte a frame and 22050 a
         // second, so the format agrees with itself and only the sample width is refused.
         return MakeFormat(d, With([](WaveFormat& f) { f.bitsPerSample = 8; f.blockAlign = 1; f.avgBytesPerSec = 22050; }));
     }, DSERR_BADFORMAT},
    {"notPcm", [](SoundDevice* d, SoundBuffer*) { return MakeFormat(d, With([](WaveFormat& f) { f.formatTag = 3; })); },
     DSERR_BADFORMAT},
    {"wrongBlockAlign", [](SoundDevice* d, SoundBuffer*) { return MakeFormat(d, With([](WaveFormat& f) { f.blockAlign = 4; })); },
     DSERR_BADFORMAT},
    {"rateTooLow", [](SoundDevice* d, SoundBuffer*) {
         // The byte rate follows the sample rate, 99 x 2 = 198, which leaves the rate itself, one
         // below the lowest frequency of 100, as the reason.
         return MakeFormat(d, With([](WaveFormat& f) { f.samplesPerSec = 99; f.avgBytesPerSec = 198; }));
     }, DSERR_BADFORMAT},
    {"halfAFrame", [](SoundDevice* d, SoundBuffer*) { return MakeFormat(d, Pcm16(2, 22050), 4002); }, DSERR_INVALIDPARAM},
    {"tooSmall", [](SoundDevice* d, SoundBuffer*) { return MakeFormat(d, Pcm16(1, 22050), 2); }, DSERR_INVALIDPARAM},
    {"noFormat", [](SoundDevice* d, SoundBuffer*) {
         SoundBufferDesc desc;
         desc.flags = kChannelFlags;
         desc.bufferBytes = 400;
         return MakeWith(d, desc);
     }, DSERR_INVALIDPARAM},
    {"descriptionSize", [](SoundDevice* d, SoundBuffer*) {
         const WaveFormat f = Pcm16(1, 22050);
         SoundBufferDesc desc;
         desc.size = 24;
         desc.bufferBytes = 400;
         desc.format = &f;
         return MakeWith(d, desc);
     }, DSERR_INVALIDPARAM},
    {"primaryWithASize", [](SoundDevice* d, SoundBuffer*) {
         SoundBufferDesc desc;
         desc.flags = DSBCAPS_PRIMARYBUFFER;
         desc.bufferBytes = 400;
         return MakeWith(d, desc);
     }, DSERR_INVALIDPARAM},
    {"frequencyTooHigh", [](SoundDevice*, SoundBuffer* b) { return SetFrequency(b, 100001); }, DSERR_INVALIDPARAM},
    {"frequencyTooLow", [](SoundDevice*, SoundBuffer* b) { return SetFrequency(b, 99); }, DSERR_INVALIDPARAM},
    {"volumeAboveZero", [](SoundDevice*, SoundBuffer* b) { return SetVolume(b, 1); }, DSERR_INVALIDPARAM},
    {"volumeBelowSilence", [](SoundDevice*, SoundBuffer* b) { return SetVolume(b, -10001); }, DSERR_INVALIDPARAM},
    {"panPastRight", [](SoundDevice*, SoundBuffer* b) { return SetPan(b, 10001); }, DSERR_INVALIDPARAM},
    {"positionPastTheEnd", [](SoundDevice*, SoundBuffer* b) { return SetCurrentPosition(b, 4000); }, DSERR_INVALIDPARAM},
    {"lockPastTheEnd", [](SoundDevice*, SoundBuffer* b) {
         void* p = nullptr;
         uint32_t n = 0;
         // Offset 4000 is the first byte past the ring, so even a short span has nowhere to start.
         return LockSoundBuffer(b, 4000, 4, &p, &n, nullptr, nullptr, 0);
     }, DSERR_INVALIDPARAM},
    {"lockMoreThanTheRing", [](SoundDevice*, SoundBuffer* b) {
         void *p = nullptr, *q = nullptr;
         uint32_t n = 0, m = 0;
         // Both regions are offered here, so the refusal comes from the length, one frame more
         // than the ring holds, and not from a missing second region.
         return LockSoundBuffer(b, 0, 4002, &p, &n, &q, &m, 0);
     }, DSERR_INVALIDPARAM},
    {"unlockForeignMemory", [](SoundDevice*, SoundBuffer* b) {
         int16_t elsewhere[4];
         return UnlockSoundBuffer(b, elsewhere, 8, nullptr, 0);
     }, DSERR_INVALIDPARAM},
    {"playWithPriority", [](SoundDevice*, SoundBuffer* b) { return PlaySoundBuffer(b, 0, 1, DSBPLAY_LOOPING); },
     DSERR_INVALIDPARAM},
    {"noVolumeControl", [](SoundDevice* d, SoundBuffer*) {
         const WaveFormat f = Pcm16(1, 22050);
         SoundBufferDesc desc;
         // The flags are left without volume control. The level of -100 is within range, so the
         // missing control is the only ground for refusal.
         desc.bufferBytes = 400;
         desc.format = &f;
         SoundBuffer* plain = nullptr;
         CreateSoundBuffer(d, desc, &plain);
         const SoundResult r = SetVolume(plain, -100);
         ReleaseSoundBuffer(plain);
         return r;
     }, DSERR_CONTROLUNAVAIL},
    {"nullBuffer", [](SoundDevice*, SoundBuffer*) { return SetPan(nullptr, 0); }, DSERR_INVALIDPARAM},
    {"nullWindow", [](SoundDevice* d, SoundBuffer*) { return SetSoundCooperativeLevel(d, nullptr, DSSCL_PRIORITY); },
     DSERR_INVALIDPARAM},
    {"secondDevice", [](SoundDevice*, SoundBuffer*) {
         SoundDevice* other = nullptr;
         // The test body still holds its own device at this point, and the driver allows one at a
         // time.
         return DirectSoundCreate(&other);
     }, DSERR_ALLOCATED},
    {"goodCallsStillWork", [](SoundDevice*, SoundBuffer* b) {
         // Values at the edges of the ranges must pass: 3998 is the last frame of the ring, and a
         // frequency of 0 is accepted although 99 is not. DS_OK is zero, so the combined value
         // equals it only if each call succeeded. The operands may run in any order, so no call
         // here may depend on another.
         const SoundResult r = SetFrequency(b, 100000) | SetVolume(b, -10000) | SetPan(b, -10000) | RestoreSoundBuffer(b) |
                               SetCurrentPosition(b, 3998) | SetFrequency(b, 0);
         return r;
     }, DS_OK},
};

class Codes : public SoundTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(Codes, BadCallsGetTheirResult) {
    Open(22050);
    // 2000 mono frames make 4000 bytes. The offsets and lengths in the table, such as 3998, 4000
    // and 4002, are chosen for this size and have to change with it.
    SoundBuffer* b = Buffer(1, 22050, 2000);
    EXPECT_EQ(GetParam().call(device_, b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sound, Codes, ::testing::ValuesIn(kCodes),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SoundTest, DeviceNeedsItsLevelBeforeBuffersAndFormat) {
    // The device is created directly, so it has no cooperative level yet and the first buffer is
    // refused.
    ASSERT_EQ(DirectSoundCreate(&device_), DS_OK);
    SoundBufferDesc d;
    d.flags = DSBCAPS_PRIMARYBUFFER;
    SoundBuffer* primary = nullptr;
    EXPECT_EQ(CreateSoundBuffer(device_, d, &primary), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(SetSoundCooperativeLevel(device_, GetDesktopWindow(), DSSCL_NORMAL), DS_OK);
    ASSERT_EQ(CreateSoundBuffer(device_, d, &primary), DS_OK);
    // The normal level is enough to create the primary buffer but not to change the output format;
    // that takes the priority level set next.
    EXPECT_EQ(SetFormat(primary, Pcm16(2, 44100)), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(SetSoundCooperativeLevel(device_, GetDesktopWindow(), DSSCL_PRIORITY), DS_OK);
    // The output has a narrower range than the buffers: 4000 is refused here, while a buffer may
    // play at frequencies down to 100.
    EXPECT_EQ(SetFormat(primary, Pcm16(2, 4000)), DSERR_BADFORMAT);
    EXPECT_EQ(SetFormat(primary, Pcm16(2, 48000)), DS_OK);
    EXPECT_EQ(output_.openedRate, 48000u);
    // The format stays with the device once the primary buffer is gone.
    EXPECT_EQ(ReleaseSoundBuffer(primary), 0u);
    EXPECT_EQ(SoundOutputRate(), 48000u);
    void* p = nullptr;
    uint32_t n = 0;
    SoundBuffer* again = nullptr;
    ASSERT_EQ(CreateSoundBuffer(device_, d, &again), DS_OK);
    // The primary buffer can be created and given a format, but its memory cannot be locked, even
    // at the priority level.
    EXPECT_EQ(LockSoundBuffer(again, 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DSERR_INVALIDCALL);
    ReleaseSoundBuffer(again);
}

TEST_F(SoundTest, BuffersLeftWhenTheDeviceGoesAreDeadHandles) {
    Open(22050);
    SoundBuffer* b = Buffer(1, 22050, 100);
    // The buffer is left playing on purpose, so the device goes away with a voice still active.
    ASSERT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(ReleaseSoundDevice(device_), 0u);
    device_ = nullptr;
    EXPECT_EQ(SoundOutputRate(), 0u);
    // The handle may still be passed in after its device is gone; calls on it report
    // DSERR_INVALIDCALL.
    EXPECT_EQ(PlaySoundBuffer(b, 0, 0, DSBPLAY_LOOPING), DSERR_INVALIDCALL);
    uint32_t play = 0;
    EXPECT_EQ(GetCurrentPosition(b, &play, nullptr), DSERR_INVALIDCALL);
    // A new device does not mix the orphan.
    Open(22050);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
}

}  // namespace
}  // namespace zyn::plat::test
