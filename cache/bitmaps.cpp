// cache/bitmaps.cpp - the bitmap table's services: blank surfaces, bitmaps
// decoded by the plug-in, frame selection and the shutdown flush. Main
// thread only; animation descriptors are read in animation.cpp. Nothing a
// record has handed out is freed before the flush: the game may hold it.
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "cache/cache.h"
#include "cache/fault_lines.h"
#include "cache/plugin.h"
#include "cache/storage.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

bool EndsWithZan(const char* path) {
    const size_t length = std::strlen(path);
    return length >= 3 && std::memcmp(path + length - 3, "zan", 3) == 0;
}

// Off while the frame buffer's entry is looked up (CacheFrameBufferEntry).
bool faultLines = true;

unsigned BudgetMiB() { return static_cast<unsigned>(PixelBudgetBytes() >> 20); }

// A blank store for the game, counted against the pixel budget.
uint32_t* NewBudgetedStore(const char* name, int32_t width, int32_t height) {
    bool overBudget = false;
    uint32_t* pixels = NewBudgetedPixelStore(width, height, &overBudget);
    if (overBudget)
        Log("WARN: CreateSurface '%s' %dx%d: over the pixel budget (%u MiB)\n", name ? name : "", width, height,
            BudgetMiB());
    else if (!pixels)
        Log("WARN: CreateSurface '%s' %dx%d: no pixels for that size\n", name ? name : "", width, height);
    return pixels;
}

// A kept store is counted still; a new one is counted from now on.
uint32_t* NewFrameBufferStore(int32_t width, int32_t height) {
    if (uint32_t* reused = ReuseKeptHostStore(width, height)) {
        std::memset(reused, 0, static_cast<size_t>(StoreBytes(width, height)));
        return reused;
    }
    uint32_t* pixels = NewPixelStore(width, height);
    if (pixels) CountPixelBytes(StoreBytes(width, height));
    return pixels;
}

Surface* MakeSurface(const char* name, int32_t width, int32_t height, bool budgeted) {
    Surface* record = FindBitmap(name);
    if (record && record->pixels) return record;
    if (!record) {
        record = NextBitmapRecord(name);
        if (IsSpareRecord(record)) return record;
        record->name = CopyName(name);
    }
    // A record found without pixels (a failed load, or an animation showing
    // a frame that failed) keeps its frames: the game may hold them.
    uint32_t* pixels = budgeted ? NewBudgetedStore(name, width, height) : NewFrameBufferStore(width, height);
    record->pixels = pixels;
    record->width = pixels ? width : 0;
    record->height = pixels ? height : 0;
    record->hasAlpha = 0;
    record->alphaIsMask = 0;
    record->decoderOwned = 0;
    record->hwSurface = 0;
    // SelectFrame may swap an animation's store out; the cache keeps it. The
    // animation shows it until another frame is selected, so it is never
    // given to another record.
    if (pixels && record->animFrames) KeepShownStore(pixels);
    if (!pixels && !budgeted)
        Log("WARN: CreateSurface '%s' %dx%d: no pixels for that size\n", name ? name : "", width, height);
    return record;
}

// The usual failure line for a descriptor that cannot be read.
FILE* OpenDescriptor(const char* path) {
    FILE* file = plat::OpenResourceFile(path);
    if (!file) {
        Log("failed: bad or unfound file\n");
        LogFault(OpenFault(path));
    }
    return file;
}

}  // namespace

void GiveBackDecoderStore(uint32_t* pixels) {
    const ImageToolInterface* tool = ImageTool();
    if (!pixels || !tool) return;
    ImageRecord record{};
    record.pixels = reinterpret_cast<uint8_t*>(pixels);
    tool->ImageRelease(&record);
}

void ReleaseFrameArray(Surface* frames, int32_t count) {
    if (!frames) return;
    for (int32_t i = 0; i < count; ++i) {
        GiveBackDecoderStore(frames[i].pixels);
        ReleaseName(frames[i].name);
    }
    std::free(frames);
}

Surface* CreateSurface(const char* name, int32_t width, int32_t height) {
    return MakeSurface(name, width, height, true);
}

Surface* CacheFrameBufferEntry(const char* name) {
    faultLines = false;
    Surface* record = CacheBitmap(name);
    faultLines = true;
    return record;
}

Surface* CreateFrameBufferSurface(const char* name, int32_t width, int32_t height) {
    return MakeSurface(name, width, height, false);
}

void LoadBitmapInto(Surface* record, const char* path, bool quiet, const char* faultContext) {
    std::memset(record, 0, sizeof *record);
    record->name = CopyName(path);
    if (RefusedBefore(path)) {
        Log("failed: '%s' is over the pixel budget (%u MiB)\n", path, BudgetMiB());
        return;
    }
    const ImageToolInterface* tool = ImageTool();
    ImageRecord image{};
    const bool loaded = tool && path && tool->ImageLoad(&image, path);
    if (!loaded || !image.pixels || image.width < 1 || image.height < 1) {
        // A decoder claiming success without a picture gives nothing to draw.
        if (loaded && image.pixels) tool->ImageRelease(&image);
        Log("failed: bad or unfound file\n");
        if (path && faultLines) LogFault((faultContext ? faultContext : "") + ImageFileFault(path, tool != nullptr));
        return;
    }
    if (!TakePixelBytes(StoreBytes(image.width, image.height))) {
        tool->ImageRelease(&image);
        RememberRefusal(path, StoreBytes(image.width, image.height));
        Log("failed: '%s' is over the pixel budget (%u MiB)\n", path, BudgetMiB());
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
        if (FILE* file = OpenDescriptor(path)) {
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
        // The record's pixels are one frame's, or a store the cache keeps.
        ReleaseFrameArray(record->animFrames, record->animFrameCount);
        record->animFrames = nullptr;
        record->animFrameCount = 0;
    } else if (record->decoderOwned) {
        GiveBackDecoderStore(record->pixels);
    } else {
        ReleasePixelStore(record->pixels);
    }
    record->pixels = nullptr;
}

void EmptyBitmapRecord(Surface* record) {
    if (record->animFrames) {
        KeepFrames(record->animFrames, record->animFrameCount);
    } else if (record->decoderOwned) {
        KeepDecoderStore(record->pixels);
    } else {
        KeepHostStore(record->pixels, record->width, record->height);
    }
    char* name = record->name;
    std::memset(record, 0, sizeof *record);
    record->name = name;
}

void FlushBitmapCache() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.bitmapCount && i < kBitmapRecords; ++i) ReleaseBitmapRecord(&cache.bitmaps[i]);
    ReleaseKeptStores();
}

void ReleaseBitmapNames() {
    CacheStorage& cache = GetCacheStorage();
    for (int32_t i = 0; i < cache.bitmapCount && i < kBitmapRecords; ++i) {
        ReleaseName(cache.bitmaps[i].name);
        cache.bitmaps[i].name = nullptr;
    }
}

}  // namespace zyn
