// tests/cache/animation_test.cpp - ".zan" descriptors: frames, short files,
// line ends, counts out of range, and ReadDescriptorLine itself.
#include <climits>
#include <cstdio>
#include <cstring>

#include "cache/cache.h"
#include "cache_fixture.h"

namespace zyn::test {
namespace {

TEST_F(CacheTest, ThreeAnnouncedTwoPresent) {
    WriteFile("walk.zan", "zyn anim\n3\nsample.png\nalpha.bmp\n");
    Surface* walk = nullptr;
    EXPECT_EQ(Logged([&] { walk = CacheBitmap("walk.zan"); }),
              "..caching bitmap 'walk.zan' (3 frames) (-> 2 frames) ");
    ASSERT_EQ(walk->animFrameCount, 2);
    ASSERT_NE(walk->animFrames, nullptr);
    EXPECT_EQ(walk->decoderOwned, 1);
    EXPECT_EQ(walk->width, 23);
    EXPECT_EQ(walk->pixels, walk->animFrames[0].pixels);
    // Each frame went through the preparation hook, in its own record.
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[0], &walk->animFrames[0]);
    EXPECT_EQ(prepared[1], &walk->animFrames[1]);

    SelectFrame(walk, 5);
    EXPECT_EQ(walk->width, 32);
    EXPECT_EQ(walk->height, 32);
    EXPECT_EQ(walk->hasAlpha, 1);
    EXPECT_EQ(walk->pixels, walk->animFrames[1].pixels);
    EXPECT_STREQ(walk->name, "walk.zan");
    EXPECT_EQ(walk->animFrameCount, 2);
}

TEST_F(CacheTest, NegativeFramesCountBackFromTheEnd) {
    WriteFile("walk.zan", "zyn anim\n2\nsample.png\nalpha.bmp\n");
    Surface* walk = CacheBitmap("walk.zan");
    const struct { int32_t asked; int32_t shownWidth; } cases[] = {
        {-1, 32}, {-2, 23}, {-3, 32}, {INT_MIN, 23}, {INT_MAX, 32}, {0, 23}};
    for (const auto& c : cases) {
        SelectFrame(walk, c.asked);
        EXPECT_EQ(walk->width, c.shownWidth) << c.asked;
    }
}

TEST_F(CacheTest, FailedFirstFrameShowsNothingUntilAnotherIsSelected) {
    WriteFile("walk.zan", "zyn anim\n2\nmissing.png\nsample.png\n");
    Surface* walk = nullptr;
    EXPECT_EQ(Logged([&] { walk = CacheBitmap("walk.zan"); }),
              Here("..caching bitmap 'walk.zan' (2 frames) failed: bad or unfound file\n"
                   "   frame 0 (line 3) of 'walk.zan' is 'missing.png': no such file in the game folder '{here}'\n"));
    EXPECT_EQ(walk->width, 0);
    EXPECT_EQ(walk->pixels, nullptr);
    SelectFrame(walk, 1);
    EXPECT_EQ(walk->width, 23);
    EXPECT_NE(walk->pixels, nullptr);
}

struct Descriptor {
    const char* name;
    std::string content;
    std::string logAfterName;  // what follows "..caching bitmap 'x.zan' "
    int32_t frames;            // animFrameCount afterwards
    int32_t width;             // of the record, frame 0
};

const std::string kLongPath(600, 'a');

const Descriptor kDescriptors[] = {
    {"crlf", "zyn anim\r\n1\r\nsample.png\r\n", "(1 frames) ", 1, 23},
    {"lf", "zyn anim\n1\nsample.png\n", "(1 frames) ", 1, 23},
    {"last_line_unended", "zyn anim\n1\nsample.png", "(1 frames) ", 1, 23},
    // Without a line feed the whole file is one line, cut at its first CR.
    {"cr_only_lines", "zyn anim\r1\rsample.png\r", "(0 frames) ", 0, 0},
    {"one_char_first_line", "z", "failed, bad format (2).\n", 0, 0},
    {"lone_line_feed", "\n", "failed, bad format (2).\n", 0, 0},
    {"nothing_after_header", "zyn anim\n", "(0 frames) ", 0, 0},
    {"zero_frames", "zyn anim\n0\nsample.png\n", "(0 frames) ", 0, 0},
    {"negative_frames", "zyn anim\n-3\nsample.png\n", "(-3 frames) ", 0, 0},
    {"count_with_blanks_and_text", "zyn anim\n  +1 frames\nsample.png\n", "(1 frames) ", 1, 23},
    {"count_beyond_int", "zyn anim\n99999999999999999999\nsample.png\n", "(2147483647 frames) (-> 1 frames) ", 1, 23},
    {"announced_but_no_lines", "zyn anim\n3\n", "(3 frames) (-> 0 frames) ", 0, 0},
    {"empty_frame_line", "zyn anim\n2\n\nsample.png\n",
     "(2 frames) failed: bad or unfound file\n   frame 0 (line 3) of 'empty_frame_line.zan' is '': no file name\n", 2, 0},
    // A line of 600 characters is one line, too long for a path: its first
    // 510 characters are not taken for one.
    {"long_line", "zyn anim\n2\n" + kLongPath + "\nsample.png\n", "(2 frames) failed: line too long\n", 2, 0},
    {"long_line_naming_a_file", "zyn anim\n1\nsample.png" + std::string(600, ' ') + "\n",
     "(1 frames) failed: line too long\n", 1, 0},
    {"long_count_line", "zyn anim\n" + std::string(1 << 20, '9') + "\nsample.png\n", "failed: line too long\n", 0, 0},
    {"long_header_line", std::string(600, 'z') + "\n1\nsample.png\n", "failed, bad format (2).\n", 0, 0},
    {"path_of_510", "zyn anim\n2\n" + std::string(510, 'b') + "\r\nsample.png\n",
     "(2 frames) failed: bad or unfound file\n   frame 0 (line 3) of 'path_of_510.zan' is '" + std::string(510, 'b') +
         "': File name too long\n",
     2, 0},
};

TEST_F(CacheTest, DescriptorShapes) {
    for (const Descriptor& d : kDescriptors) {
        const std::string path = std::string(d.name) + ".zan";
        WriteFile(path, d.content);
        Surface* record = nullptr;
        const std::string log = Logged([&] { record = CacheBitmap(path.c_str()); });
        EXPECT_EQ(log, "..caching bitmap '" + path + "' " + d.logAfterName) << d.name;
        EXPECT_STREQ(record->name, path.c_str());
        EXPECT_EQ(record->animFrameCount, d.frames) << d.name;
        EXPECT_EQ(record->animFrames != nullptr, d.frames > 0) << d.name;
        EXPECT_EQ(record->width, d.width) << d.name;
        SelectFrame(record, -7);  // harmless on every shape
    }
}

TEST_F(CacheTest, FramePathsAreRelativeToTheWorkingFolder) {
    std::filesystem::create_directories(Folder() / "anims");
    WriteFile("anims/walk.zan", "zyn anim\n2\nsample.png\nanims/sample.png\n");
    Surface* walk = nullptr;
    EXPECT_EQ(Logged([&] { walk = CacheBitmap("anims/walk.zan"); }),
              Here("..caching bitmap 'anims/walk.zan' (2 frames) failed: bad or unfound file\n"
                   "   frame 1 (line 4) of 'anims/walk.zan' is 'anims/sample.png': no such file in the game folder "
                   "'{here}'\n"));
    EXPECT_EQ(walk->animFrames[0].width, 23);
    EXPECT_EQ(walk->animFrames[1].pixels, nullptr);
}

// The extension test looks at the last three letters only.
TEST_F(CacheTest, OnlyTheLastThreeLettersMakeAnAnimation) {
    WriteFile("walkzan", "zyn anim\n1\nsample.png\n");
    WriteFile("walk.ZAN", "zyn anim\n1\nsample.png\n");
    EXPECT_EQ(CacheBitmap("walkzan")->animFrameCount, 1);
    EXPECT_EQ(Logged([] { CacheBitmap("walk.ZAN"); }),
              "..caching bitmap 'walk.ZAN' failed: bad or unfound file\n"
              "   'walk.ZAN': the image plug-in cannot decode it (the kit's plug-in reads PNG, JPEG, BMP and TGA)\n");
}

std::vector<std::string> Lines(const std::string& content) {
    FILE* file = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), file);
    std::rewind(file);
    std::vector<std::string> lines;
    char buffer[kDescriptorLineBytes];
    std::memset(buffer, 'x', sizeof buffer);
    while (ReadDescriptorLine(buffer, file)) {
        EXPECT_LT(std::strlen(buffer), size_t(kDescriptorLineBytes)) << "unterminated";
        lines.push_back(buffer);
    }
    std::fclose(file);
    return lines;
}

TEST(DescriptorLineTest, LineEnds) {
    using L = std::vector<std::string>;
    EXPECT_EQ(Lines("ab\r\ncd\n"), (L{"ab", "cd"}));
    EXPECT_EQ(Lines("ab\ncd"), (L{"ab", "cd"}));
    EXPECT_EQ(Lines("a\rb\n"), (L{"a"}));  // cut at the carriage return
    EXPECT_EQ(Lines("\n\n"), (L{"", ""}));
    EXPECT_EQ(Lines("x"), (L{"x"}));
    EXPECT_EQ(Lines(""), L{});
    // A longer line stays one line (its first 510 characters).
    EXPECT_EQ(Lines(std::string(600, 'q') + "\nz\n"), (L{std::string(510, 'q'), "z"}));
    EXPECT_EQ(Lines(std::string(510, 'q') + "\n"), (L{std::string(510, 'q')}));
    EXPECT_EQ(Lines(std::string(510, 'q') + "\r\nz"), (L{std::string(510, 'q'), "z"}));
}

TEST(DescriptorLineTest, TooLongIsReported) {
    const struct { size_t length; bool tooLong; } cases[] = {{509, false}, {510, false}, {511, true}, {100000, true}};
    for (const auto& c : cases) {
        FILE* file = std::tmpfile();
        const std::string text = std::string(c.length, 'q') + "\nnext\n";
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        char buffer[kDescriptorLineBytes];
        bool tooLong = !c.tooLong;
        ASSERT_TRUE(ReadDescriptorLine(buffer, file, &tooLong));
        EXPECT_EQ(tooLong, c.tooLong) << c.length;
        ASSERT_TRUE(ReadDescriptorLine(buffer, file, &tooLong));
        EXPECT_STREQ(buffer, "next") << c.length;
        EXPECT_FALSE(tooLong);
        std::fclose(file);
    }
}

TEST(DescriptorLineTest, EndOfFileKeepsTheBuffer) {
    FILE* file = std::tmpfile();
    std::fputs("zyn anim\n", file);
    std::rewind(file);
    char buffer[kDescriptorLineBytes];
    ASSERT_TRUE(ReadDescriptorLine(buffer, file));
    EXPECT_FALSE(ReadDescriptorLine(buffer, file));
    EXPECT_STREQ(buffer, "zyn anim");
    std::fclose(file);
}

}  // namespace
}  // namespace zyn::test
