// audio/channels.cpp - claiming, starting and finishing channels, stopping,
// looping, pausing and the getters. Caller's thread, except FinishChannel,
// which the feeding thread also reaches through refills and fades. Every
// channel field is read and written under the mixer's lock.
#include "audio/playback.h"

#include <cstdint>
#include <climits>

namespace zyn {

namespace {

bool Takes(const Channel& channel, int32_t channelCount) {
    return channel.id == 0 && channel.buffer && channel.bufferChannels == channelCount;
}

// The source's place as a byte offset into PCM of the sample's frames. A
// source reading a stream has its readPos in the compressed file, which is
// no place in PCM at all (and, taken as one, can fall inside a frame and
// shift every later byte): its decoder's sample position is used instead.
int32_t InStepPosition(const Channel& source, const Sample& sample) {
    const int64_t frameBytes = 2 * (sample.channels == 2 ? 2 : 1);
    int64_t position = source.readPos;
    if (source.decoderOpen) {
        const ogg_int64_t frames = ov_pcm_tell(const_cast<OggVorbis_File*>(&source.decoder));
        position = frames < 0 ? 0 : frames * frameBytes;
    }
    if (position < 0) position = 0;
    if (position > INT32_MAX) position = INT32_MAX;
    position -= position % frameBytes;
    return static_cast<int32_t>(position);
}

// A result that hours of play cannot turn negative.
int32_t Count(int64_t value) { return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value); }

// A list channel's `looping` is the segment readers' (1 between fills); the
// caller's switch is lastSegment.
int32_t Looping(const Channel& channel) {
    if (channel.sample && channel.sample->kind == SAMPLE_DYNAMIC) return channel.lastSegment ? 0 : 1;
    return channel.looping;
}

// A list is endless: switched off, the segment being read plays to its end
// and the channel finishes once that is heard (ReadSegments). The result is
// the number of whole passes of the list heard so far.
int32_t SetListLooping(Channel& channel, int32_t looping) {
    const bool wasLooping = !channel.lastSegment;
    channel.lastSegment = looping == 0;
    if (looping) {
        // The end may have been read already: the list goes on after it.
        channel.looping = 1;
        channel.remaining = -1;
        return 1;
    }
    if (!wasLooping) return 0;
    const int64_t passBytes = ListByteLength(channel.sample);
    return passBytes > 0 ? Count(channel.played / passBytes) : 0;
}

}  // namespace

int64_t SampleByteLength(const Sample* sample) {
    switch (sample->kind) {
    case SAMPLE_PCM: return sample->length;
    case SAMPLE_STREAM: return sample->decodedLength;
    case SAMPLE_DYNAMIC: return -1;
    default: return 0;
    }
}

Channel* ClaimChannel(int32_t channelCount) {
    MixerGuard guard;
    MixerState& mixer = Mixer();
    // Every configured record, in index order. A search that stopped at
    // record 31 would never reach the stereo records of more than 36
    // channels, nor any mono record past 31.
    Channel* found = nullptr;
    for (int32_t i = 0; i < mixer.channelCount && !found; ++i)
        if (Takes(mixer.channels[i], channelCount)) found = &mixer.channels[i];
    if (!found) {
        MixerLog("SOMX No free mixing channels available for %d chan sample!\n", channelCount);
        return nullptr;
    }
    found->id = NextChannelId();
    found->started = false;
    found->fadeSpeed = 0.0f;
    found->fadeLevel = 1.0f;
    found->currentSegment = nullptr;
    found->segmentIndex = 0;
    found->lastSegment = false;
    return found;
}

int32_t StartChannel(Sample* sample, float volume, float pan, uint32_t flags, Channel* source) {
    if (!sample) return 0;
    // Held from the count of instances to the start: the feeding thread
    // finishes channels (and counts instances down) under the lock, and it
    // skips the claimed record until `started`, when every field is in place.
    MixerGuard guard;
    if (sample->kind != SAMPLE_DYNAMIC && sample->instances >= kMaxInstances) return 0;
    Channel* channel = ClaimChannel(sample->channels);
    if (!channel) return 0;
    const int32_t id = channel->id;
    channel->readPos = 0;
    channel->sample = sample;
    channel->volume = volume;
    channel->pitch = 1.0f;
    channel->pan = pan;
    channel->looping = (flags & PLAY_LOOP) ? 1 : 0;
    channel->paused = 0;
    channel->remaining = channel->looping ? -1 : SampleByteLength(sample);
    if (sample->kind == SAMPLE_STREAM) {
        // A stream that does not open plays silence for its length.
        if (OpenStream(channel) && source && source->decoderOpen)
            ov_pcm_seek(&channel->decoder, ov_pcm_tell(&source->decoder));
    } else if (source) {
        channel->readPos = InStepPosition(*source, *sample);
    }
    channel->lastPlayPos = 0;
    channel->nextHalf = 0;
    channel->played = source ? source->played : 0;
    channel->started = false;
    RefillChannel(channel);
    SOMX_SetVolume(id, volume);
    SOMX_SetPan(id, pan);
    plat::SetCurrentPosition(channel->buffer, 0);
    plat::PlaySoundBuffer(channel->buffer, 0, 0, plat::DSBPLAY_LOOPING);
    plat::SetFrequency(channel->buffer, static_cast<uint32_t>(static_cast<int64_t>(static_cast<float>(sample->rate) * 1.0f)));
    channel->started = true;
    sample->instances += 1;
    Mixer().playingCount += 1;
    if (Mixer().keepAlive) plat::StopSoundBuffer(Mixer().keepAlive);
    return id;
}

int32_t PlayInSync(Sample* sample, float volume, float pan, uint32_t flags, Channel* source) {
    return StartChannel(sample, volume, pan, flags, source);
}

int32_t SOMX_Play(Sample* sample, float volume, float pan, uint32_t flags) {
    return StartChannel(sample, volume, pan, flags, nullptr);
}

void FinishChannel(Channel* channel) {
    if (!channel) return;
    MixerGuard guard;
    if (!channel->sample) return;
    MixerState& mixer = Mixer();
    if (channel->decoderOpen) CloseStream(channel);
    channel->sample->instances -= 1;
    mixer.playingCount -= 1;
    if (mixer.playingCount <= 0 && mixer.keepAlive) plat::PlaySoundBuffer(mixer.keepAlive, 0, 0, plat::DSBPLAY_LOOPING);
    plat::StopSoundBuffer(channel->buffer);
    channel->id = 0;
    channel->sample = nullptr;
    channel->currentSegment = nullptr;
}

void SOMX_Stop(int32_t id) {
    if (id == -1) {
        MixerGuard guard;
        MixerState& mixer = Mixer();
        for (int32_t i = 0; i < mixer.channelCount; ++i) {
            const Channel& channel = mixer.channels[i];
            if (channel.buffer && channel.id != 0) SOMX_Stop(channel.id);
        }
        return;
    }
    MixerGuard guard;
    FinishChannel(FindChannel(id));
}

int32_t SOMX_SetLooping(int32_t id, int32_t loop) {
    MixerGuard guard;
    Channel* channel = FindChannel(id);
    if (!channel || !channel->sample) return 0;
    const int32_t looping = loop ? 1 : 0;
    if (channel->sample->kind == SAMPLE_DYNAMIC) return SetListLooping(*channel, looping);
    if (looping == channel->looping) return looping;
    channel->looping = looping;
    if (looping) {
        channel->remaining = -1;
        return 1;
    }
    const int64_t length = SampleByteLength(channel->sample);
    if (length == 0) {
        channel->remaining = -channel->played;
        return Count(channel->played);
    }
    // The pass being heard plays to its end.
    channel->remaining = length - channel->played % length;
    return Count(channel->played / length);
}

void SOMX_SetPaused(int32_t id, int32_t paused) {
    const int32_t value = paused ? 1 : 0;
    ForChannel(id, [value](Channel& channel) {
        if (value == channel.paused) return;
        channel.paused = value;
        // The ring stays where it is: play goes on where it stopped.
        if (value)
            plat::StopSoundBuffer(channel.buffer);
        else
            plat::PlaySoundBuffer(channel.buffer, 0, 0, plat::DSBPLAY_LOOPING);
    });
}

float SOMX_GetPitch(int32_t id) { return ReadChannel(id, 0.0f, [](const Channel& c) { return c.pitch.load(); }); }
float SOMX_GetVolume(int32_t id) { return ReadChannel(id, 0.0f, [](const Channel& c) { return c.volume.load(); }); }
float SOMX_GetPan(int32_t id) { return ReadChannel(id, 0.0f, [](const Channel& c) { return c.pan.load(); }); }
int32_t SOMX_GetLooping(int32_t id) { return ReadChannel(id, -1, [](const Channel& c) { return Looping(c); }); }
int32_t SOMX_GetPaused(int32_t id) { return ReadChannel(id, -1, [](const Channel& c) { return c.paused.load(); }); }
int32_t SOMX_GetState(int32_t id) {
    return ReadChannel(id, CHANNEL_STOPPED, [](const Channel& c) { return c.paused ? CHANNEL_PAUSED : CHANNEL_PLAYING; });
}

}  // namespace zyn
