// cache/storage.cpp - the cache's one storage block and its two hooks.
// Main thread only.
#include "cache/storage.h"

#include <cstring>

#include "base/log.h"
#include "cache/cache.h"

namespace zyn {

namespace {
CacheStorage storage;
PrepareHookFn prepareHook = nullptr;
SoundLoadHookFn soundLoadHook = nullptr;
}  // namespace

CacheStorage& GetCacheStorage() { return storage; }

void ClearCacheStorage() {
    Log("> cache root %d bytes\n", static_cast<int>(sizeof storage));
    std::memset(&storage, 0, sizeof storage);
    ResetPixelBytesHeld();
}

void InstallCacheHooks(PrepareHookFn prepare, SoundLoadHookFn soundLoad) {
    prepareHook = prepare;
    soundLoadHook = soundLoad;
}

PrepareHookFn PrepareHook() { return prepareHook; }
SoundLoadHookFn SoundLoadHook() { return soundLoadHook; }

}  // namespace zyn
