// The showcase demo heard: a headless run on the virtual clock writes what
// was heard as a WAV, and the script's events are found in it. Music and
// ambience play from the start; with them off ("music off") the run is
// silent except for the effects the script triggers, each on the side the
// mouse was on; "music on" brings the music back, quieter after
// "volume 0.8", and M cross-fades it. A second run is heard the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/run_host.h"

namespace zyn {
namespace {

constexpr int kFrameMs = 16;
constexpr int kRate = 44100;

// The captured stereo 16-bit WAV, as frames.
struct Heard {
    std::vector<int16_t> left, right;
};

Heard ReadHeard(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Heard heard;
    if (bytes.size() < 44) return heard;
    for (size_t at = 44; at + 4 <= bytes.size(); at += 4) {
        int16_t l, r;
        std::memcpy(&l, bytes.data() + at, 2);
        std::memcpy(&r, bytes.data() + at + 2, 2);
        heard.left.push_back(l);
        heard.right.push_back(r);
    }
    return heard;
}

// Loudest sample of one side over the time of frames first..last.
int Peak(const std::vector<int16_t>& side, int first, int last) {
    const size_t from = static_cast<size_t>((first - 1) * kFrameMs) * kRate / 1000;
    const size_t to = std::min(side.size(), static_cast<size_t>(last * kFrameMs) * kRate / 1000);
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(side[i])));
    return peak;
}

std::string Console(int frame, const std::string& line) {
    return std::to_string(frame) + " down CONSOLE -; " + std::to_string(frame + 1) + " type " + line + "; " +
           std::to_string(frame + 2) + " down ENTER; " + std::to_string(frame + 3) + " down CONSOLE -; ";
}

TEST(DemoSound, WhatWasHeardFollowsTheScript) {
    // The demo's folder, linked file by file, so the run writes nothing there.
    test::GameFolder game("");
    for (const auto& entry : std::filesystem::directory_iterator(DEMO_DIR))
        if (entry.is_regular_file()) std::filesystem::create_symlink(entry.path(), game.path() / entry.path().filename());
    const std::string wav = (game.path() / "heard.wav").string();
    const std::string script = Console(60, "music off") +
                               "100 move 0 240; 101 press left 0 240; 102 release left 0 240; "
                               "140 move 639 240; 141 down SPACE; 142 up SPACE; " +
                               Console(176, "volume 0.8") + Console(180, "music on") + "240 down M; 241 up M";
    const auto runTo = [&](const std::string& path) {
        return test::RunHost(ZYNOR_EXE, game, "timeout 120",
                             "--frames 420 --virtual-clock 16 --audio-capture '" + path + "' --input '" + script + "'");
    };
    const test::HostRun run = runTo(wav);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Heard heard = ReadHeard(wav);
    ASSERT_GE(heard.left.size(), static_cast<size_t>(400 * kFrameMs * kRate / 1000)) << run.out;

    constexpr int kSilent = 16, kLoud = 1000;
    struct Span {
        const char* what;
        int first, last;
        bool left, right;  // heard on that side
    };
    const Span spans[] = {
        {"music and ambience", 10, 55, true, true},
        {"music off", 70, 99, false, false},
        {"click at the left edge", 103, 108, true, false},
        {"after the click", 118, 139, false, false},
        {"sparks at the right edge", 143, 150, false, true},
        {"after the sparks", 178, 180, false, false},
        {"music on again, at master volume 0.8", 195, 239, true, true},
        {"the cross-fade", 245, 415, true, true},
    };
    for (const Span& s : spans) {
        const int left = Peak(heard.left, s.first, s.last), right = Peak(heard.right, s.first, s.last);
        if (s.left) EXPECT_GE(left, kLoud) << s.what << ": left silent";
        else EXPECT_LE(left, kSilent) << s.what << ": left heard";
        if (s.right) EXPECT_GE(right, kLoud) << s.what << ": right silent";
        else EXPECT_LE(right, kSilent) << s.what << ": right heard";
    }
    // The same music from its start, under a lower master volume: quieter.
    EXPECT_LT(Peak(heard.left, 195, 239), Peak(heard.left, 13, 57) * 3 / 4);
    EXPECT_LT(Peak(heard.right, 195, 239), Peak(heard.right, 13, 57) * 3 / 4);
    // M cross-faded from the calm list to the lively one: the calm channel
    // faded out and stopped, the lively list plays on under the music's id.
    EXPECT_NE(run.out.find("demo: music cross-fades to the lively list\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("'music: calm' hit zero, stopping\n"), std::string::npos) << run.out;

    // On the virtual clock the feeding thread refills at the same times on
    // every run: a second run is heard the same, sample for sample.
    const std::string again = (game.path() / "again.wav").string();
    ASSERT_EQ(runTo(again).exitCode, 0);
    const Heard second = ReadHeard(again);
    EXPECT_TRUE(second.left == heard.left && second.right == heard.right) << "the second run sounds different";
}

}  // namespace
}  // namespace zyn
