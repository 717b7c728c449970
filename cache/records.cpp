// cache/records.cpp - what the three tables share: lookup by exact name, the
// next free record with the spare for a full table, owned names and
// host-allocated pixel stores. Main thread only.
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "cache/cache.h"
#include "cache/storage.h"

namespace zyn {

namespace {

template <class Record>
Record& Spare() {
    static Record spare;
    return spare;
}

template <class Record, size_t N>
Record* FindIn(Record (&table)[N], int32_t count, const char* name) {
    if (!name) return nullptr;
    const int32_t inUse = count < static_cast<int32_t>(N) ? count : static_cast<int32_t>(N);
    for (int32_t i = 0; i < inUse; ++i)
        if (table[i].name && std::strcmp(table[i].name, name) == 0) return &table[i];
    return nullptr;
}

template <class Record, size_t N>
Record* NextIn(Record (&table)[N], int32_t& count, const char* kind, const char* name) {
    if (count >= 0 && count < static_cast<int32_t>(N)) return &table[count++];
    Log("WARN: %s table full (%d records), '%s' gets an empty record\n", kind,
        static_cast<int>(N), name ? name : "");
    return SpareRecord<Record>();
}

}  // namespace

template <class Record>
Record* SpareRecord() {
    Record& spare = Spare<Record>();
    std::memset(&spare, 0, sizeof spare);
    return &spare;
}

template <class Record>
bool IsSpareRecord(const Record* record) {
    return record == &Spare<Record>();
}

template Surface* SpareRecord<Surface>();
template SoundEntry* SpareRecord<SoundEntry>();
template BitmapFont* SpareRecord<BitmapFont>();
template bool IsSpareRecord<Surface>(const Surface*);
template bool IsSpareRecord<SoundEntry>(const SoundEntry*);
template bool IsSpareRecord<BitmapFont>(const BitmapFont*);

Surface* FindBitmap(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return FindIn(cache.bitmaps, cache.bitmapCount, name);
}

SoundEntry* FindSound(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return FindIn(cache.sounds, cache.soundCount, name);
}

BitmapFont* FindFont(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return FindIn(cache.fonts, cache.fontCount, name);
}

Surface* NextBitmapRecord(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return NextIn(cache.bitmaps, cache.bitmapCount, "bitmap", name);
}

SoundEntry* NextSoundRecord(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return NextIn(cache.sounds, cache.soundCount, "sound", name);
}

BitmapFont* NextFontRecord(const char* name) {
    CacheStorage& cache = GetCacheStorage();
    return NextIn(cache.fonts, cache.fontCount, "font", name);
}

char* CopyName(const char* name) {
    if (!name) return nullptr;
    const size_t bytes = std::strlen(name) + 1;
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, name, bytes);
    return copy;
}

void ReleaseName(char* name) { std::free(name); }

uint32_t* NewPixelStore(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    if (StoreBytes(width, height) > kMaxPixelStoreBytes) return nullptr;
    return static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
}

void ReleasePixelStore(uint32_t* pixels) { std::free(pixels); }

}  // namespace zyn
