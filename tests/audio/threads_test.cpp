// tests/audio/threads_test.cpp - the mixer's slots from a second thread (run
// under ThreadSanitizer too): two threads loading the same names at once,
// and a channel stopped and started again at once while the device's own
// thread mixes it, on an output a test thread pulls and on the SDL
// backend's audio thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "platform/backend.h"
#include "platform/driver.h"
#include "platform/os.h"
#include "platform/soft/sound_system.h"
#include "platform/soft/window_system.h"
#include "tests/audio/test_sounds.h"
#include "tests/host/scratch_dir.h"

namespace zyn::test {
namespace {

constexpr int32_t kRate = 44100;

// Each thread's log lines, in the order that thread delivered them.
std::mutex linesLock;
std::vector<std::pair<std::thread::id, std::string>> lines;

int32_t KeepWithThread(const char* text) {
    std::lock_guard<std::mutex> hold(linesLock);
    lines.emplace_back(std::this_thread::get_id(), text);
    return 0;
}

std::string TextOf(std::thread::id thread) {
    std::lock_guard<std::mutex> hold(linesLock);
    std::string text;
    for (const auto& [id, line] : lines)
        if (id == thread) text += line;
    return text;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(MixerThreads, TwoThreadsLoadingTheSameNamesGetOneRecordEach) {
    ScratchDir scratch;
    {
        std::lock_guard<std::mutex> hold(linesLock);
        lines.clear();
    }
    SOMX_SetLogCallback(&KeepWithThread);
    ASSERT_TRUE(SOMX_InitAudio(kRate, 8, 1));
    constexpr int kNames = 48;
    auto name = [](int i) { return "s" + std::to_string(i) + ".wav"; };
    for (int i = 0; i < kNames; ++i) WriteFileBytes(name(i), WavBytes(Ramp(100 + i, 1, 1), 1, kRate));
    Sample* got[2][kNames] = {};
    std::thread::id otherThread;
    std::thread other([&] {
        otherThread = std::this_thread::get_id();
        // From the other end, so the two meet in the middle.
        for (int i = kNames - 1; i >= 0; --i) got[1][i] = SOMX_LoadSample(name(i).c_str(), 4);
    });
    for (int i = 0; i < kNames; ++i) got[0][i] = SOMX_LoadSample(name(i).c_str(), 4);
    other.join();

    int named = 0;
    for (const Sample& s : Mixer().samples) named += s.name != nullptr;
    EXPECT_EQ(named, kNames);
    const std::string mine = TextOf(std::this_thread::get_id());
    const std::string theirs = TextOf(otherThread);
    for (int i = 0; i < kNames; ++i) {
        ASSERT_EQ(got[0][i], got[1][i]) << name(i);
        EXPECT_EQ(got[0][i]->length, 2 * (100 + i)) << name(i);
        // Loaded once, by one of the two, its line whole in that thread's log.
        char line[128];
        std::snprintf(line, sizeof line, "SOMX sample <- '%s' %d/16/1 WAV (0.00s) ok\n", name(i).c_str(), kRate);
        EXPECT_EQ(Count(mine, line) + Count(theirs, line), 1u) << line;
    }
    SOMX_ShutdownAudio();
    SOMX_SetLogCallback(&PrintLogLine);
}

// ---- a channel restarted while the device mixes it ----

// An output pulled by a thread of the test's, as an audio device would.
class PulledOutput final : public plat::Driver {
public:
    bool Start(const plat::BackendOptions&) override { return true; }
    void Stop() override {}
    void WaitEvents(uint32_t) override {}
    bool OpenWindow(plat::WindowObject&) override { return true; }
    void CloseWindow(plat::WindowObject&) override {}
    plat::SoundOutput OpenSoundOutput(uint32_t) override { return plat::SoundOutput::Pulled; }
};

// The device's thread: the test's own, or the SDL backend's, which writes
// what it pulled into a file (SDL's disk driver).
class Device {
public:
    virtual ~Device() = default;
    virtual void Open() = 0;
    // Stops pulling; the stereo frames heard.
    virtual std::vector<int16_t> Close() = 0;
};

class TestThreadDevice final : public Device {
public:
    void Open() override {
        plat::SetActiveDriver(&output_);
        thread_ = std::thread([this] {
            std::vector<int16_t> out(2 * 441);
            while (!stop_) {
                plat::MixSoundOutput(out.data(), 441);
                heard_.insert(heard_.end(), out.begin(), out.end());
                plat::SleepMs(1);
            }
        });
    }
    std::vector<int16_t> Close() override {
        stop_ = true;
        thread_.join();
        plat::SetActiveDriver(nullptr);
        plat::ResetSoundSystem();
        return heard_;
    }

private:
    PulledOutput output_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::vector<int16_t> heard_;
};

class SdlDevice final : public Device {
public:
    void Open() override {
        file_ = std::filesystem::current_path() / "heard.raw";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        plat::BackendOptions options;
        options.name = "sdl";
        ASSERT_TRUE(plat::StartBackend(options));
    }
    std::vector<int16_t> Close() override {
        plat::StopBackend();
        std::ifstream in(file_, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int16_t> heard(bytes.size() / 2);
        std::memcpy(heard.data(), bytes.data(), heard.size() * 2);
        return heard;
    }

private:
    std::filesystem::path file_;
};

// Position i of sound A sounds as 1 + i % 16000, of B as its negative: a
// frame tells which sound it is and where in it.
std::vector<int16_t> Signed(int32_t frames, int sign) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) out[static_cast<size_t>(i)] = static_cast<int16_t>(sign * (1 + i % 16000));
    return out;
}

// Every sound heard begins at its first frame and goes on frame by frame
// until it stops or the other begins at its first frame; a chunk mixed from
// a ring while the next sound's first fill overwrote it would join the one
// in the middle of the other. "" when all is well.
std::string TornJoin(const std::vector<int16_t>& heard, size_t* sounds) {
    *sounds = 0;
    int32_t previous = 0;
    for (size_t j = 0; j + 1 < heard.size(); j += 2) {
        if (heard[j] != heard[j + 1]) return "left and right differ at frame " + std::to_string(j / 2);
        const int32_t v = heard[j];
        const bool starts = v == 1 || v == -1;
        const bool goesOn = previous != 0 && (v > 0) == (previous > 0) && std::abs(v) == std::abs(previous) + 1;
        if (v != 0 && !starts && !goesOn)
            return "frame " + std::to_string(j / 2) + " is " + std::to_string(v) + " after " + std::to_string(previous);
        *sounds += v != 0 && starts;
        previous = v;
    }
    return "";
}

struct DeviceCase {
    const char* name;
    Device* (*make)();
};

class RestartWhileMixed : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(RestartWhileMixed, NeverWritesTheRingTheDeviceIsMixing) {
    ScratchDir scratch;
    std::unique_ptr<Device> device(GetParam().make());
    device->Open();
    SOMX_SetLogCallback(nullptr);
    // No feeding thread: nothing but the device's thread reads the rings.
    ASSERT_TRUE(SOMX_InitAudio(kRate, 8, 1));
    WriteFileBytes("a.wav", WavBytes(Signed(2 * kRate, 1), 1, kRate));
    WriteFileBytes("b.wav", WavBytes(Signed(2 * kRate, -1), 1, kRate));
    Sample* sounds[2] = {SOMX_LoadSample("a.wav", 4), SOMX_LoadSample("b.wav", 4)};
    ptrdiff_t first = 0;
    for (int round = 0; round < 150; ++round) {
        // Both take the first mono record: the one just freed.
        const int32_t id = SOMX_Play(sounds[round % 2], 1.0f, 0.0f, 0);
        ASSERT_NE(id, 0);
        if (round == 0) first = FindChannel(id) - Mixer().channels;
        ASSERT_EQ(FindChannel(id) - Mixer().channels, first);
        plat::SleepMs(1 + round % 7);
        SOMX_Stop(id);
    }
    SOMX_ShutdownAudio();
    SOMX_SetLogCallback(&PrintLogLine);
    const std::vector<int16_t> heard = device->Close();
    size_t started = 0;
    EXPECT_EQ(TornJoin(heard, &started), "");
    EXPECT_GT(started, 10u) << "the device heard too little of the restarts to tell";
}

INSTANTIATE_TEST_SUITE_P(Devices, RestartWhileMixed,
                         ::testing::Values(DeviceCase{"PulledByATestThread", []() -> Device* { return new TestThreadDevice; }},
                                           DeviceCase{"SdlAudioThread", []() -> Device* { return new SdlDevice; }}),
                         [](const ::testing::TestParamInfo<DeviceCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace zyn::test
