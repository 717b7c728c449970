// tests/audio/host_heard_test.cpp - the real host, headless on the virtual
// clock, with a game playing a looping sound and music longer than a ring
// half: the captured WAV is the same byte for byte on every run, also with
// the host squeezed onto one busy processor, and where the mix is a plain
// sum (PCM at the output rate, full volume, centre pan) it is exactly the
// two sounds added.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/audio/test_sounds.h"
#include "tests/host/run_host.h"

namespace zyn::test {
namespace {

const std::string kExe = ZYNOR_EXE;
const std::string kGame = LOOP_GAME;
constexpr int32_t kRate = 22050;  // the game's output rate
constexpr int kFrames = 200;      // 3.2 s on the 16 ms clock

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Keeps processor `cpu` busy with `count` threads while it lives.
class Load {
public:
    Load(int cpu, int count) {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, cpu] {
                cpu_set_t set;
                CPU_ZERO(&set);
                CPU_SET(cpu, &set);
                pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~Load() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

int FirstAllowedCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) return cpu;
        }
    }
    return 0;
}

// One headless run of the loop game; the WAV's bytes, empty on a failed run.
std::vector<uint8_t> Capture(const GameFolder& game, const std::string& env, const std::string& prefix = "") {
    const auto wav = game.path() / "heard.wav";
    std::filesystem::remove(wav);
    const HostRun run = RunShell("env -u DISPLAY -u WAYLAND_DISPLAY ZYNOR_PLATFORM=headless " + env + " " + prefix +
                                 " '" + kExe + "' --frames " + std::to_string(kFrames) +
                                 " --virtual-clock 16 --audio-capture '" + wav.string() + "' '" +
                                 game.path().string() + "' </dev/null");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("loop: ZT_LOOP playing 1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("loop: ZT_MUSIC playing 1\n"), std::string::npos) << run.out;
    if (run.exitCode != 0) return {};
    return ReadBytes(wav);
}

// "" when the two captures are the same; else where they part.
std::string Difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    if (got == want) return "";
    const size_t common = std::min(got.size(), want.size());
    const size_t at = static_cast<size_t>(std::mismatch(got.begin(), got.begin() + static_cast<long>(common),
                                                        want.begin()).first - got.begin());
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at byte " +
           std::to_string(at);
}

// The captured frames as stereo pairs, from the first sound to the last.
std::vector<int16_t> Heard(const std::vector<uint8_t>& wav) {
    std::vector<int16_t> samples((wav.size() - std::min<size_t>(wav.size(), 44)) / 2);
    if (!samples.empty()) std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    size_t first = 0, end = samples.size() & ~size_t{1};
    while (first < end && samples[first] == 0 && samples[first + 1] == 0) first += 2;
    while (end > first && samples[end - 2] == 0 && samples[end - 1] == 0) end -= 2;
    return std::vector<int16_t>(samples.begin() + static_cast<long>(first), samples.begin() + static_cast<long>(end));
}

// Never 0, never equal to the sample before; small enough that two add up
// without saturating.
std::vector<int16_t> Steps(int32_t frames, int32_t step, int32_t span) {
    std::vector<int16_t> out(static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) out[static_cast<size_t>(i)] = static_cast<int16_t>(1 + (i * step) % span);
    return out;
}

TEST(HostHeard, VirtualClockRunsCaptureTheSameBytesEveryTime) {
    GameFolder game(kGame);
    // 0.1 s loop; 2 s of stereo Ogg music, streamed: four halves of its 1 s ring.
    WriteFileBytes((game.path() / "loop.wav").string(), WavBytes(Steps(kRate / 10, 37, 2000), 1, kRate));
    WriteFileBytes((game.path() / "music.ogg").string(), OggBytes(Tone(2 * kRate, 2, kRate, 330), 2, kRate));
    const std::string env = "ZT_LOOP=loop.wav ZT_MUSIC=music.ogg";

    // Frames taking 1 ms and 3 ms of real time: the feeding thread's real
    // 52 ms would land its passes at other virtual times in each run.
    const std::vector<uint8_t> first = Capture(game, env + " ZT_FRAME_US=1000");
    ASSERT_GT(first.size(), 44u + 4u * 3 * kRate);
    EXPECT_EQ(Difference(Capture(game, env + " ZT_FRAME_US=3000"), first), "") << "slower frames";
    // Host and two busy threads on one processor: the feeding thread's
    // turns are delayed in real time, never in virtual time.
    const int cpu = FirstAllowedCpu();
    Load load(cpu, 2);
    EXPECT_EQ(Difference(Capture(game, env, "taskset -c " + std::to_string(cpu)), first), "")
        << "a run on a busy processor";
}

TEST(HostHeard, PcmAtTheOutputRateIsHeardAsTheExactSum) {
    GameFolder game(kGame);
    // The music is 1.5 s of mono, longer than its ring's 1 s half.
    const std::vector<int16_t> loop = Steps(kRate / 10 + 1, 37, 2000), music = Steps(kRate * 3 / 2, 11, 5000);
    WriteFileBytes((game.path() / "loop.wav").string(), WavBytes(loop, 1, kRate));
    WriteFileBytes((game.path() / "music.wav").string(), WavBytes(music, 1, kRate));
    const std::vector<int16_t> heard = Heard(Capture(game, "ZT_LOOP=loop.wav ZT_MUSIC=music.wav"));
    ASSERT_GE(heard.size(), static_cast<size_t>(2 * 3 * kRate));
    for (size_t i = 0; i < heard.size() / 2; ++i) {
        const int16_t want = static_cast<int16_t>(loop[i % loop.size()] + music[i % music.size()]);
        ASSERT_EQ(heard[2 * i], want) << "left, frame " << i;
        ASSERT_EQ(heard[2 * i + 1], want) << "right, frame " << i;
    }
}

}  // namespace
}  // namespace zyn::test
