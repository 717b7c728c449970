// The sound driver on the SDL backend in Xvfb, with SDL's disk audio
// driver writing what the device played to a file, and with an audio
// driver that cannot open.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/x11_session.h"

namespace {

using namespace zyn::test;

::testing::Environment* const xserver = ::testing::AddGlobalTestEnvironment(new XServer);

class SdlSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XServer::Up()) GTEST_SKIP() << "no Xvfb";
    }
};

TEST_F(SdlSound, WhatTheDevicePulledIsTheRingInOrder) {
    const std::string file = ::testing::TempDir() + "zynor_sdl_heard_" + std::to_string(getpid()) + ".raw";
    {
        ChildProcess probe("env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + file + " ./platform_sdl_sound_probe");
        ASSERT_TRUE(probe.WaitFor("CREATE 0x0", 30000)) << probe.Dump();
        ASSERT_TRUE(probe.WaitFor("DONE", 30000)) << probe.Dump();
        probe.Wait(30000);
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    std::vector<int16_t> s(bytes.size() / 2);
    memcpy(s.data(), bytes.data(), s.size() * 2);
    // Silence until Play, then the ring from its first frame on both sides,
    // frame after frame, then silence after Stop.
    size_t j = 0;
    while (j + 1 < s.size() && s[j] == 0 && s[j + 1] == 0) j += 2;
    size_t played = 0;
    for (; j + 1 < s.size() && (s[j] != 0 || s[j + 1] != 0); j += 2, ++played) {
        const int16_t want = static_cast<int16_t>((played % 1000) * 31 - 15001);
        ASSERT_EQ(s[j], want) << "frame " << played;
        ASSERT_EQ(s[j + 1], want) << "frame " << played;
    }
    // Half a second at 44100 Hz, give or take what the device had queued.
    EXPECT_GT(played, 8000u);
    for (; j < s.size(); ++j) ASSERT_EQ(s[j], 0) << "sample " << j << " after the stop";
}

TEST_F(SdlSound, NoAudioDeviceMeansNoDriver) {
    ChildProcess probe("env SDL_AUDIODRIVER=nosuchdriver ./platform_sdl_sound_probe");
    EXPECT_TRUE(probe.WaitFor("CREATE 0x88780078", 30000)) << probe.Dump();
}

}  // namespace
