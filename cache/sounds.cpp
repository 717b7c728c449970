// cache/sounds.cpp - the sound table: records named by path, loaded through
// the sound hook (the mixer's loader), and loaded again when the mixer has
// freed its samples under them. Main thread only; the samples belong to the
// mixer, the cache owns only the names.
#include "base/log.h"
#include "cache/cache.h"
#include "cache/storage.h"

namespace zyn {

SoundEntry* CacheSound(const char* path) {
    if (!path) {
        Log("WARN: CacheSound without a path\n");
        return SpareRecord<SoundEntry>();
    }
    if (SoundEntry* found = FindSound(path)) return found;
    SoundEntry* sound = NextSoundRecord(path);
    if (IsSpareRecord(sound)) return sound;
    *sound = SoundEntry{};
    sound->name = CopyName(path);
    Log("..caching sound '%s' ", path);
    const SoundLoadHookFn load = SoundLoadHook();
    if (load && load(sound)) {
        // A rate of 0 would divide by zero; such a sound lasts no time.
        const double seconds = sound->rate > 0 ? static_cast<double>(sound->length) / sound->rate : 0.0;
        Log("(%dHz %.2f secs)\n", sound->rate, seconds);
    } else {
        Log("failed, bad or unfound file.\n");
    }
    return sound;
}

void ForgetSoundSamples() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.soundCount && i < kSoundRecords; ++i) cache.sounds[i].sample = nullptr;
}

void ReloadForgottenSound(SoundEntry* sound) {
    if (!sound || sound->sample || !sound->name || IsSpareRecord(sound)) return;
    if (const SoundLoadHookFn load = SoundLoadHook()) load(sound);
}

void FlushSoundCache() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.soundCount && i < kSoundRecords; ++i) {
        ReleaseName(cache.sounds[i].name);
        cache.sounds[i].name = nullptr;
    }
}

}  // namespace zyn
