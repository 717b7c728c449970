// tests/audio/soak.h - hours of random play at virtual speed: the main
// thread plays, stops, pauses, changes and switches music at random (fixed
// seed) while a second thread refills, in step with the virtual clock, and
// one looping stereo channel is left alone to count its passes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

struct SoakOptions {
    uint32_t audioMinutes = 20;   // virtual time played
    uint32_t seed = 20261218;
    // Bytes the long loop counts as already heard when it starts, so that a
    // short run still crosses 2^31 (0: a real crossing needs 3.4 hours).
    int64_t loopHeadStartBytes = 0;
    // The mixer's own feeding thread on the real clock instead (seconds of
    // churn); audioMinutes is then unused.
    uint32_t realThreadSeconds = 0;
    // On the virtual clock, the mixer's own feeding thread (a clocked
    // worker) refills instead of the test's second thread.
    bool clockedThread = false;
};

struct SoakResult {
    double wallSeconds = 0;
    uint64_t operations = 0;
    int64_t loopPlayedBytes = 0;       // the long loop's count before it was switched off
    int32_t loopPasses = 0;            // SOMX_SetLooping's result
    int64_t loopExpectedPasses = 0;    // from the time it played and its length
    int32_t busyChannels = 0;          // after stopping everything
    int32_t playingCount = 0;
    int32_t instancesLeft = 0;         // sum over every sample
    long residentGrowthKb = 0;         // between the end of the warm-up and the end
    std::vector<std::string> unexpectedLines;
};

// Runs in the working folder, where it writes its sounds.
SoakResult RunSoak(const SoakOptions& options);

}  // namespace zyn::test
