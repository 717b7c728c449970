// audio/dyn_switch.cpp - moving a channel's segment music to another list:
// queued behind the segment playing, cut, or cross-faded on a second
// channel. Caller's thread; the whole switch is made under the lock, so the
// feeding thread never sees one channel faded and the other not, or the ids
// half swapped.
#include "audio/playback.h"

#include <cinttypes>
#include <cstdint>

namespace zyn {

namespace {

// The new channel rises from silence while the old one holds its level for
// a while (its fade starts above 1) and then falls; they trade ids so that
// the caller's id follows the music.
void CrossFade(Channel* old, int32_t newId, float speed) {
    Channel* fresh = FindChannel(newId);
    fresh->fadeLevel = 0.001f;
    fresh->fadeSpeed = speed;
    plat::SetVolume(fresh->buffer, plat::DSBVOLUME_MIN);
    old->fadeLevel = 2.3f;
    old->fadeSpeed = -speed;
    const int32_t callerId = old->id;
    fresh->id = callerId;
    old->id = newId;
}

void LogSwitch(int32_t id, const Sample* list, int32_t startSegment, int32_t transition) {
    MixerState& mixer = Mixer();
    if (id == mixer.lastSwitchedChannel) return;
    MixerLog("SOMX CHANNEL changed %d -> %d !\n", mixer.lastSwitchedChannel, id);
    MixerLog("new SAMPLE %" PRIXPTR " start seg %d trans %d !\n", reinterpret_cast<uintptr_t>(list), startSegment,
             transition);
    if (list) MixerLog("dynSAMPLE %s\n", SampleName(list));
    mixer.lastSwitchedChannel = id;
}

}  // namespace

void SOMX_DynSwitchSample(int32_t id, Sample* list, int32_t startSegment, int32_t transition) {
    MixerGuard guard;
    LogSwitch(id, list, startSegment, transition);
    if (!list) {
        MixerLog("SOMX_DynSwitchSample: no dynamic sample defined!\n");
        return;
    }
    Channel* channel = FindChannel(id);
    if (!channel) return;
    if (!channel->sample) {
        channel->sample = list;
        MixerLog("SOMX set new dynamic segment sample: where did the last one disappear (chan %d)?\n", id);
    }
    if (channel->sample->kind != SAMPLE_DYNAMIC || list->segmentCount == 0) return;

    if (transition & TRANSITION_CUT) {
        const int32_t newId = SOMX_Play(list, channel->volume, channel->pan, 0);
        if (newId == 0) return;
        SOMX_Stop(id);
        FindChannel(newId)->id = id;
    } else if (transition & TRANSITION_SLOW_CROSSFADE) {
        const int32_t newId = SOMX_Play(list, channel->volume, channel->pan, 0);
        if (newId != 0) CrossFade(channel, newId, 0.2f);
    } else if ((transition & TRANSITION_CROSSFADE) && (transition & TRANSITION_IN_STEP)) {
        const int32_t newId = PlayInSync(list, channel->volume, channel->pan, 0, channel);
        if (newId != 0) CrossFade(channel, newId, 1.0f);
    } else if (transition & TRANSITION_CROSSFADE) {
        const int32_t newId = SOMX_Play(list, channel->volume, channel->pan, 0);
        if (newId != 0) CrossFade(channel, newId, 1.0f);
    } else {
        // The segment playing now plays to its end; the next one is the new
        // list's. The channel's count of instances goes with it.
        channel->sample->instances -= 1;
        list->instances += 1;
        channel->sample = list;
        channel->segmentIndex = 0;
    }
}

}  // namespace zyn
