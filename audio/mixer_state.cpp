// audio/mixer_state.cpp - the one instance of the mixer's state.
#include "audio/mixer.h"

namespace zyn {

namespace {
MixerState mixer;
}

MixerState& Mixer() { return mixer; }

}  // namespace zyn
