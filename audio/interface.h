// audio/interface.h - what the host reaches of the mixer: its table. Filled
// on the first call, then the same static table for the whole process.
#pragma once

#include <zynor/audio.h>

namespace zyn {

const AudioInterface* GetAudioInterface();

// The sink the mixer starts with: each line to standard output.
SOMX_LogSink DefaultMixerLogSink();

// Before a game program's library is unloaded, so that nothing the mixer
// keeps leads into it afterwards: the table's slots are the mixer's own
// again (the program may have written its own into them), the log sink is
// `sink`, every channel that plays a sample outside the mixer's own records
// is stopped, and a list that names such a sample is emptied (kind 0, no
// segments). Caller's thread.
void ForgetProgramMemory(SOMX_LogSink sink);

}  // namespace zyn
