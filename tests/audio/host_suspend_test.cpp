// tests/audio/host_suspend_test.cpp - the real host, headless on the real
// clock, with a window made inactive for a while during a 0.3 s sound.
// When the game asks for it, the mixer is suspended: the sound waits and is
// still playing when the window comes back; otherwise it plays on and has
// ended by then.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/host/run_host.h"
#include "tools/sound_files/sound_files.h"

namespace zyn::test {
namespace {

const std::string kExe = ZYNOR_EXE;
const std::string kGame = SUSPEND_GAME;

// The Frame call at which the sound was seen ended and the seconds of
// active frames until then; call -1 when never.
struct Ended {
    int call = -1;
    double activeSeconds = 0;
};
Ended WhenEnded(const std::string& out) {
    Ended e;
    const size_t at = out.find("suspend: sound active 0 at call ");
    if (at != std::string::npos) std::sscanf(out.c_str() + at, "suspend: sound active 0 at call %d after %lf s", &e.call,
                                             &e.activeSeconds);
    return e;
}

struct SuspendCase {
    const char* name;
    const char* suspend;
    bool waits;
};

class HostSuspend : public ::testing::TestWithParam<SuspendCase> {};

// Three frames, then 60 inactive passes of 20 ms (1.2 s with no Frame call),
// then active frames of about 1 ms each.
TEST_P(HostSuspend, InactiveWindowHoldsTheSoundOnlyWhenAsked) {
    const SuspendCase c = GetParam();
    GameFolder game(kGame);
    sound_files::WavHeader header;
    const auto pcm = sound_files::PcmBytes(sound_files::Tone(22050 * 3 / 10, 1, 22050, 440));
    ASSERT_TRUE(sound_files::WriteFile((game.path() / "tone.wav").string(), sound_files::WavBytes(header, pcm)));
    const HostRun run = RunHost(kExe, game, std::string("ZT_SOUND=tone.wav ZT_CALLS=1500 ZT_SUSPEND=") + c.suspend,
                                "--frames 2500 --input '3 deactivate; 63 activate'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_NE(run.out.find("suspend: play 1\n"), std::string::npos) << run.out;
    ASSERT_NE(run.out.find("suspend: sound active 1 at call 1 "), std::string::npos) << run.out;
    const Ended ended = WhenEnded(run.out);
    if (c.waits) {
        // The 0.3 s were heard in active time, after the window came back.
        EXPECT_GE(ended.activeSeconds, 0.25) << run.out;
    } else {
        // Heard while the window was away: ended by the first frame back
        // (the window goes away after two or three frames).
        EXPECT_GE(ended.call, 3) << run.out;
        EXPECT_LE(ended.call, 4) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HostSuspend,
                         ::testing::Values(SuspendCase{"suspended", "1", true}, SuspendCase{"plays_on", "0", false}),
                         [](const ::testing::TestParamInfo<SuspendCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zyn::test
