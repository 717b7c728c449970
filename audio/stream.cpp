// audio/stream.cpp - Ogg streams decoded while they play, straight into the
// ring. Each channel has its own decoder reading the compressed file held
// in its current sample, at the channel's readPos. Under the lock (refills
// hold it; opening and closing take it).
#include "audio/playback.h"

#include <cstdint>
#include <cstring>

namespace zyn {

namespace {

size_t ReadCallback(void* destination, size_t size, size_t count, void* source) {
    Channel* channel = static_cast<Channel*>(source);
    const Sample* sample = channel->sample;
    if (!sample || !sample->data || channel->readPos < 0 || channel->readPos >= sample->length) return 0;
    size_t bytes = size * count;
    const size_t left = static_cast<size_t>(sample->length - channel->readPos);
    if (bytes > left) bytes = left;
    std::memcpy(destination, sample->data + channel->readPos, bytes);
    channel->readPos += static_cast<int32_t>(bytes);
    return bytes;
}

// Only positions inside the file (its end included) are taken: the reads
// that follow stay within it.
int SeekCallback(void* source, ogg_int64_t offset, int origin) {
    Channel* channel = static_cast<Channel*>(source);
    const int64_t length = channel->sample ? channel->sample->length : 0;
    int64_t target;
    switch (origin) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = channel->readPos + offset; break;
    case SEEK_END: target = length + offset; break;
    default: return -1;
    }
    if (target < 0 || target > length) return -1;
    channel->readPos = static_cast<int32_t>(target);
    return 0;
}

int CloseCallback(void*) { return 0; }

long TellCallback(void* source) { return static_cast<Channel*>(source)->readPos; }

const ov_callbacks kChannelFile = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

// ov_read asks for at most an int's worth; a half is far less.
void Silence(uint8_t* destination, int32_t bytes) { std::memset(destination, 0, static_cast<size_t>(bytes)); }

}  // namespace

bool OpenStream(Channel* channel) {
    MixerGuard guard;
    if (channel->decoderOpen) CloseStream(channel);
    channel->readPos = 0;
    if (ov_open_callbacks(channel, &channel->decoder, nullptr, 0, kChannelFile) < 0) {
        MixerLog("cb: Input does not appear to be an Ogg bitstream.\n");
        return false;
    }
    channel->decoderOpen = true;
    return true;
}

void CloseStream(Channel* channel) {
    MixerGuard guard;
    if (!channel->decoderOpen) return;
    ov_clear(&channel->decoder);
    channel->decoderOpen = false;
}

int32_t ReadStream(int32_t bytes, Channel* channel, uint8_t* destination) {
    int32_t produced = 0;
    int32_t errors = 0;
    // A stream that gives nothing right after a rewind would spin for ever.
    bool emptySinceRewind = false;
    if (!channel->decoderOpen) {
        Silence(destination, bytes);
        return 0;
    }
    while (produced < bytes) {
        int bitstream = 0;
        const long got = ov_read(&channel->decoder, reinterpret_cast<char*>(destination + produced), bytes - produced,
                                 0, 2, 1, &bitstream);
        if (got == 0) {
            if (!channel->looping || emptySinceRewind || ov_pcm_seek(&channel->decoder, 0) != 0) break;
            emptySinceRewind = true;
        } else if (got < 0) {
            if (errors > 32) break;
            errors += 1;
        } else {
            produced += static_cast<int32_t>(got);
            errors = 0;
            emptySinceRewind = false;
        }
    }
    Silence(destination + produced, bytes - produced);
    return produced;
}

}  // namespace zyn
