// tests/cache/pixel_budget_test.cpp - the bound on all pixels the cache
// holds: decoded bitmaps and frames and blank surfaces. A few lines naming
// one large picture again and again stop at it.
#include <cstdint>
#include <string>

#include "cache/cache.h"
#include "cache_fixture.h"
#include "tests/support/bmp_file.h"

namespace zyn::test {
namespace {

class PixelBudgetTest : public CacheTest {
protected:
    void SetUp() override {
        CacheTest::SetUp();
        WriteBmp(Folder() / "big.bmp", 512, 512);  // 1 MiB decoded
        SetPixelBudgetBytes(uint64_t{2} << 20);
    }
    void TearDown() override {
        CacheTest::TearDown();
        SetPixelBudgetBytes(kDefaultPixelBudgetBytes);
    }
};

TEST_F(PixelBudgetTest, FramesNamingOnePictureStopAtTheBudget) {
    WriteFile("bomb.zan", "zyn anim\n4\nbig.bmp\nbig.bmp\nbig.bmp\nbig.bmp\n");
    Surface* bomb = nullptr;
    EXPECT_EQ(Logged([&] { bomb = CacheBitmap("bomb.zan"); }),
              "..caching bitmap 'bomb.zan' (4 frames) "
              "failed: 'big.bmp' is over the pixel budget (2 MiB)\n"
              "failed: 'big.bmp' is over the pixel budget (2 MiB)\n");
    ASSERT_EQ(bomb->animFrameCount, 4);
    EXPECT_NE(bomb->animFrames[1].pixels, nullptr);
    EXPECT_EQ(bomb->animFrames[2].pixels, nullptr);
    EXPECT_STREQ(bomb->animFrames[2].name, "big.bmp");
    EXPECT_EQ(bomb->animFrames[3].width, 0);
    EXPECT_EQ(PixelBytesHeld(), uint64_t{2} << 20);
    // A refused file is not decoded again while its size still does not
    // fit: with the file gone the answer stays the same.
    std::filesystem::remove(Folder() / "big.bmp");
    WriteFile("again.zan", "zyn anim\n1\nbig.bmp\n");
    EXPECT_EQ(Logged([] { CacheBitmap("again.zan"); }),
              "..caching bitmap 'again.zan' (1 frames) failed: 'big.bmp' is over the pixel budget (2 MiB)\n");
}

TEST_F(PixelBudgetTest, EveryKindOfStoreCounts) {
    EXPECT_NE(CacheBitmap("big.bmp")->pixels, nullptr);
    Surface* blank = nullptr;
    // 512 x 512 blank words: exactly the rest.
    EXPECT_EQ(Logged([&] { blank = CreateSurface("canvas", 512, 512); }), "");
    EXPECT_NE(blank->pixels, nullptr);
    Surface* refused = nullptr;
    EXPECT_EQ(Logged([&] { refused = CreateSurface("more", 1, 1); }),
              "WARN: CreateSurface 'more' 1x1: over the pixel budget (2 MiB)\n");
    EXPECT_EQ(refused->pixels, nullptr);
    EXPECT_STREQ(refused->name, "more");
    EXPECT_EQ(Logged([] { CacheBitmap(kPng); }),
              "..caching bitmap 'sample.png' failed: 'sample.png' is over the pixel budget (2 MiB)\n");
}

}  // namespace
}  // namespace zyn::test
