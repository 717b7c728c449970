// tests/audio/host_suspend_test.cpp - the real host, headless on the real
// clock, with a window made inactive for a while during a 0.3 s sound.
// When the game asks for it, the mixer is suspended: the sound waits and is
// still playing when the window comes back; otherwise it plays on and has
// ended by then.
#include <gtest/gtest.h>

#include "tests/host/run_host.h"
#include "tools/sound_files/sound_files.h"

namespace zyn::test {
namespace {

const std::string kExe = ZYNOR_EXE;
const std::string kGame = SUSPEND_GAME;

// The Frame call at which the sound was seen ended; -1 when never.
int EndedAtCall(const std::string& out) {
    const std::string line = "suspend: sound active 0 at call ";
    const size_t at = out.find(line);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + line.size());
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
    const HostRun run = RunHost(kExe, game, std::string("ZT_SOUND=tone.wav ZT_CALLS=3000 ZT_SUSPEND=") + c.suspend,
                                "--frames 4000 --input '3 deactivate; 63 activate'");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_NE(run.out.find("suspend: play 1\n"), std::string::npos) << run.out;
    ASSERT_NE(run.out.find("suspend: sound active 1 at call 1\n"), std::string::npos) << run.out;
    const int ended = EndedAtCall(run.out);
    if (c.waits) {
        // 0.3 s of sound still to hear after the window came back.
        EXPECT_GT(ended, 50) << run.out;
    } else {
        // Heard while the window was away: ended by the first frame back
        // (the window goes away after two or three frames).
        EXPECT_GE(ended, 3) << run.out;
        EXPECT_LE(ended, 4) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HostSuspend,
                         ::testing::Values(SuspendCase{"suspended", "1", true}, SuspendCase{"plays_on", "0", false}),
                         [](const ::testing::TestParamInfo<SuspendCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zyn::test
