// audio/update.cpp - the periodic pass that advances fades and refills every
// channel, and suspending/resuming all channels. SOMX_Update runs on the
// feeding thread (or the caller's, without one); one pass at a time, each
// channel's step under the lock, so the caller waits at most one refill.
#include "audio/playback.h"

#include <cstdint>

#include "platform/os.h"

namespace zyn {

namespace {

thread_local bool updating = false;  // this thread is inside SOMX_Update

// Seconds since the previous pass. The first pass takes its time base and
// its current time from one reading, so it finds 0.
float ElapsedSeconds() {
    MixerState& mixer = Mixer();
    // Read as a bookkeeper: a pass on the main thread (no feeding thread)
    // must not move a virtual clock on, as the thread's own reads do not.
    const uint32_t now = plat::PeekTickMs();
    if (!mixer.lastUpdateTaken) {
        mixer.lastUpdateMs = now;
        mixer.lastUpdateTaken = true;
    }
    const uint32_t elapsedMs = now - mixer.lastUpdateMs;
    mixer.lastUpdateMs = now;
    return static_cast<float>(elapsedMs) * 0.001f;
}

void UpdateChannel(Channel* channel, float dt) {
    MixerGuard guard;
    if (!channel->buffer || channel->id == 0 || !channel->started) return;
    if (channel->fadeSpeed == 0.0f) {
        RefillChannel(channel);
        return;
    }
    const float speed = channel->fadeSpeed;
    const float fadeLevel = channel->fadeLevel + dt * speed;
    channel->fadeLevel = fadeLevel;
    const float level = fadeLevel < 0.0f ? 0.0f : (fadeLevel > 1.0f ? 1.0f : fadeLevel);
    const int32_t id = channel->id;
    if (speed > 0.0f && fadeLevel >= 1.0f) {
        MixerLog("#%d '%s' hit one, removing fade mod\n", id, SampleName(channel->sample));
        channel->fadeLevel = 1.0f;
        channel->fadeSpeed = 0.0f;
        ApplyChannelGain(channel, 1.0f);
    } else if (speed < 0.0f && fadeLevel <= 0.0f) {
        MixerLog("#%d '%s' hit zero, stopping\n", id, SampleName(channel->sample));
        channel->fadeSpeed = 0.0f;
        channel->fadeLevel = 0.0f;
        FinishChannel(channel);
    } else {
        ApplyChannelGain(channel, level);
        RefillChannel(channel);
    }
}

}  // namespace

void SOMX_Update() {
    // The pass's lines reach the sink at its end, still inside this call:
    // an update the sink asks for then would wait for itself.
    if (updating) return;
    updating = true;
    {
        // Delivered once the mark is cleared, so that a sink on this
        // thread never holds up another thread's update either.
        LogHold hold;
        MixerState& mixer = Mixer();
        bool idle = false;
        while (!mixer.updateBusy.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
            idle = false;
            plat::SleepMs(5);
        }
        const float dt = ElapsedSeconds();
        if (dt != 0.0f) {
            for (int32_t i = 0; i < mixer.channelCount; ++i) UpdateChannel(&mixer.channels[i], dt);
        }
        mixer.updateBusy.store(false, std::memory_order_release);
    }
    updating = false;
}

void SOMX_SetActive(bool active) {
    MixerGuard guard;
    MixerState& mixer = Mixer();
    if (active == mixer.active) return;
    mixer.active = active;
    for (int32_t i = 0; i < mixer.channelCount; ++i) {
        Channel& channel = mixer.channels[i];
        if (!channel.buffer) continue;
        if (!active) {
            plat::StopSoundBuffer(channel.buffer);
        } else if (channel.id != 0 && !channel.paused) {
            plat::RestoreSoundBuffer(channel.buffer);
            plat::PlaySoundBuffer(channel.buffer, 0, 0, plat::DSBPLAY_LOOPING);
            RefillChannel(&channel);
        }
    }
}

}  // namespace zyn
