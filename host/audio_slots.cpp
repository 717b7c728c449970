// host/audio_slots.cpp - the sound services. No mixer is built into the host
// yet, so audio is never enabled and each service gives the result of audio
// that is off: nothing happens, PlaySound -1, SetSoundLooping 0, IsSoundActive 0.
#include "host/audio_slots.h"

#include "host/log.h"

namespace zyn {

void SetMasterVolume(float) {}
int32_t PlaySound(SoundEntry*, float, float) { return -1; }
void StopSound(int32_t) {}
void SetSoundVolume(int32_t, float) {}
int32_t SetSoundLooping(int32_t, bool) { return 0; }
int32_t IsSoundActive(int32_t) { return 0; }
bool MixerSoundLoader(SoundEntry*) { return false; }

bool StartAudio() {
    Log("-Sound Init Error: audio not enabled.\n");
    return false;
}

}  // namespace zyn
