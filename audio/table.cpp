// audio/table.cpp - the mixer's one state, its table of services, channel
// lookup and ids, and SOMX_GetSample. The table is filled on first ask and lives for the
// process; it is filled again before a game program's library goes, since
// the game may have written its own functions into it.
#include "audio/mixer.h"

namespace zyn {

namespace {

// Reached through Mixer(); named apart so that a function's own "mixer"
// shadows nothing (clang warns of that).
MixerState theMixer;
AudioInterface table;

void FillTable() {
    table.SOMX_InitAudio = &SOMX_InitAudio;
    table.SOMX_ShutdownAudio = &SOMX_ShutdownAudio;
    table.SOMX_SetLogCallback = &SOMX_SetLogCallback;
    table.SOMX_SetMasterVolume = &SOMX_SetMasterVolume;
    table.SOMX_GetMasterVolume = &SOMX_GetMasterVolume;
    table.SOMX_LoadSample = &SOMX_LoadSample;
    table.SOMX_Play = &SOMX_Play;
    table.SOMX_SetPitch = &SOMX_SetPitch;
    table.SOMX_SetVolume = &SOMX_SetVolume;
    table.SOMX_SetPan = &SOMX_SetPan;
    table.SOMX_SetLooping = &SOMX_SetLooping;
    table.SOMX_SetPaused = &SOMX_SetPaused;
    table.SOMX_GetPitch = &SOMX_GetPitch;
    table.SOMX_GetVolume = &SOMX_GetVolume;
    table.SOMX_GetPan = &SOMX_GetPan;
    table.SOMX_GetLooping = &SOMX_GetLooping;
    table.SOMX_GetPaused = &SOMX_GetPaused;
    table.SOMX_GetSample = &SOMX_GetSample;
    table.SOMX_GetState = &SOMX_GetState;
    table.SOMX_DynSwitchSample = &SOMX_DynSwitchSample;
    table.SOMX_Stop = &SOMX_Stop;
    table.SOMX_Update = &SOMX_Update;
    table.SOMX_SetActive = &SOMX_SetActive;
    table.version = AUDIO_INTERFACE_VERSION;
}

}  // namespace

MixerState& Mixer() { return theMixer; }

const AudioInterface* GetAudioInterface() {
    if (table.version != AUDIO_INTERFACE_VERSION) FillTable();
    return &table;
}

void RestoreAudioInterface() { FillTable(); }

Channel* FindChannel(int32_t id) {
    // Free records carry 0, so 0 must not match them.
    if (id == 0) return nullptr;
    MixerState& mixer = Mixer();
    for (int32_t i = 0; i < mixer.channelCount; ++i)
        if (mixer.channels[i].id == id) return &mixer.channels[i];
    return nullptr;
}

int32_t NextChannelId() {
    // Wraps after 2^32 plays; 0 names no channel and -1 names every one.
    MixerState& mixer = Mixer();
    int32_t next = static_cast<int32_t>(static_cast<uint32_t>(mixer.idCounter) + 1u);
    if (next == 0 || next == -1) next = 1;
    mixer.idCounter = next;
    return next;
}

Sample* SOMX_GetSample(int32_t id) {
    // The feeding thread clears sample when it finishes a channel.
    MixerGuard guard;
    Channel* channel = FindChannel(id);
    return channel ? channel->sample : nullptr;
}

}  // namespace zyn
