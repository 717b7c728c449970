// audio/volume.cpp - volume through the curve, pan, pitch and the master
// volume. Caller's thread; the feeding thread reaches SOMX_SetVolume and
// ApplyChannelGain through fades. Buffer calls are made under the lock.
#include "audio/playback.h"

#include <cstdint>

namespace zyn {

namespace {

// NaN counts as the low end, so no conversion below sees it.
float Clamp(float value, float low, float high) {
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

}  // namespace

float VolumeCurve(float gain) {
    if (gain < 0.15f) return 0.0f;
    return (gain + 2.0f) * 0.33333334f;
}

int32_t Attenuation(float gain) {
    const float curve = VolumeCurve(Clamp(gain, 0.0f, 1.0f));
    return static_cast<int32_t>((1.0f - curve) * -10000.0f);
}

void ApplyChannelGain(Channel* channel, float factor) {
    MixerGuard guard;
    plat::SetVolume(channel->buffer, Attenuation(factor * channel->volume * Mixer().masterVolume));
}

void SOMX_SetVolume(int32_t id, float volume) {
    ForChannel(id, [volume](Channel& channel) {
        channel.volume = volume;
        // A running fade puts its level back on at the next update.
        ApplyChannelGain(&channel, 1.0f);
    });
}

void SOMX_SetPan(int32_t id, float pan) {
    // NaN is taken as the centre.
    const float clamped = pan != pan ? 0.0f : Clamp(pan, -1.0f, 1.0f);
    ForChannel(id, [clamped](Channel& channel) {
        channel.pan = clamped;
        plat::SetPan(channel.buffer, static_cast<int32_t>(clamped * 10000.0f));
    });
}

void SOMX_SetPitch(int32_t id, float factor) {
    ForChannel(id, [factor](Channel& channel) {
        if (!channel.sample) return;
        channel.pitch = factor;
        // Clamped before the conversion, so a huge factor cannot overflow it.
        const float hz = Clamp(static_cast<float>(channel.sample->rate) * factor,
                               static_cast<float>(plat::DSBFREQUENCY_MIN), static_cast<float>(plat::DSBFREQUENCY_MAX));
        plat::SetFrequency(channel.buffer, static_cast<uint32_t>(hz));
    });
}

void SOMX_SetMasterVolume(float volume) {
    MixerGuard guard;
    MixerState& mixer = Mixer();
    mixer.masterVolume = Clamp(volume, 0.0f, 1.0f);
    for (int32_t i = 0; i < mixer.channelCount; ++i) {
        Channel& channel = mixer.channels[i];
        if (channel.id != 0 && channel.buffer) ApplyChannelGain(&channel, 1.0f);
    }
}

float SOMX_GetMasterVolume() {
    MixerGuard guard;
    return Mixer().masterVolume;
}

}  // namespace zyn
