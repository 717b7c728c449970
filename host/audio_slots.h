// host/audio_slots.h - the sound services of the host table, forwarding to
// the mixer's table behind the audio-enabled guard.
#pragma once

#include <cstdint>

#include <zynor/sound.h>

namespace zyn {

void SetMasterVolume(float volume);
int32_t PlaySound(SoundEntry* sound, float volume, float pan);
void StopSound(int32_t channel);
void SetSoundVolume(int32_t channel, float volume);
int32_t SetSoundLooping(int32_t channel, bool loop);
int32_t IsSoundActive(int32_t channel);
// The cache's sound hook: false while audio is not enabled.
bool MixerSoundLoader(SoundEntry* sound);
// Audio start-up: stores the mixer's table and opens the device; false when
// the host runs without sound.
bool StartAudio();
// The mixer's SOMX_SetActive once audio start-up stored its table, whether
// or not the device opened.
void SetMixerActive(bool active);
// Every main-loop pass while the host window is active.
void MixerActivePass();
// Where the mixer runs without its feeding thread, its pass when one is
// due; nothing otherwise. Once per pass of the main loop.
void FeedMixer();
// Before the game program's library is unloaded: the host's own log sink
// and mixer table again, and nothing playing from the program's memory.
void ForgetProgramSounds();
// At shutdown: the mixer's thread, samples and device, if audio is enabled.
void ShutdownAudio();

}  // namespace zyn
