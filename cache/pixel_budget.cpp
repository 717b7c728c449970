// cache/pixel_budget.cpp - the bound on all pixel stores the cache holds for
// decoded images, blank surfaces and glyphs cut from images, and on the
// display's frame buffer and back surface. Every image is
// within the plug-in's own per-image limit, so only a bound on the whole
// stops a few lines of text from naming the same large picture again and
// again. Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "cache/cache.h"

namespace zyn {

namespace {

struct PixelBudget {
    uint64_t limitBytes = kDefaultPixelBudgetBytes;
    uint64_t heldBytes = 0;
    // Decoded sizes of the files refused so far: a descriptor naming one
    // large file forty times costs one decode, not forty.
    std::unordered_map<std::string, uint64_t> refusedBytes;
};
PixelBudget budget;

bool Fits(uint64_t bytes) { return bytes <= budget.limitBytes && budget.heldBytes <= budget.limitBytes - bytes; }

}  // namespace

void SetPixelBudgetBytes(uint64_t bytes) { budget.limitBytes = bytes; }
uint64_t PixelBudgetBytes() { return budget.limitBytes; }
uint64_t PixelBytesHeld() { return budget.heldBytes; }
void ResetPixelBytesHeld() {
    budget.heldBytes = 0;
    budget.refusedBytes.clear();
}

void RememberRefusal(const char* path, uint64_t bytes) {
    if (path) budget.refusedBytes[path] = bytes;
}

bool RefusedBefore(const char* path) {
    if (!path) return false;
    const auto found = budget.refusedBytes.find(path);
    return found != budget.refusedBytes.end() && !Fits(found->second);
}

uint64_t StoreBytes(int64_t width, int64_t height) {
    if (width < 1 || height < 1) return 0;
    return uint64_t{4} * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
}

bool TakePixelBytes(uint64_t bytes) {
    if (!Fits(bytes)) return false;
    budget.heldBytes += bytes;
    return true;
}

void CountPixelBytes(uint64_t bytes) {
    budget.heldBytes = bytes > UINT64_MAX - budget.heldBytes ? UINT64_MAX : budget.heldBytes + bytes;
}

uint64_t PixelBytesFree() { return budget.heldBytes < budget.limitBytes ? budget.limitBytes - budget.heldBytes : 0; }

void GiveBackPixelBytes(uint64_t bytes) { budget.heldBytes = bytes < budget.heldBytes ? budget.heldBytes - bytes : 0; }

uint32_t* NewBudgetedPixelStore(int32_t width, int32_t height, bool* overBudget) {
    const uint64_t bytes = StoreBytes(width, height);
    *overBudget = false;
    if (bytes == 0 || bytes > kMaxPixelStoreBytes) return nullptr;  // no store at any budget
    if (!TakePixelBytes(bytes)) {
        *overBudget = true;
        return nullptr;
    }
    uint32_t* pixels = NewPixelStore(width, height);
    if (!pixels) GiveBackPixelBytes(bytes);
    return pixels;
}

void ReleaseBudgetedPixelStore(uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels) return;
    GiveBackPixelBytes(StoreBytes(width, height));
    ReleasePixelStore(pixels);
}

}  // namespace zyn
