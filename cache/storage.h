// cache/storage.h - the cache's one fixed storage block: the bitmap, sound
// and font tables and their counts. Emptied once at core start-up; records
// are never freed or reused before the shutdown flush. Main thread only.
#pragma once

#include <cstdint>

#include <zynor/font.h>
#include <zynor/sound.h>
#include <zynor/surface.h>

namespace zyn {

constexpr int32_t kBitmapRecords = 256;
constexpr int32_t kSoundRecords = 128;
constexpr int32_t kFontRecords = 32;

struct CacheStorage {
    Surface bitmaps[kBitmapRecords];
    SoundEntry sounds[kSoundRecords];
    BitmapFont fonts[kFontRecords];
    int32_t bitmapCount;
    int32_t soundCount;
    int32_t fontCount;
};

// The block's size is part of the start-up log: 347788 bytes on 32-bit targets.
static_assert(sizeof(void*) != 4 || sizeof(CacheStorage) == 347788, "cache block layout");

CacheStorage& GetCacheStorage();
// Logs "> cache root %d bytes\n" with sizeof(CacheStorage) and zero-fills it.
void ClearCacheStorage();

// Hooks installed by start-up before the program is loaded.
using PrepareHookFn = bool (*)(Surface* surface);
using SoundLoadHookFn = bool (*)(SoundEntry* sound);
void InstallCacheHooks(PrepareHookFn prepare, SoundLoadHookFn soundLoad);
PrepareHookFn PrepareHook();
SoundLoadHookFn SoundLoadHook();

}  // namespace zyn
