// tests/cache/table_full_test.cpp - a name beyond a full table gets one log
// line and the spare record; nothing past the table is written.
#include <cstring>

#include "cache/cache.h"
#include "cache/storage.h"
#include "cache_fixture.h"

namespace zyn::test {
namespace {

std::string Name(int i) { return "n" + std::to_string(i); }

TEST_F(CacheTest, BitmapTableFull) {
    for (int i = 0; i < 256; ++i) CreateSurface(Name(i).c_str(), 1, 1);
    CacheStorage& cache = GetCacheStorage();
    ASSERT_EQ(cache.bitmapCount, 256);
    const SoundEntry soundsBefore = cache.sounds[0];

    Surface* extra = nullptr;
    EXPECT_EQ(Logged([&] { extra = CacheBitmap(kPng); }),
              "WARN: bitmap table full (256 records), 'sample.png' gets an empty record\n");
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(IsSpareRecord(extra));
    EXPECT_EQ(extra->pixels, nullptr);
    EXPECT_EQ(extra->width, 0);
    EXPECT_EQ(cache.bitmapCount, 256);
    EXPECT_EQ(std::memcmp(&cache.sounds[0], &soundsBefore, sizeof soundsBefore), 0);
    EXPECT_TRUE(prepared.empty());  // nothing was decoded into the spare

    // Asked again, the same spare and the same single line; the names in
    // the table still answer.
    EXPECT_EQ(Logged([&] { EXPECT_EQ(CreateSurface("more", 4, 4), extra); }),
              "WARN: bitmap table full (256 records), 'more' gets an empty record\n");
    EXPECT_EQ(extra->pixels, nullptr);
    EXPECT_EQ(CreateSurface(Name(255).c_str(), 9, 9), &cache.bitmaps[255]);
    SelectFrame(extra, 3);
    EXPECT_EQ(extra->pixels, nullptr);
}

TEST_F(CacheTest, SoundTableFull) {
    for (int i = 0; i < 128; ++i) Logged([&] { CacheSound(Name(i).c_str()); });
    CacheStorage& cache = GetCacheStorage();
    const char* firstFontName = cache.fonts[0].name;
    SoundEntry* extra = nullptr;
    EXPECT_EQ(Logged([&] { extra = CacheSound("boom.wav"); }),
              "WARN: sound table full (128 records), 'boom.wav' gets an empty record\n");
    EXPECT_TRUE(IsSpareRecord(extra));
    EXPECT_EQ(extra->sample, nullptr);
    EXPECT_EQ(extra->name, nullptr);
    EXPECT_EQ(cache.soundCount, 128);
    EXPECT_EQ(cache.fonts[0].name, firstFontName);
}

TEST_F(CacheTest, FontTableFullThroughTheSharedHelper) {
    CacheStorage& cache = GetCacheStorage();
    for (int i = 0; i < 32; ++i) EXPECT_EQ(NextFontRecord(Name(i).c_str()), &cache.fonts[i]);
    const int32_t bitmapCount = cache.bitmapCount;
    BitmapFont* extra = nullptr;
    EXPECT_EQ(Logged([&] { extra = NextFontRecord("big.zft"); }),
              "WARN: font table full (32 records), 'big.zft' gets an empty record\n");
    EXPECT_TRUE(IsSpareRecord(extra));
    EXPECT_EQ(cache.fontCount, 32);
    EXPECT_EQ(cache.bitmapCount, bitmapCount);  // the counts after the table are intact
}

}  // namespace
}  // namespace zyn::test
