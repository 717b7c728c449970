// audio/playback_stubs.cpp - the playback slots until channels, fades and
// refill are built: each gives the result of a channel that does not exist
// (nothing happens, 0, 0.0, -1), so every slot of the table is safe to call.
#include <algorithm>

#include "audio/mixer.h"

namespace zyn {

void SOMX_SetMasterVolume(float volume) { Mixer().masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float SOMX_GetMasterVolume() { return Mixer().masterVolume; }
int32_t SOMX_Play(Sample*, float, float, uint32_t) { return 0; }
void SOMX_SetPitch(int32_t, float) {}
void SOMX_SetVolume(int32_t, float) {}
void SOMX_SetPan(int32_t, float) {}
int32_t SOMX_SetLooping(int32_t, int32_t) { return 0; }
void SOMX_SetPaused(int32_t, int32_t) {}
float SOMX_GetPitch(int32_t) { return 0.0f; }
float SOMX_GetVolume(int32_t) { return 0.0f; }
float SOMX_GetPan(int32_t) { return 0.0f; }
int32_t SOMX_GetLooping(int32_t) { return -1; }
int32_t SOMX_GetPaused(int32_t) { return -1; }
int32_t SOMX_GetState(int32_t) { return 0; }
void SOMX_DynSwitchSample(int32_t, Sample*, int32_t, int32_t) {}
void SOMX_Stop(int32_t) {}
void SOMX_Update() {}
void SOMX_SetActive(bool active) { Mixer().active = active; }

}  // namespace zyn
