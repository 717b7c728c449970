// audio/playback.h - the channel operations shared by playback, refill,
// streaming and segment music. Every function here takes the mixer's lock
// itself where it touches a channel; the lock is recursive, so callers that
// already hold it may call them.
#pragma once

#include <cstdint>

#include "audio/mixer.h"

namespace zyn {

// Calls f(id) for every configured channel with an id and a sample: what
// the setters do when given -1.
template <class F>
void ForEachPlayingChannel(F f) {
    MixerGuard guard;
    MixerState& mixer = Mixer();
    for (int32_t i = 0; i < mixer.channelCount; ++i)
        if (mixer.channels[i].id != 0 && mixer.channels[i].sample) f(mixer.channels[i].id);
}

// What a setter does to a channel: f(channel) under the lock for the one
// with this id, or for every channel with an id and a sample when id is -1.
template <class F>
void ForChannel(int32_t id, F f) {
    if (id == -1) {
        ForEachPlayingChannel([&f](int32_t each) { ForChannel(each, f); });
        return;
    }
    MixerGuard guard;
    if (Channel* channel = FindChannel(id)) f(*channel);
}

// What a getter returns: get(channel) under the lock, or the unmatched
// id's value.
template <class T, class G>
T ReadChannel(int32_t id, T unmatched, G get) {
    MixerGuard guard;
    const Channel* channel = FindChannel(id);
    return channel ? get(*channel) : unmatched;
}

// A sample's name for log lines; "" for the spare record, which has none.
inline const char* SampleName(const Sample* sample) { return sample && sample->name ? sample->name : ""; }

// ---- channels ----
// SOMX_Play with the source's position when source is set (PlayInSync).
int32_t StartChannel(Sample* sample, float volume, float pan, uint32_t flags, Channel* source);
int32_t PlayInSync(Sample* sample, float volume, float pan, uint32_t flags, Channel* source);

// ---- volume ----
float VolumeCurve(float gain);
// Hundredths of a decibel for a gain, clamped to 0..1 first.
int32_t Attenuation(float gain);
// Master x volume x factor through the curve, sent to the channel's buffer.
void ApplyChannelGain(Channel* channel, float factor);

// ---- refill ----
int32_t FillHalf(int32_t bytes, Channel* channel, uint8_t* destination);
int32_t ReadPcm(int32_t bytes, Channel* channel, uint8_t* destination);

// ---- streams ----
int32_t ReadStream(int32_t bytes, Channel* channel, uint8_t* destination);

// ---- segment lists ----
class JoinLog;  // what one fill logs of its joins
Sample* CurrentSegment(Channel* channel);
Sample* NextSegment(Channel* channel, JoinLog& log);
int32_t ReadSegments(int32_t bytes, Channel* channel, uint8_t* destination);
// Bytes of one pass of the list: its PCM and stream segments laid end to end.
int64_t ListByteLength(const Sample* list);

}  // namespace zyn
