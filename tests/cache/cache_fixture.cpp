// tests/cache/cache_fixture.cpp - the per-test game folder and hooks.
#include "cache_fixture.h"

#include <fstream>
#include <random>

#include "cache/cache.h"
#include "cache/plugin.h"
#include "cache/storage.h"

namespace fs = std::filesystem;

namespace zyn::test {

std::vector<Surface*> CacheTest::prepared;
bool CacheTest::prepareResult = true;

namespace {

bool RecordPrepare(Surface* surface) {
    CacheTest::prepared.push_back(surface);
    return CacheTest::prepareResult;
}

bool AudioOff(SoundEntry*) { return false; }

}  // namespace

void CacheTest::SetUp() {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("zynor_cache_" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(folder_);
    fs::copy_file(IMAGE_TOOL_FILE, folder_ / "image_tool.so");
    fs::copy_file(TEST_IMAGES_DIR "rgb.png", folder_ / kPng);
    fs::copy_file(TEST_IMAGES_DIR "alpha.bmp", folder_ / kBmpAlpha);
    previous_ = fs::current_path();
    fs::current_path(folder_);
    Logged([] { ClearCacheStorage(); });
    prepared.clear();
    prepareResult = true;
    InstallCacheHooks(RecordPrepare, AudioOff);
    ASSERT_NE(LoadImageTool(), nullptr);
}

void CacheTest::TearDown() {
    Logged([] {
        FlushBitmapCache();
        FlushSoundCache();
        ReleaseBitmapNames();
    });
    UnloadImageTool();
    InstallCacheHooks(nullptr, nullptr);
    fs::current_path(previous_);
    fs::remove_all(folder_);
}

void CacheTest::WriteFile(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / name, std::ios::binary) << content;
}

}  // namespace zyn::test
