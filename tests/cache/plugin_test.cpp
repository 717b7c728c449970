// tests/cache/plugin_test.cpp - loading the image plug-in: the real one from
// the game folder, and broken stand-ins that must be refused.
#include <filesystem>

#include "cache/cache.h"
#include "cache/plugin.h"
#include "cache_fixture.h"

namespace fs = std::filesystem;

namespace zyn::test {
namespace {

TEST_F(CacheTest, RealPluginLoadsOnceForTheRun) {
    const ImageToolInterface* tool = ImageTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(LoadImageTool(), tool);
    ImageRecord image{};
    ASSERT_TRUE(tool->ImageLoad(&image, kPng));
    EXPECT_EQ(image.width, 23);
    tool->ImageRelease(&image);
}

struct BrokenTool {
    const char* name;
    const char* file;  // copied in as image_tool.so (absolute, or a stand-in); null: none
};

const BrokenTool kBroken[] = {
    {"missing", nullptr},
    {"no_export", "no_export.so"},
    {"export_returns_null", "null_table.so"},
    {"table_without_load", "no_load.so"},
    {"not_a_library", TEST_IMAGES_DIR "rgb.png"},
};

TEST_F(CacheTest, BrokenPluginsAreRefused) {
    UnloadImageTool();
    for (const BrokenTool& b : kBroken) {
        const fs::path folder = Folder() / b.name;
        fs::create_directories(folder);
        if (b.file) fs::copy_file(fs::path(FAKE_IMAGE_TOOLS_DIR) / b.file, folder / "image_tool.so");
        fs::current_path(folder);
        EXPECT_EQ(LoadImageTool(), nullptr) << b.name;
        EXPECT_EQ(ImageTool(), nullptr) << b.name;
        fs::current_path(Folder());
    }
    // Without the plug-in every bitmap fails cleanly.
    EXPECT_EQ(Logged([] { CacheBitmap(kPng); }), "..caching bitmap 'sample.png' failed: bad or unfound file\n"
                                                  "   'sample.png': no image plug-in is loaded\n");
}

}  // namespace
}  // namespace zyn::test
