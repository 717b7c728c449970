// audio/refill.cpp - keeping a channel's ring fed: count what the device
// played, finish a sound heard to its end, fill the half that is not
// playing. Feeding thread (and the caller's, from SOMX_Play and
// SOMX_SetActive), always under the lock. Allocates nothing.
#include "audio/playback.h"

#include <cstdint>
#include <cstring>

namespace zyn {

namespace {

bool InHalf(uint32_t position, int32_t half, uint32_t halfBytes) {
    return position >= static_cast<uint32_t>(half) * halfBytes && position < static_cast<uint32_t>(half + 1) * halfBytes;
}

}  // namespace

void RefillChannel(Channel* channel) {
    MixerGuard guard;
    if (!channel->sample || channel->id == 0) return;
    const uint32_t halfBytes = static_cast<uint32_t>(channel->bufferBytes) / 2u;
    int32_t half = channel->nextHalf;
    if (channel->started) {
        uint32_t play = 0, write = 0;
        if (plat::GetCurrentPosition(channel->buffer, &play, &write) < 0) return;
        int64_t advance = static_cast<int64_t>(play) - channel->lastPlayPos;
        if (advance < 0) advance += channel->bufferBytes;
        channel->played += advance;
        if (!channel->looping) {
            channel->remaining -= advance;
            if (channel->remaining < 1) {
                FinishChannel(channel);
                return;
            }
        }
        channel->lastPlayPos = static_cast<int32_t>(play);
        // The half after the one playing, once, and only before the device
        // has begun reading it.
        half = play < halfBytes ? 1 : 0;
        if (channel->nextHalf != half || InHalf(write, half, halfBytes)) return;
    }
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (plat::LockSoundBuffer(channel->buffer, 0, static_cast<uint32_t>(channel->bufferBytes), &first, &firstBytes,
                              &second, &secondBytes, plat::DSBLOCK_ENTIREBUFFER) < 0)
        return;
    if (first && firstBytes >= 2u * halfBytes) {
        FillHalf(static_cast<int32_t>(halfBytes), channel, static_cast<uint8_t*>(first) + half * halfBytes);
        channel->nextHalf = 1 - half;
    }
    plat::UnlockSoundBuffer(channel->buffer, first, firstBytes, second, secondBytes);
}

int32_t FillHalf(int32_t bytes, Channel* channel, uint8_t* destination) {
    switch (channel->sample->kind) {
    case SAMPLE_PCM: return ReadPcm(bytes, channel, destination);
    case SAMPLE_STREAM: return ReadStream(bytes, channel, destination);
    case SAMPLE_DYNAMIC: return ReadSegments(bytes, channel, destination);
    default: std::memset(destination, 0, static_cast<size_t>(bytes)); return 0;
    }
}

int32_t ReadPcm(int32_t bytes, Channel* channel, uint8_t* destination) {
    const Sample* sample = channel->sample;
    int32_t produced = 0;
    // No data at all: silence, even when looping.
    if (sample->length <= 0 || !sample->data) {
        std::memset(destination, 0, static_cast<size_t>(bytes));
        return 0;
    }
    while (produced < bytes) {
        if (channel->readPos >= sample->length || channel->readPos < 0) {
            if (!channel->looping) {
                std::memset(destination + produced, 0, static_cast<size_t>(bytes - produced));
                return produced;
            }
            channel->readPos = 0;
        }
        int32_t count = sample->length - channel->readPos;
        if (count > bytes - produced) count = bytes - produced;
        std::memcpy(destination + produced, sample->data + channel->readPos, static_cast<size_t>(count));
        channel->readPos += count;
        produced += count;
    }
    return produced;
}

}  // namespace zyn
