// What the device heard, captured by the headless backend as a WAV file on
// the virtual clock: loops and segment joins without gaps, switches in the
// right order. At full volume, centre pan and the output's own rate the
// device's mix passes a mono sample through unchanged to both sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend.h"
#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

class HeardTest : public PlaybackTest {
protected:
    void SetUp() override {
        wavPath_ = (std::filesystem::current_path() / "heard.wav").string();
        plat::BackendOptions options;
        options.name = "headless";
        options.extra.push_back({"audio-capture", wavPath_, true});
        ASSERT_TRUE(plat::StartBackend(options));
        Open(32);
    }
    void TearDown() override {
        if (!stopped_) Stop();
    }
    void Stop() {
        stopped_ = true;
        SOMX_ShutdownAudio();
        plat::StopBackend();
        plat::StopVirtualClock();
    }

    // Ends the run and returns the left side of what was heard, from the
    // first sound on; the right side must be the same.
    std::vector<int16_t> Heard() {
        Stop();
        std::ifstream file(wavPath_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 44u);
        std::vector<int16_t> left;
        bool sound = false;
        for (size_t at = 44; at + 4 <= bytes.size(); at += 4) {
            int16_t l, r;
            std::memcpy(&l, &bytes[at], 2);
            std::memcpy(&r, &bytes[at + 2], 2);
            sound = sound || l != 0;
            if (!sound) continue;
            EXPECT_EQ(l, r) << "frame " << (at - 44) / 4;
            if (l != r) break;
            left.push_back(l);
        }
        return left;
    }

private:
    std::string wavPath_;
    bool stopped_ = false;
};

TEST_F(HeardTest, ShortLoopIsHeardEndToStartWithoutAGap) {
    const std::vector<int16_t> pcm = Ramp(1000, 1, 7);
    ASSERT_NE(SOMX_Play(Wav("loop.wav", pcm, 1), 1.0f, 0.0f, 1), 0);
    Run(3000);
    const std::vector<int16_t> heard = Heard();
    ASSERT_GE(heard.size(), static_cast<size_t>(kRate * 2));
    EXPECT_EQ(heard, Cycle({&pcm}, heard.size()));
}

TEST_F(HeardTest, SegmentsAreHeardInTurnWithoutGaps) {
    const std::vector<int16_t> s0 = Ramp(kRate * 3 / 10, 1, 100), s1 = Ramp(kRate * 45 / 100, 1, 5000),
                               s2 = Ramp(kRate / 5, 1, 12000);
    Sample* list = List("music", {Wav("S0.wav", s0, 1), Wav("S1.wav", s1, 1), Wav("S2.wav", s2, 1)});
    ASSERT_NE(SOMX_Play(list, 1.0f, 0.0f, 0), 0);
    Run(4000);
    const std::vector<int16_t> heard = Heard();
    ASSERT_GE(heard.size(), static_cast<size_t>(kRate * 3));
    EXPECT_EQ(heard, Cycle({&s0, &s1, &s2}, heard.size()));
}

// The sound ends, then silence: nothing of a later half leaks in.
TEST_F(HeardTest, ShortSampleIsHeardOnceThenSilence) {
    const std::vector<int16_t> pcm = Ramp(kRate * 3 / 10, 1, 1);
    const int32_t id = SOMX_Play(Wav("short.wav", pcm, 1), 1.0f, 0.0f, 0);
    Run(1500);
    EXPECT_EQ(SOMX_GetState(id), 0);
    const std::vector<int16_t> heard = Heard();
    ASSERT_GE(heard.size(), pcm.size());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<long>(pcm.size()), heard.end(), [](int16_t v) { return v == 0; }));
}

// Two lists of constant level, so that what is heard at each moment tells
// which channels sound at full level: the old alone (A) while the new one
// rises from silence, both (A + B) once the new one reached one and the
// old one still holds (its level falls from 2.3 and is clamped to 1), then
// the new one alone (B) after the old one was stopped at 2.34 s.
TEST_F(HeardTest, CrossFadeIsHeardOnTime) {
    constexpr int16_t A = 6000, B = 1500;
    Sample* a = List("a", {Wav("A.wav", std::vector<int16_t>(kRate * 7 / 10, A), 1)});
    Sample* b = List("b", {Wav("B.wav", std::vector<int16_t>(kRate * 7 / 10, B), 1)});
    const int32_t id = SOMX_Play(a, 1.0f, 0.0f, 0);
    Run(520);  // ten passes
    SOMX_DynSwitchSample(id, b, 0, 8);
    Run(3120);
    const std::vector<int16_t> heard = Heard();
    // Milliseconds from the first sound; the switch came 520 ms after it,
    // and the k-th pass after the switch 52 k ms later. The device applies
    // a change at its next 5 ms chunk.
    auto all = [&heard](uint32_t fromMs, uint32_t toMs, int16_t level) {
        const size_t from = fromMs * kRate / 1000, to = std::min<size_t>(toMs * kRate / 1000, heard.size());
        EXPECT_LT(from, to);
        for (size_t i = from; i < to; ++i)
            if (heard[i] != level) return ::testing::AssertionFailure() << "frame " << i << " is " << heard[i];
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(all(0, 520, A)) << "before the switch";
    EXPECT_TRUE(all(530, 520 + 2 * 52, A)) << "the new one silent below 0.15";
    EXPECT_TRUE(all(520 + 20 * 52 + 10, 520 + 24 * 52, A + B)) << "both at full level";
    EXPECT_TRUE(all(520 + 45 * 52 + 10, 520 + 3000, B)) << "the old one stopped";
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](int16_t v) { return v == 0; })) << "no gap";
}

}  // namespace
}  // namespace zyn::test
