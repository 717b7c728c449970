// cache/bitmaps.cpp - the bitmap table's services: blank surfaces, bitmaps
// decoded by the plug-in, frame selection and the shutdown flush. Main
// thread only; animation descriptors are read in animation.cpp.
#include <cstdlib>
#include <cstring>

#include "cache/cache.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "host/log.h"

namespace zyn {

namespace {

bool EndsWithZan(const char* path) {
    const size_t length = std::strlen(path);
    return length >= 3 && std::memcmp(path + length - 3, "zan", 3) == 0;
}

void GiveBackDecoderStore(uint32_t* pixels) {
    const ImageToolInterface* tool = ImageTool();
    if (!pixels || !tool) return;
    ImageRecord record{};
    record.pixels = reinterpret_cast<uint8_t*>(pixels);
    tool->ImageRelease(&record);
}

void ReleaseFrames(Surface* record) {
    if (record->animFrames) {
        for (int32_t i = 0; i < record->animFrameCount; ++i) {
            Surface& frame = record->animFrames[i];
            GiveBackDecoderStore(frame.pixels);
            ReleaseName(frame.name);
        }
        std::free(record->animFrames);
    }
    record->animFrames = nullptr;
    record->animFrameCount = 0;
}

}  // namespace

Surface* CreateSurface(const char* name, int32_t width, int32_t height) {
    Surface* record = FindBitmap(name);
    if (record && record->pixels) return record;
    if (record) {
        // A failed load or an animation without pictures: the new store is
        // to be the only thing it owns.
        EmptyBitmapRecord(record);
    } else {
        record = NextBitmapRecord(name);
        if (IsSpareRecord(record)) return record;
        record->name = CopyName(name);
    }
    record->pixels = NewPixelStore(width, height);
    record->width = record->pixels ? width : 0;
    record->height = record->pixels ? height : 0;
    record->hasAlpha = 0;
    record->alphaIsMask = 0;
    record->decoderOwned = 0;
    record->hwSurface = 0;
    if (!record->pixels)
        Log("WARN: CreateSurface '%s' %dx%d: no pixels for that size\n", name ? name : "", width, height);
    return record;
}

void LoadBitmapInto(Surface* record, const char* path, bool quiet) {
    std::memset(record, 0, sizeof *record);
    record->name = CopyName(path);
    const ImageToolInterface* tool = ImageTool();
    ImageRecord image{};
    const bool loaded = tool && path && tool->ImageLoad(&image, path);
    if (!loaded || !image.pixels || image.width < 1 || image.height < 1) {
        // A decoder claiming success without a picture gives nothing to draw.
        if (loaded && image.pixels) tool->ImageRelease(&image);
        Log("failed: bad or unfound file\n");
        return;
    }
    record->width = image.width;
    record->height = image.height;
    record->pixels = reinterpret_cast<uint32_t*>(image.pixels);
    record->decoderOwned = 1;
    record->alphaIsMask = 0;
    record->hasAlpha = (image.flags & IMAGE_HAS_ALPHA) ? 1 : 0;
    const PrepareHookFn prepare = PrepareHook();
    if (prepare && !prepare(record)) {
        Log("failed: unable to create hw surface\n");
        return;
    }
    if (!quiet) Log("(%dx%dx%d)\n", record->width, record->height, image.bitsPerPixel);
}

Surface* CacheBitmap(const char* path) {
    if (!path) {
        Log("WARN: CacheBitmap without a path\n");
        return SpareRecord<Surface>();
    }
    if (Surface* found = FindBitmap(path)) return found;
    Surface* record = NextBitmapRecord(path);
    if (IsSpareRecord(record)) return record;
    if (EndsWithZan(path)) {
        record->name = CopyName(path);
        Log("..caching bitmap '%s' ", path);
        if (FILE* file = std::fopen(path, "rb")) {
            ReadAnimation(record, file);
            std::fclose(file);
        }
        return record;
    }
    Log("..caching bitmap '%s' ", path);
    LoadBitmapInto(record, path, false);
    return record;
}

void SelectFrame(Surface* animation, int32_t frame) {
    if (!animation || animation->animFrameCount <= 0 || !animation->animFrames) return;
    int32_t k = frame % animation->animFrameCount;
    if (k < 0) k += animation->animFrameCount;  // -1 is the last frame
    const Surface& chosen = animation->animFrames[k];
    animation->width = chosen.width;
    animation->height = chosen.height;
    animation->hasAlpha = chosen.hasAlpha;
    animation->alphaIsMask = chosen.alphaIsMask;
    animation->pixels = chosen.pixels;
    animation->hwSurface = chosen.hwSurface;
}

void ReleaseBitmapRecord(Surface* record) {
    ReleaseName(record->name);
    record->name = nullptr;
    if (record->animFrames) {
        ReleaseFrames(record);  // the record's pixels are one frame's
    } else if (record->decoderOwned) {
        GiveBackDecoderStore(record->pixels);
    } else {
        ReleasePixelStore(record->pixels);
    }
    record->pixels = nullptr;
}

void EmptyBitmapRecord(Surface* record) {
    char* name = record->name;
    record->name = nullptr;
    ReleaseBitmapRecord(record);
    record->name = name;
}

void FlushBitmapCache() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.bitmapCount && i < 256; ++i) ReleaseBitmapRecord(&cache.bitmaps[i]);
}

void ReleaseBitmapNames() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.bitmapCount && i < 256; ++i) {
        ReleaseName(cache.bitmaps[i].name);
        cache.bitmaps[i].name = nullptr;
    }
}

}  // namespace zyn
