// cache/kept_stores.cpp - stores that no record owns any more but that the
// game may still hold (a frame array it reached through animFrames, an old
// frame buffer's pixels, a blank store an animation swaps in and out). They
// are released with the bitmap flush, never before. Main thread only.
#include <vector>

#include "cache/cache.h"

namespace zyn {

namespace {

// A host store an animation record may still show is never handed out
// again: only an old frame buffer's store, which no record shows, is.
enum class StoreKind { host, shown, decoder, frames };

struct KeptStore {
    void* store;
    StoreKind kind;
    int32_t frameCount;  // frames only
    uint64_t bytes;      // host stores: reused by a later store of that size
};

std::vector<KeptStore> kept;

void Release(const KeptStore& k) {
    switch (k.kind) {
    case StoreKind::host:
    case StoreKind::shown:
        ReleasePixelStore(static_cast<uint32_t*>(k.store));
        break;
    case StoreKind::decoder:
        GiveBackDecoderStore(static_cast<uint32_t*>(k.store));
        break;
    case StoreKind::frames:
        ReleaseFrameArray(static_cast<Surface*>(k.store), k.frameCount);
        break;
    }
}

}  // namespace

void KeepHostStore(uint32_t* pixels, int32_t width, int32_t height) {
    if (pixels) kept.push_back({pixels, StoreKind::host, 0, StoreBytes(width, height)});
}

void KeepShownStore(uint32_t* pixels) {
    if (pixels) kept.push_back({pixels, StoreKind::shown, 0, 0});
}

void KeepDecoderStore(uint32_t* pixels) {
    if (pixels) kept.push_back({pixels, StoreKind::decoder, 0, 0});
}

void KeepFrames(Surface* frames, int32_t count) {
    if (frames) kept.push_back({frames, StoreKind::frames, count, 0});
}

namespace {

// The index of a kept host store of exactly that size, or kept.size().
size_t FindHostStore(int32_t width, int32_t height) {
    const uint64_t bytes = StoreBytes(width, height);
    for (size_t i = 0; bytes && i < kept.size(); ++i)
        if (kept[i].kind == StoreKind::host && kept[i].bytes == bytes) return i;
    return kept.size();
}

}  // namespace

uint32_t* ReuseKeptHostStore(int32_t width, int32_t height) {
    const size_t i = FindHostStore(width, height);
    if (i == kept.size()) return nullptr;
    auto* pixels = static_cast<uint32_t*>(kept[i].store);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    return pixels;
}

bool HasKeptHostStore(int32_t width, int32_t height) { return FindHostStore(width, height) != kept.size(); }

void ReleaseKeptStores() {
    for (const KeptStore& k : kept) Release(k);
    kept.clear();
    kept.shrink_to_fit();
}

}  // namespace zyn
