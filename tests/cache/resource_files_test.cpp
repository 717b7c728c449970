// tests/cache/resource_files_test.cpp - resources that are not regular files:
// a named pipe without a writer would block the host for ever, a device
// would be read without end. Each is refused with the usual failure line.
#include <sys/stat.h>

#include <string>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache_fixture.h"

namespace zyn::test {
namespace {

struct NotAFile {
    const char* path;
    const char* log;
};

TEST_F(CacheTest, ResourcesThatAreNotRegularFilesAreRefused) {
    ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
    ASSERT_EQ(::mkfifo("pipe.zan", 0600), 0);
    ASSERT_EQ(::mkfifo("pipe.zft", 0600), 0);
    std::filesystem::create_directories(Folder() / "folder.png");
    WriteFile("frames.zan", "zyn anim\n3\npipe.png\n/dev/zero\nsample.png\n");
    const NotAFile cases[] = {
        {"pipe.png", "..caching bitmap 'pipe.png' failed: bad or unfound file\n   'pipe.png': not a regular file\n"},
        {"pipe.zan", "..caching bitmap 'pipe.zan' failed: bad or unfound file\n   'pipe.zan': not a regular file\n"},
        {"/dev/zero", "..caching bitmap '/dev/zero' failed: bad or unfound file\n   '/dev/zero': not a regular file\n"},
        {"folder.png", "..caching bitmap 'folder.png' failed: bad or unfound file\n   'folder.png': a folder, not a file\n"},
        {"frames.zan",
         "..caching bitmap 'frames.zan' (3 frames) failed: bad or unfound file\n"
         "   frame 0 (line 3) of 'frames.zan' is 'pipe.png': not a regular file\n"
         "failed: bad or unfound file\n"
         "   frame 1 (line 4) of 'frames.zan' is '/dev/zero': not a regular file\n"},
    };
    for (const NotAFile& c : cases) {
        Surface* record = nullptr;
        EXPECT_EQ(Logged([&] { record = CacheBitmap(c.path); }), c.log) << c.path;
        EXPECT_STREQ(record->name, c.path);
    }
    EXPECT_EQ(FindBitmap("frames.zan")->animFrames[2].width, 23);
    // Fonts open their files the same way.
    EXPECT_EQ(Logged([] { CacheFont("pipe.png"); }),
              "..caching font 'pipe.png' failed: bad or unfound file\n   'pipe.png': not a regular file\n");
    EXPECT_EQ(Logged([] { CacheFont("pipe.zft"); }),
              "..caching font 'pipe.zft' (not found)failed: bad or unfound file\n   'pipe.zft': not a regular file\n");
    Logged([] { FlushFontCache(); });
}

}  // namespace
}  // namespace zyn::test
