// audio/interface.h - what the host reaches of the mixer: its table. Filled
// on the first call, then the same static table for the whole process.
#pragma once

#include <zynor/audio.h>

#include <cstdint>

namespace zyn {

const AudioInterface* GetAudioInterface();
// How often SOMX_Update runs: the feeding thread's period, and the host's
// where no thread can run (the mixer started with noFeedingThread).
constexpr int32_t kFeedingPeriodMs = 52;

}  // namespace zyn
