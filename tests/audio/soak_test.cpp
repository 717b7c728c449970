// The soak: random play for a stretch of virtual time with a second thread
// refilling (the test's own, or the mixer's feeding thread clocked by the
// virtual clock), and churn against the mixer's own feeding thread on the real
// clock. Afterwards nothing may be left playing or counted, no log line may
// be unexpected, memory must not have grown, and the long loop's pass count
// must be right beyond 2^31 bytes. The default run is short; the long form
// (see tests/audio/README.md) plays four hours and more.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/audio/soak.h"
#include "tests/host/scratch_dir.h"

namespace zyn::test {
namespace {

#if defined(__SANITIZE_THREAD__)
// The thread checker is slow and its own memory grows: a shorter run, and
// no memory figure.
constexpr uint32_t kDefaultMinutes = 3;
constexpr bool kMemoryCounts = false;
#elif defined(__SANITIZE_ADDRESS__)
// Freed memory is held in quarantine: resident memory says nothing here.
constexpr uint32_t kDefaultMinutes = 20;
constexpr bool kMemoryCounts = false;
#else
constexpr uint32_t kDefaultMinutes = 20;
constexpr bool kMemoryCounts = true;
#endif

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

void ExpectNothingLeft(const SoakResult& r) {
    EXPECT_EQ(r.busyChannels, 0);
    EXPECT_EQ(r.playingCount, 0);
    EXPECT_EQ(r.instancesLeft, 0);
    EXPECT_TRUE(r.unexpectedLines.empty()) << r.unexpectedLines.size() << " lines, the first: "
                                           << (r.unexpectedLines.empty() ? "" : r.unexpectedLines[0]);
}

struct SoakCase {
    const char* name;
    bool clockedThread;
};

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, RandomPlayAtVirtualSpeedLosesNothing) {
    ScratchDir scratch;
    SoakOptions options;
    options.clockedThread = GetParam().clockedThread;
    options.audioMinutes = FromEnvironment("ZYNOR_SOAK_AUDIO_MINUTES", kDefaultMinutes);
    options.seed = FromEnvironment("ZYNOR_SOAK_SEED", options.seed);
    // A run shorter than the 3.4 hours a stereo loop needs to pass 2^31
    // bytes starts the loop's count so that it crosses halfway through.
    const int64_t runBytes = static_cast<int64_t>(options.audioMinutes) * 60 * 44100 * 4;
    const int64_t limit = int64_t{1} << 31;
    if (runBytes < 2 * limit) options.loopHeadStartBytes = limit - runBytes / 2;
    const SoakResult r = RunSoak(options);
    std::printf("soak: %u min of audio in %.1f s of wall time (%.0fx), %llu operations, "
                "loop heard %lld bytes, resident memory %+ld KB\n",
                options.audioMinutes, r.wallSeconds, options.audioMinutes * 60.0 / r.wallSeconds,
                static_cast<unsigned long long>(r.operations), static_cast<long long>(r.loopPlayedBytes),
                r.residentGrowthKb);
    ExpectNothingLeft(r);
    EXPECT_GT(r.loopPlayedBytes, limit);
    EXPECT_GE(r.loopPasses, r.loopExpectedPasses - 1);
    EXPECT_LE(r.loopPasses, r.loopExpectedPasses + 1);
    if (kMemoryCounts) {
        EXPECT_LE(r.residentGrowthKb, 1024);
    }
}

// The test's own refilling thread, stepped by hand; the mixer's feeding
// thread taking its turns with the virtual clock.
INSTANTIATE_TEST_SUITE_P(Refills, SoakTest,
                         ::testing::Values(SoakCase{"test_thread", false}, SoakCase{"feeding_thread", true}),
                         [](const ::testing::TestParamInfo<SoakCase>& p) { return std::string(p.param.name); });

TEST(SoakChurn, ChurnAgainstTheFeedingThread) {
    ScratchDir scratch;
    SoakOptions options;
    options.realThreadSeconds = FromEnvironment("ZYNOR_CHURN_SECONDS", 3);
    const SoakResult r = RunSoak(options);
    std::printf("churn: %llu operations in %.1f s beside the feeding thread\n",
                static_cast<unsigned long long>(r.operations), r.wallSeconds);
    EXPECT_GT(r.operations, 100u);
    ExpectNothingLeft(r);
}

}  // namespace
}  // namespace zyn::test
