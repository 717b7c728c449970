// tests/cache/bitmap_cache_test.cpp - CacheBitmap, CreateSurface, the storage
// block and the flush, through the real plug-in.
#include <climits>
#include <cstring>
#include <type_traits>

#include <zynor/host.h>

#include "cache/cache.h"
#include "cache/storage.h"
#include "cache_fixture.h"
#include "render/render.h"

namespace zyn::test {
namespace {

// The services are the game's slots as they are.
static_assert(std::is_same_v<decltype(&CreateSurface), decltype(HostInterface::CreateSurface)>);
static_assert(std::is_same_v<decltype(&CacheBitmap), decltype(HostInterface::CacheBitmap)>);
static_assert(std::is_same_v<decltype(&CacheSound), decltype(HostInterface::CacheSound)>);
static_assert(std::is_same_v<decltype(&SelectFrame), decltype(HostInterface::SelectFrame)>);

TEST(CacheStorageTest, ClearLogsTheBlockSizeAndEmptiesIt) {
    GetCacheStorage().bitmapCount = 7;
    GetCacheStorage().sounds[3].rate = 5;
    const std::string log = Logged([] { ClearCacheStorage(); });
    EXPECT_EQ(log, "> cache root " + std::to_string(sizeof(CacheStorage)) + " bytes\n");
    EXPECT_EQ(GetCacheStorage().bitmapCount, 0);
    EXPECT_EQ(GetCacheStorage().sounds[3].rate, 0);
}

struct FirstLoad {
    const char* path;
    const char* descriptor;  // written as the file when not null
    const char* log;         // of the first call; the second logs nothing
    int32_t width;
};

const FirstLoad kFirstLoads[] = {
    {kPng, nullptr, "..caching bitmap 'sample.png' (23x42x24)\n", 23},
    {kBmpAlpha, nullptr, "..caching bitmap 'alpha.bmp' (32x32x32)\n", 32},
    {"missing.png", nullptr,
     "..caching bitmap 'missing.png' failed: bad or unfound file\n"
     "   'missing.png': no such file in the game folder '{here}'\n", 0},
    {"ZYN_FRAME_BUFFER", nullptr,
     "..caching bitmap 'ZYN_FRAME_BUFFER' failed: bad or unfound file\n"
     "   'ZYN_FRAME_BUFFER': no such file in the game folder '{here}'\n", 0},
    {"walk.zan", "zyn anim\n2\nsample.png\nalpha.bmp\n", "..caching bitmap 'walk.zan' (2 frames) ", 23},
    {"absent.zan", nullptr,
     "..caching bitmap 'absent.zan' failed: bad or unfound file\n"
     "   'absent.zan': no such file in the game folder '{here}'\n", 0},
    {"empty.zan", "", "..caching bitmap 'empty.zan' failed, bad format (1).\n", 0},
    {"other.zan", "zyn animation\n1\nsample.png\n", "..caching bitmap 'other.zan' failed, bad format (2).\n", 0},
};

TEST_F(CacheTest, SecondAskGivesTheSameRecordSilently) {
    std::vector<Surface*> first;
    for (const FirstLoad& c : kFirstLoads) {
        if (c.descriptor) WriteFile(c.path, c.descriptor);
        Surface* record = nullptr;
        EXPECT_EQ(Logged([&] { record = CacheBitmap(c.path); }), Here(c.log)) << c.path;
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->name, c.path);
        EXPECT_EQ(record->width, c.width) << c.path;
        EXPECT_EQ(record->pixels != nullptr, c.width > 0) << c.path;
        first.push_back(record);
    }
    // With the files gone, a second ask that read them again would fail.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        if (entry.path().filename() != "image_tool.so") std::filesystem::remove(entry.path());
    for (size_t i = 0; i < std::size(kFirstLoads); ++i) {
        Surface* again = nullptr;
        EXPECT_EQ(Logged([&] { again = CacheBitmap(kFirstLoads[i].path); }), "") << kFirstLoads[i].path;
        EXPECT_EQ(again, first[i]) << kFirstLoads[i].path;
        EXPECT_EQ(again->width, kFirstLoads[i].width) << kFirstLoads[i].path;
    }
    EXPECT_EQ(GetCacheStorage().bitmapCount, int32_t(std::size(kFirstLoads)));
}

TEST_F(CacheTest, TheFrameBuffersEntryLogsNoFault) {
    // No file is expected under the frame buffer's name: the failed load's
    // line only, as on every display set-up.
    EXPECT_EQ(Logged([] { CacheFrameBufferEntry("ZYN_FRAME_BUFFER"); }),
              "..caching bitmap 'ZYN_FRAME_BUFFER' failed: bad or unfound file\n");
}

TEST_F(CacheTest, LetterCaseMakesADifferentRecord) {
    Surface* lower = CacheBitmap(kPng);
    Surface* upper = nullptr;
    // The file one letter case away is named.
    EXPECT_EQ(Logged([&] { upper = CacheBitmap("SAMPLE.png"); }),
              Here("..caching bitmap 'SAMPLE.png' failed: bad or unfound file\n"
                   "   'SAMPLE.png': no such file in the game folder '{here}'; did you mean 'sample.png'?\n"));
    EXPECT_NE(upper, lower);
    EXPECT_EQ(FindBitmap("Sample.png"), nullptr);
    EXPECT_EQ(FindBitmap(kPng), lower);
}

TEST_F(CacheTest, DecodedPixelsGoThroughThePreparationHook) {
    Surface* bitmap = CacheBitmap(kBmpAlpha);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0], bitmap);
    EXPECT_EQ(bitmap->hasAlpha, 1);
    EXPECT_EQ(bitmap->decoderOwned, 1);
    EXPECT_EQ(bitmap->alphaIsMask, 0);
    EXPECT_EQ(CacheBitmap(kPng)->hasAlpha, 0);
}

TEST_F(CacheTest, RendererPreparationMakesPixelWords) {
    InstallCacheHooks(PrepareSurface, nullptr);
    Surface* bitmap = CacheBitmap(kPng);
    ASSERT_NE(bitmap->pixels, nullptr);
    // The first two pixels of the picture (RGBA), as the build draws them:
    // fc 02 01 ff, f9 04 01 ff.
    EXPECT_EQ(bitmap->pixels[0], 0xFFFC0201u);
    EXPECT_EQ(bitmap->pixels[1], 0xFFF90401u);
    EXPECT_EQ(bitmap->alphaIsMask, 1);
}

TEST_F(CacheTest, RefusedPreparationKeepsThePixels) {
    prepareResult = false;
    Surface* bitmap = nullptr;
    EXPECT_EQ(Logged([&] { bitmap = CacheBitmap(kPng); }),
              "..caching bitmap 'sample.png' failed: unable to create hw surface\n");
    EXPECT_NE(bitmap->pixels, nullptr);
    EXPECT_EQ(bitmap->width, 23);
}

TEST_F(CacheTest, CreateSurfaceOnALoadedNameReturnsTheBitmap) {
    Surface* bitmap = CacheBitmap(kPng);
    uint32_t* pixels = bitmap->pixels;
    Surface* again = nullptr;
    EXPECT_EQ(Logged([&] { again = CreateSurface(kPng, 640, 480); }), "");
    EXPECT_EQ(again, bitmap);
    EXPECT_EQ(again->width, 23);
    EXPECT_EQ(again->height, 42);
    EXPECT_EQ(again->pixels, pixels);
    EXPECT_EQ(again->decoderOwned, 1);
}

TEST_F(CacheTest, CreateSurfaceMakesABlankHostStore) {
    Surface* blank = nullptr;
    EXPECT_EQ(Logged([&] { blank = CreateSurface("canvas", 7, 5); }), "");
    EXPECT_STREQ(blank->name, "canvas");
    EXPECT_EQ(blank->width, 7);
    EXPECT_EQ(blank->height, 5);
    ASSERT_NE(blank->pixels, nullptr);
    blank->pixels[7 * 5 - 1] = 0xFFFFFFFFu;  // the whole store is there
    EXPECT_EQ(blank->decoderOwned, 0);
    EXPECT_EQ(CreateSurface("canvas", 1, 1), blank);
    EXPECT_EQ(blank->width, 7);
    // Unnamed surfaces never match one another.
    EXPECT_NE(CreateSurface(nullptr, 2, 2), CreateSurface(nullptr, 2, 2));
}

TEST_F(CacheTest, CreateSurfaceReusesARecordWithoutPixels) {
    Surface* failed = CacheBitmap("missing.png");
    Surface* blank = CreateSurface("missing.png", 4, 3);
    EXPECT_EQ(blank, failed);
    EXPECT_STREQ(blank->name, "missing.png");
    EXPECT_NE(blank->pixels, nullptr);
    EXPECT_EQ(blank->width, 4);
    // An animation none of whose frames loaded keeps its frames: the game
    // may hold them.
    WriteFile("broken.zan", "zyn anim\n2\nnone1.png\nnone2.png\n");
    Surface* animation = CacheBitmap("broken.zan");
    ASSERT_EQ(animation->animFrameCount, 2);
    Surface* frames = animation->animFrames;
    EXPECT_EQ(CreateSurface("broken.zan", 2, 2), animation);
    EXPECT_EQ(animation->animFrames, frames);
    EXPECT_EQ(animation->animFrameCount, 2);
    EXPECT_NE(animation->pixels, nullptr);
    EXPECT_EQ(animation->decoderOwned, 0);
}

// The game may hold a frame (through animFrames) or draw into it; a blank
// store under the animation's name must leave every frame where it was.
TEST_F(CacheTest, FramesOutliveABlankStoreUnderTheirName) {
    InstallCacheHooks(PrepareSurface, nullptr);
    WriteFile("walk.zan", "zyn anim\n2\nmissing.png\nsample.png\n");
    Surface* walk = CacheBitmap("walk.zan");
    Surface* held = &walk->animFrames[1];
    const uint32_t firstPixel = held->pixels[0];
    SelectFrame(walk, 0);  // the failed frame: no pixels
    ASSERT_EQ(walk->pixels, nullptr);
    EXPECT_EQ(CreateSurface("walk.zan", 4, 4), walk);
    ASSERT_NE(walk->pixels, nullptr);
    uint32_t* blank = walk->pixels;
    // Reading freed memory here is what the address sanitizer reports.
    EXPECT_EQ(held->width, 23);
    EXPECT_EQ(held->pixels[0], firstPixel);
    // The same through the renderer: the held frame drawn into the blank
    // store, and filled as the render target.
    InitRenderer();
    SelectDefaultBlendMode();
    ASSERT_TRUE(SetRenderTarget(walk));
    DrawBitmap(held, 0, 0);
    EXPECT_EQ(walk->pixels[0], firstPixel);
    ASSERT_TRUE(SetRenderTarget(held));
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    FillRect(0, 0, 1, 1);
    EXPECT_EQ(held->pixels[0], 0xFFFFFFFFu);
    SetRenderTarget(nullptr);
    SelectFrame(walk, 1);
    EXPECT_EQ(walk->pixels, held->pixels);
    // The blank store the frame replaced stays valid too, till the flush.
    blank[15] = 0xFFFFFFFFu;
    SelectFrame(walk, 0);
    EXPECT_EQ(CreateSurface("walk.zan", 4, 4), walk);
    EXPECT_NE(walk->pixels, blank);
}

// A blank store under an animation's name stays the animation's: the frame
// buffer, which takes over old stores of its size, must not get it too.
TEST_F(CacheTest, AnAnimationsBlankStoreIsNotTheFrameBuffers) {
    WriteFile("walk.zan", "zyn anim\n2\nmissing.png\nsample.png\n");
    Surface* walk = CacheBitmap("walk.zan");
    ASSERT_EQ(walk->pixels, nullptr);
    ASSERT_NE(CreateSurface("walk.zan", 8, 8)->pixels, nullptr);
    uint32_t* blank = walk->pixels;
    blank[0] = 0xFF00FF00u;
    Logged([] { CacheBitmap("ZYN_FRAME_BUFFER"); });
    Surface* frame = CreateFrameBufferSurface("ZYN_FRAME_BUFFER", 8, 8);
    ASSERT_NE(frame->pixels, nullptr);
    EXPECT_NE(frame->pixels, blank);
    EXPECT_EQ(walk->pixels, blank);
    EXPECT_EQ(blank[0], 0xFF00FF00u);
    // Swapped out and back in by frame selection, it is still the animation's.
    SelectFrame(walk, 1);
    EXPECT_NE(walk->pixels, blank);
}

struct BadSize {
    int32_t width, height;
};

TEST_F(CacheTest, CreateSurfaceWithABadSizeGivesNoPixels) {
    const BadSize sizes[] = {{0, 10}, {10, 0}, {-1, 5}, {5, INT_MIN}, {INT_MAX, INT_MAX}, {65536, 65536}};
    int n = 0;
    for (const BadSize& s : sizes) {
        const std::string name = "bad" + std::to_string(n++);
        Surface* surface = nullptr;
        const std::string log = Logged([&] { surface = CreateSurface(name.c_str(), s.width, s.height); });
        EXPECT_EQ(log, "WARN: CreateSurface '" + name + "' " + std::to_string(s.width) + "x" +
                           std::to_string(s.height) + ": no pixels for that size\n");
        EXPECT_EQ(surface->pixels, nullptr) << name;
        EXPECT_EQ(surface->width, 0) << name;
        EXPECT_EQ(surface->height, 0) << name;
        EXPECT_STREQ(surface->name, name.c_str());
    }
}

TEST_F(CacheTest, FlushReleasesEverythingAndKeepsTheCounts) {
    WriteFile("walk.zan", "zyn anim\n3\nsample.png\nalpha.bmp\n");
    Surface* bitmap = CacheBitmap(kPng);
    Surface* animation = CacheBitmap("walk.zan");
    Surface* blank = CreateSurface("canvas", 8, 8);
    Surface* failed = CacheBitmap("missing.png");
    Logged([] { FlushBitmapCache(); });
    for (Surface* s : {bitmap, animation, blank, failed}) {
        EXPECT_EQ(s->name, nullptr);
        EXPECT_EQ(s->pixels, nullptr);
    }
    EXPECT_EQ(animation->animFrames, nullptr);
    EXPECT_EQ(GetCacheStorage().bitmapCount, 4);
    // What the flush left is safe to flush again; the sanitizer's leak check
    // sees anything it missed.
    Logged([] { FlushBitmapCache(); });
}

TEST_F(CacheTest, NullPathGivesAnEmptyRecord) {
    Surface* none = nullptr;
    EXPECT_EQ(Logged([&] { none = CacheBitmap(nullptr); }), "WARN: CacheBitmap without a path\n");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->pixels, nullptr);
    EXPECT_EQ(GetCacheStorage().bitmapCount, 0);
}

}  // namespace
}  // namespace zyn::test
