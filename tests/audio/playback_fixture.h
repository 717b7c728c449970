// tests/audio/playback_fixture.h - a mixer opened without its feeding thread
// on the virtual clock: the test moves time, lets the device consume what
// that time plays, and runs SOMX_Update itself. Sounds are written by the
// test into a scratch folder; log lines are kept; the halves each refill
// writes into a channel's ring can be recorded in order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "platform/os.h"
#include "platform/soft/sound_system.h"
#include "tests/audio/test_sounds.h"
#include "tests/host/scratch_dir.h"

namespace zyn::test {

constexpr int32_t kRate = 44100;
constexpr int32_t kHalfBytes = 2 * kRate;  // half of every ring

inline std::mutex& LogLinesLock() {
    static std::mutex lock;
    return lock;
}
inline std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}
inline int32_t KeepLine(const char* text) {
    std::lock_guard<std::mutex> hold(LogLinesLock());
    LogLines().emplace_back(text);
    return 0;
}
inline int CountLines(const std::string& line) {
    std::lock_guard<std::mutex> hold(LogLinesLock());
    int n = 0;
    for (const auto& l : LogLines()) n += l == line;
    return n;
}
inline std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::lock_guard<std::mutex> hold(LogLinesLock());
    std::vector<std::string> out;
    for (const auto& l : LogLines())
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

// The parts laid end to end, round again, cut to count samples: what a
// loop or a segment list should sound like.
inline std::vector<int16_t> Cycle(const std::vector<const std::vector<int16_t>*>& parts, size_t count) {
    std::vector<int16_t> out;
    while (out.size() < count)
        for (const auto* p : parts) out.insert(out.end(), p->begin(), p->end());
    out.resize(count);
    return out;
}

// The bytes of a ring's half as they are now.
inline std::vector<int16_t> RingHalf(const Channel& channel, int32_t half) {
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    std::vector<int16_t> out(static_cast<size_t>(channel.bufferBytes / 4));
    if (plat::LockSoundBuffer(channel.buffer, 0, static_cast<uint32_t>(channel.bufferBytes), &first, &firstBytes,
                              &second, &secondBytes, plat::DSBLOCK_ENTIREBUFFER) < 0)
        return {};
    std::memcpy(out.data(), static_cast<uint8_t*>(first) + half * (channel.bufferBytes / 2), out.size() * 2);
    plat::UnlockSoundBuffer(channel.buffer, first, firstBytes, second, secondBytes);
    return out;
}

class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override { Open(32); }
    void TearDown() override {
        SOMX_ShutdownAudio();
        plat::StopVirtualClock();
    }

    void Open(int32_t channelCount) {
        {
            std::lock_guard<std::mutex> hold(LogLinesLock());
            LogLines().clear();
        }
        plat::StartVirtualClock(1000);
        SOMX_SetLogCallback(&KeepLine);
        ASSERT_TRUE(SOMX_InitAudio(kRate, channelCount, 1));
        // The first pass only takes the time base.
        SOMX_Update();
    }

    // Moves the clock, lets the device play that long, then one update.
    void Step(uint32_t ms = kFeedingPeriodMs) {
        plat::AdvanceVirtualClock(ms);
        plat::AdvanceSoundClock();
        SOMX_Update();
        Record();
    }
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += kFeedingPeriodMs) Step();
    }
    // Passes until the channel has finished (at most limitMs); the time
    // they took.
    uint32_t RunUntilFinished(int32_t id, uint32_t limitMs) {
        uint32_t elapsed = 0;
        while (SOMX_GetState(id) != 0 && elapsed < limitMs) {
            Step();
            elapsed += kFeedingPeriodMs;
        }
        return elapsed;
    }

    Sample* Wav(const std::string& name, const std::vector<int16_t>& samples, int32_t channels, int32_t rate = kRate) {
        WriteFileBytes(name, WavBytes(samples, channels, rate));
        return SOMX_LoadSample(name.c_str(), 4);
    }
    Sample* Ogg(const std::string& name, const std::vector<int16_t>& samples, int32_t channels, int32_t flags = 1) {
        WriteFileBytes(name, OggBytes(samples, channels, kRate));
        return SOMX_LoadSample(name.c_str(), flags);
    }
    // A kind-3 list over the given segments, built as a game builds one.
    Sample* List(const std::string& name, std::vector<Sample*> segments, int32_t channels = 1) {
        Sample* list = SOMX_LoadSample(name.c_str(), 8);
        list->channels = channels;
        list->rate = kRate;
        for (size_t i = 0; i < segments.size(); ++i) list->segments[i] = segments[i];
        list->segmentCount = static_cast<int32_t>(segments.size());
        list->kind = SAMPLE_DYNAMIC;
        return list;
    }

    static Channel* ChannelOf(int32_t id) { return FindChannel(id); }
    static int32_t IndexOf(int32_t id) {
        Channel* c = FindChannel(id);
        return c ? static_cast<int32_t>(c - Mixer().channels) : -1;
    }

    // Records each half written into the channel's ring from now on, in the
    // order written: what the channel produced, as the device will hear it.
    void RecordChannel(int32_t id) {
        recorded_ = FindChannel(id);
        ASSERT_NE(recorded_, nullptr);
        written_ = RingHalf(*recorded_, 0);  // the fill made by SOMX_Play
        lastNextHalf_ = recorded_->nextHalf;
    }
    const std::vector<int16_t>& Written() const { return written_; }

    ScratchDir scratch_;

private:
    void Record() {
        if (!recorded_ || recorded_->id == 0) return;
        if (recorded_->nextHalf != lastNextHalf_) {
            const std::vector<int16_t> half = RingHalf(*recorded_, lastNextHalf_);
            written_.insert(written_.end(), half.begin(), half.end());
            lastNextHalf_ = recorded_->nextHalf;
        }
    }

    Channel* recorded_ = nullptr;
    int32_t lastNextHalf_ = 0;
    std::vector<int16_t> written_;
};

}  // namespace zyn::test
