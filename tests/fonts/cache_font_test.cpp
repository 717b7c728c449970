// CacheFont over the cache's font table: the ".zft" rule, the log lines,
// lookup, the full table, the console font and the flush.
#include <gtest/gtest.h>

#include <string>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "cache/storage.h"
#include "render/render.h"
#include "render/text.h"
#include "tests/fonts/font_test_support.h"

namespace zyn {
namespace {

using test::FontBytes;
using test::ScratchDir;

// Feeds CacheFont with font files written to a scratch folder, then checks the returned record,
// the exact log text and the cache's table. Cache() captures standard output around one call and
// overwrites the log string, so a log holds only the latest call's lines. The table is state
// shared between calls: SetUp empties it before a test and TearDown flushes it afterwards, so
// counts and slots start from zero. dir_ is a member and is destroyed after TearDown, so the files
// outlive that flush.
class CacheFontTest : public test::FontCacheTest {
protected:
    // Four pixel values fill the 2x2 glyph of 'a'. Height 13 is what the log shows as "(13px)";
    // line step 15 differs from it so that a mix-up of the two fields shows.
    static std::vector<uint8_t> SmallFont() {
        FontBytes f(2);
        f.height = 13;
        f.lineStep = 15;
        f.glyphs[int{'a'}] = {0, 0, 0, 2, 2, {1, 2, 3, 4}};
        return f.Build();
    }

    ScratchDir dir_;
};

// Which reader a path goes to: ".zft" anywhere, case-sensitive.
struct PathCase {
    const char* name;
    const char* file;
    bool loads;  // the file holds a font file, which only the font file reader takes
};

// Each row gets the same valid font bytes, so the name alone decides the outcome. The false rows
// rely on the scratch folder's path, built from the suite and test names, having no ".zft" in it.
const PathCase kPathCases[] = {
    {"extension", "title.zft", true},
    {"in_the_middle", "title.zft.txt", true},
    {"in_a_folder_name", "x.zft_dir_font", true},
    {"other_extension", "title.txt", false},
    {"upper_case", "title.ZFT", false},
    {"without_dot", "titlezft", false},
};

class CacheFontPaths : public CacheFontTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CacheFontPaths, ZftAnywhereMeansFontFile) {
    const PathCase& c = GetParam();
    const std::string path = dir_.Write(c.file, SmallFont());
    std::string log;
    BitmapFont* font = Cache(path, &log);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->name, path.c_str());
    if (c.loads) {
        EXPECT_EQ(log, "..caching font '" + path + "' (13px)\n");
        EXPECT_EQ(font->lineStep, 15);
    } else {
        // Read as a descriptor: its first line names no image.
        EXPECT_EQ(log, "..caching font '" + path + "' failed: bad or unfound file\n");
        EXPECT_TRUE(test::HoldsNameOnly(*font));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(Paths, CacheFontPaths, ::testing::ValuesIn(kPathCases),
                         [](const auto& test) { return std::string(test.param.name); });

struct FailureCase {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file
    const char* detail;
};

class CacheFontFailures : public CacheFontTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CacheFontFailures, LogTheDetailAndKeepTheName) {
    const FailureCase& c = GetParam();
    // Path only forms the name and writes nothing, so the first case meets a missing file, not an
    // empty one.
    const std::string path = c.bytes.empty() ? dir_.Path("font.zft") : dir_.Write("font.zft", c.bytes);
    std::string log;
    BitmapFont* font = Cache(path, &log);
    // A missing file's line is followed by one saying so.
    const std::string why = c.bytes.empty() ? "   '" + path + "': no such file\n" : "";
    // The detail runs straight into the next word, as in "(truncated)failed: bad or unfound file".
    EXPECT_EQ(log, "..caching font '" + path + "' " + c.detail + "failed: bad or unfound file\n" + why);
    EXPECT_TRUE(test::HoldsNameOnly(*font));
    // Later calls return the record without trying again.
    EXPECT_EQ(Cache(path, &log), font);
    EXPECT_EQ(log, "");
}

// bad_header is a complete magic with its 0 byte but version 9. truncated has the version 1 magic,
// then one description byte with no 0 after it, so the data ends inside the description.
INSTANTIATE_TEST_SUITE_P(
    Files, CacheFontFailures,
    ::testing::Values(FailureCase{"missing", {}, "(not found)"},
                      FailureCase{"bad_header", {'Z', 'Y', 'N', '_', 'F', 'o', 'n', 't', '_', 'v', '9', 0},
                                  "(bad header)"},
                      FailureCase{"truncated", {'Z', 'Y', 'N', '_', 'F', 'o', 'n', 't', '_', 'v', '1', 0, 'x'},
                                  "(truncated)"}),
    [](const auto& test) { return std::string(test.param.name); });

// All three metrics of a loaded font are bounded, each with its own words;
// the glyphs stay.
TEST_F(CacheFontTest, MetricsOutsideTheBoundAreBroughtIn) {
    // Baseline takes the lowest int32, while the others lie one past the bound on either side:
    // 16385 becomes 16384 and -16385 becomes -16384. The closing "(16384px)" shows the height
    // after bounding, not the stored one.
    FontBytes f(2);
    f.baseline = INT32_MIN;
    f.height = 16385;
    f.lineStep = -16385;
    f.glyphs[int{'a'}] = {0, 0, 0, 2, 2, {1, 2, 3, 4}};
    const std::string path = dir_.Write("wide.zft", f.Build());
    std::string log;
    BitmapFont* font = Cache(path, &log);
    EXPECT_EQ(log, "..caching font '" + path + "' (baseline -2147483648 outside -16384..16384, using -16384) " +
                       "(height 16385 outside -16384..16384, using 16384) " +
                       "(line step -16385 outside -16384..16384, using -16384) (16384px)\n");
    EXPECT_EQ(font->baseline, -16384);
    EXPECT_EQ(font->height, 16384);
    EXPECT_EQ(font->lineStep, -16384);
    EXPECT_NE(font->glyphs[int{'a'}].surface.pixels, nullptr);
}

TEST_F(CacheFontTest, SameNameSamePointerOtherCaseOtherRecord) {
    const std::string lower = dir_.Write("font.zft", SmallFont());
    const std::string upper = dir_.Write("FONT.zft", SmallFont());
    std::string log;
    BitmapFont* first = Cache(lower, &log);
    EXPECT_EQ(Cache(lower, &log), first);
    EXPECT_EQ(log, "");
    BitmapFont* other = Cache(upper, &log);
    EXPECT_NE(other, first);
    EXPECT_EQ(log, "..caching font '" + upper + "' (13px)\n");
    // Three calls leave two records: the repeated name added none.
    EXPECT_EQ(GetCacheStorage().fontCount, 2);
}

TEST_F(CacheFontTest, ConsoleFontIsTheFirstCachedEvenIfItFailed) {
    EXPECT_EQ(ConsoleFont(), nullptr);
    std::string log;
    // The failed font goes in first and takes slot 0, and the good font after it must not displace
    // it.
    BitmapFont* missing = Cache(dir_.Path("missing.zft"), &log);
    Cache(dir_.Write("font.zft", SmallFont()), &log);
    EXPECT_EQ(ConsoleFont(), missing);
    EXPECT_EQ(ConsoleFont(), &GetCacheStorage().fonts[0]);
}

TEST_F(CacheFontTest, The33rdNameGetsAnEmptySpareRecord) {
    const std::string path = dir_.Write("font.zft", SmallFont());
    std::string log;
    // Each pass adds one more underscore, from 0 to 31, which makes 32 different strings. Whether
    // they open does not matter, since a failed load takes a record too.
    for (int i = 0; i < 32; ++i) Cache(path + "/../font.zft" + std::string(i, '_'), &log);
    ASSERT_EQ(GetCacheStorage().fontCount, 32);
    // This text differs from the 32 names above and its file is valid, so an empty record here
    // comes from the full table and not from a failed load.
    const std::string extra = dir_.Path("font.zft");
    BitmapFont* spare = Cache(extra, &log);
    EXPECT_EQ(log, "WARN: font table full (32 records), '" + extra + "' gets an empty record\n");
    const CacheStorage& cache = GetCacheStorage();
    EXPECT_TRUE(spare < cache.fonts || spare >= cache.fonts + 32);
    EXPECT_EQ(cache.fontCount, 32);
    EXPECT_EQ(spare->glyphs[int{'a'}].surface.pixels, nullptr);
    // The spare can still be passed to text code: without glyphs, three letters measure 0.
    EXPECT_EQ(TextWidth(spare, "aaa"), 0);
}

TEST_F(CacheFontTest, FlushReleasesEveryFontAndLeftoverBitmapNames) {
    std::string log;
    Cache(dir_.Write("a.zft", SmallFont()), &log);
    // Gives the flush a second kind of record, with a name but no glyph pixels.
    Cache(dir_.Path("missing.zft"), &log);
    // A bitmap name the bitmap flush did not release.
    CacheStorage& cache = GetCacheStorage();
    // The flush releases this name, so it has to come from CopyName and cannot be a literal.
    cache.bitmaps[0].name = CopyName("left over");
    cache.bitmapCount = 1;
    testing::internal::CaptureStdout();
    FlushFontCache();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-Bitmap HW Cache flush\n");
    EXPECT_EQ(cache.bitmaps[0].name, nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cache.fonts[i].name, nullptr);
        EXPECT_EQ(cache.fonts[i].glyphs[int{'a'}].surface.pixels, nullptr);
    }
    // The count was raised by hand, so it is put back before TearDown flushes a second time.
    cache.bitmapCount = 0;
}

}  // namespace
}  // namespace zyn
