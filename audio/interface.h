// audio/interface.h - what the host reaches of the mixer: its table. Filled
// on the first call, then the same static table for the whole process.
#pragma once

#include <zynor/audio.h>

namespace zyn {

const AudioInterface* GetAudioInterface();

}  // namespace zyn
