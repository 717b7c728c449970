// Font file reader: the byte layouts of versions 1 and 2, what each field
// becomes, and files that are short, damaged or hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "tests/fonts/font_test_support.h"
#include "tools/font_baker/font_file_writer.h"

namespace zyn {
namespace {

using test::FontBytes;
using test::GlyphBytes;
using test::OwnedFont;
using test::ScratchDir;

// Each step adds 1 to all four bytes, so a reader that slips by a byte or a pixel yields different
// words. The 35 entries used here, from 0x80102030, run without a carry between bytes.
std::vector<uint32_t> Ramp(size_t count, uint32_t base) {
    std::vector<uint32_t> p(count);
    for (size_t i = 0; i < count; ++i) p[i] = base + uint32_t(i) * 0x01010101u;
    return p;
}

// A 5 x 7 glyph at 'A' and one-pixel probes right after it and at the end:
// the probes read back only if every entry took exactly its bytes.
FontBytes ProbeFont(int version) {
    FontBytes f(version);
    // The order is yOffset, xOffset, third, width, height, pixels. The 99 goes to the field
    // readers ignore, so it must not show up as an advance.
    f.glyphs[int{'A'}] = {-2, -3, 99, 5, 7, Ramp(35, 0x80102030u)};
    f.glyphs[int{'B'}] = {1, 4, 0, 1, 1, {0xDEADBEEFu}};
    f.glyphs[255] = {0, 0, 0, 1, 1, {0xCAFEF00Du}};
    return f;
}

struct LayoutCase {
    int version;
    int16_t expectedXOffset;  // version 1 has no such field
};

// Runs the same probe font through both versions, whose entries differ by the two bytes of
// xOffset.
class FontFileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FontFileLayout, EachEntryTakesItsBytes) {
    const LayoutCase c = GetParam();
    ScratchDir dir;
    const std::vector<uint8_t> bytes = ProbeFont(c.version).Build();
    // 8 or 10 header bytes per entry, plus 4 per pixel of the three glyphs.
    const size_t entry = c.version == 2 ? 10 : 8;
    // 12 bytes of magic with its 0, 1 for the empty description, 12 for three 32-bit metrics and
    // 256 for the character map make 281. With 148 pixel bytes, version 1 comes to 281 + 2048 +
    // 148 = 2477 and version 2 to 2989.
    ASSERT_EQ(bytes.size(), 12 + 1 + 12 + 256 + 256 * entry + 4 * (35 + 1 + 1));
    OwnedFont owned(dir.Write("probe.zft", bytes));
    ASSERT_TRUE(ReadFontFile(&owned.font));

    const Glyph& a = owned.font.glyphs[int{'A'}];
    EXPECT_EQ(a.surface.width, 5);
    EXPECT_EQ(a.surface.height, 7);
    EXPECT_EQ(a.advance, 6);  // width + 1, not the entry's third field
    EXPECT_EQ(a.yOffset, -2);
    // Zero for version 1 even though ProbeFont sets -3, because the builder does not write the
    // field there.
    EXPECT_EQ(a.xOffset, c.expectedXOffset);
    ASSERT_NE(a.surface.pixels, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(a.surface.pixels, a.surface.pixels + 35), Ramp(35, 0x80102030u));
    EXPECT_EQ(a.surface.hasAlpha, 1);
    EXPECT_EQ(a.surface.alphaIsMask, 0);  // used as stored, not prepared
    EXPECT_EQ(a.surface.decoderOwned, 0);

    const Glyph& b = owned.font.glyphs[int{'B'}];
    ASSERT_NE(b.surface.pixels, nullptr);
    // This pixel comes right after the entry and 140 pixel bytes of 'A'; it is wrong if 'A' took
    // one byte too many or too few.
    EXPECT_EQ(b.surface.pixels[0], 0xDEADBEEFu);
    EXPECT_EQ(b.xOffset, c.version == 2 ? 4 : 0);
    ASSERT_NE(owned.font.glyphs[255].surface.pixels, nullptr);
    EXPECT_EQ(owned.font.glyphs[255].surface.pixels[0], 0xCAFEF00Du);
    // Codes the file leaves empty: no pixels, advance 1.
    EXPECT_EQ(owned.font.glyphs[int{'C'}].surface.pixels, nullptr);
    EXPECT_EQ(owned.font.glyphs[int{'C'}].advance, 1);
}

INSTANTIATE_TEST_SUITE_P(Versions, FontFileLayout,
                         ::testing::Values(LayoutCase{1, 0}, LayoutCase{2, -3}),
                         [](const auto& test) { return "v" + std::to_string(test.param.version); });

TEST(FontFile, HeaderFieldsAndPixelByteOrder) {
    ScratchDir dir;
    FontBytes f(2);
    f.description = "Test Sans 9px";
    f.baseline = 7;
    f.height = -9;  // taken as stored
    f.lineStep = 11;
    // Entries not named here are written as 0, which the check of charMap[1] relies on.
    f.charMap = {{0, 5}, {65, 66}, {255, 1}};
    f.glyphs[int{'x'}] = {0, 0, 0, 1, 1, {0x44112233u}};
    std::vector<uint8_t> bytes = f.Build();
    // The byte after the magic is skipped whatever it holds.
    bytes[11] = 0x7F;
    OwnedFont owned(dir.Write("fields.zft", bytes));
    ASSERT_TRUE(ReadFontFile(&owned.font));
    ASSERT_NE(owned.font.description, nullptr);
    EXPECT_STREQ(owned.font.description, "Test Sans 9px");
    EXPECT_EQ(owned.font.baseline, 7);
    EXPECT_EQ(owned.font.height, -9);
    EXPECT_EQ(owned.font.lineStep, 11);
    EXPECT_EQ(owned.font.charMap[0], 5);
    EXPECT_EQ(owned.font.charMap[65], 66);
    EXPECT_EQ(owned.font.charMap[255], 1);
    EXPECT_EQ(owned.font.charMap[1], 0);
    // Bytes 33 22 11 44 in the file: blue, green, red, alpha.
    const size_t pixelAt = bytes.size() - (255 - 'x') * 10 - 4;
    EXPECT_EQ(bytes[pixelAt], 0x33);
    EXPECT_EQ(bytes[pixelAt + 3], 0x44);
    EXPECT_EQ(owned.font.glyphs[int{'x'}].surface.pixels[0], 0x44112233u);
}

// The expected advance is width + 1 even without pixels: 0 gives 1 and 4 gives 5.
struct EmptyGlyphCase {
    uint16_t width, height;
    int16_t advance;
};

class FontFileEmptyGlyph : public ::testing::TestWithParam<EmptyGlyphCase> {};

TEST_P(FontFileEmptyGlyph, HasNoPixelBytesAndNoPixels) {
    const EmptyGlyphCase c = GetParam();
    ScratchDir dir;
    FontBytes f(1);
    // The builder writes no pixel bytes when either side is 0, so the entry of 'b' follows at
    // once. A reader that expected pixels here would misread the probe in 'b'.
    f.glyphs[int{'a'}] = {0, 0, 0, c.width, c.height, {}};
    f.glyphs[int{'b'}] = {0, 0, 0, 1, 1, {0x12345678u}};
    OwnedFont owned(dir.Write("empty.zft", f.Build()));
    ASSERT_TRUE(ReadFontFile(&owned.font));
    const Glyph& a = owned.font.glyphs[int{'a'}];
    EXPECT_EQ(a.surface.pixels, nullptr);
    // The stored sides are kept although there is no store, so a nonzero width does not imply
    // pixels.
    EXPECT_EQ(a.surface.width, c.width);
    EXPECT_EQ(a.surface.height, c.height);
    EXPECT_EQ(a.advance, c.advance);
    ASSERT_NE(owned.font.glyphs[int{'b'}].surface.pixels, nullptr);
    EXPECT_EQ(owned.font.glyphs[int{'b'}].surface.pixels[0], 0x12345678u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontFileEmptyGlyph,
                         ::testing::Values(EmptyGlyphCase{0, 3, 1}, EmptyGlyphCase{4, 0, 5},
                                           EmptyGlyphCase{0, 0, 1}),
                         [](const auto& test) {
                             return std::to_string(test.param.width) + "x" + std::to_string(test.param.height);
                         });

TEST(FontFile, EmptyDescriptionGivesNull) {
    ScratchDir dir;
    // The description is then just its 0 byte, and the reader reports null where one might expect
    // an empty string.
    OwnedFont owned(dir.Write("plain.zft", FontBytes(2).Build()));
    ASSERT_TRUE(ReadFontFile(&owned.font));
    EXPECT_EQ(owned.font.description, nullptr);
}

TEST(FontFile, DescriptionOf511BytesIsTheLongestAccepted) {
    ScratchDir dir;
    FontBytes f(2);
    // 511 characters and the closing 0 fill 512 bytes exactly; one character more is the failing
    // case in kDamageCases.
    f.description = std::string(511, 'd');
    OwnedFont owned(dir.Write("long.zft", f.Build()));
    ASSERT_TRUE(ReadFontFile(&owned.font));
    EXPECT_EQ(std::string(owned.font.description), f.description);
}

// Damaged files: each fails with its detail, keeps the name only, and
// leaves nothing allocated (the sanitizer build checks for leaks).
struct DamageCase {
    const char* name;
    // A function and not the bytes themselves, so a file is built when its test runs. The lambdas
    // below convert to this pointer because they capture nothing.
    std::vector<uint8_t> (*bytes)();
    const char* log;
};

// The keep argument must not exceed the size: resize would then append zeros and the file would
// grow.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Offset of glyph 0's entry in a file with an empty description.
constexpr size_t kGlyphStart = 12 + 1 + 12 + 256;

// The logs tell the stages apart: a wrong or partial magic is a bad header, while a file that ends
// anywhere after it is truncated. The cuts walk through the layout in file order, from the byte
// after the magic to the last pixel.
const DamageCase kDamageCases[] = {
    {"other_version", [] {
         // The rest of the file is a valid version 2 layout, so nothing but the magic can cause
         // the failure.
         FontBytes f(2);
         f.header = "ZYN_Font_v3";
         return f.Build();
     }, "(bad header)"},
    {"letter_case", [] {
         FontBytes f(2);
         f.header = "zyn_font_v2";
         return f.Build();
     }, "(bad header)"},
    {"shorter_than_header", [] { return Cut(FontBytes(2).Build(), 6); }, "(bad header)"},
    {"empty_file", [] { return std::vector<uint8_t>{}; }, "(bad header)"},
    {"ends_after_magic", [] { return Cut(FontBytes(2).Build(), 11); }, "(truncated)"},
    {"ends_inside_description", [] {
         FontBytes f(2);
         f.description = "no end";
         return Cut(f.Build(), 12 + 4);
     }, "(truncated)"},
    {"description_without_end_in_512_bytes", [] {
         FontBytes f(2);
         // 512 characters leave no 0 within the first 512 bytes, so the reader gives up although
         // the file does hold the end further on.
         f.description = std::string(512, 'd');
         return f.Build();
     }, "(bad description)"},
    {"ends_inside_metrics", [] { return Cut(FontBytes(2).Build(), 13 + 6); }, "(truncated)"},
    {"ends_inside_char_map", [] { return Cut(FontBytes(2).Build(), 13 + 12 + 100); }, "(truncated)"},
    {"ends_inside_glyph_entry", [] { return Cut(FontBytes(1).Build(), kGlyphStart + 100 * 8 + 3); },
     "(truncated)"},
    {"ends_before_last_entry", [] { return Cut(FontBytes(2).Build(), kGlyphStart + 255 * 10); },
     "(truncated)"},
    {"ends_inside_pixels", [] {
         // The last pixel belongs to glyph 255 and loses one of its four bytes.
         std::vector<uint8_t> b = ProbeFont(2).Build();
         return Cut(b, b.size() - 1);
     }, "(truncated)"},
    {"pixels_announced_beyond_the_file", [] {
         FontBytes f(2);
         // A side of 4096 is still accepted, so the entry announces 4096 x 4096 x 4 bytes, 64 MiB.
         // The cut keeps entries 0 to 10 and 64 pixel bytes, and the failure must be the missing
         // data.
         f.glyphs[10] = {0, 0, 0, 4096, 4096, std::vector<uint32_t>(16, 0)};
         return Cut(f.Build(), kGlyphStart + 11 * 10 + 64);
     }, "(truncated)"},
    {"width_beyond_bound", [] {
         FontBytes f(2);
         // All 4097 pixels are present, so the width, one over the bound, is the sole reason to
         // fail.
         f.glyphs[int{'w'}] = {0, 0, 0, 4097, 1, std::vector<uint32_t>(4097, 0)};
         return f.Build();
     }, "(bad glyph size)"},
    {"sides_at_uint16_limit", [] {
         FontBytes f(1);
         // 65535 x 65535 x 4 is 17179344900 bytes, which does not fit in 32 bits. The size must be
         // refused before the missing pixels are noticed, or the log would say truncated.
         f.glyphs[0] = {0, 0, 0, 65535, 65535, {}};
         return Cut(f.Build(), kGlyphStart + 8);
     }, "(bad glyph size)"},
};

class FontFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FontFileDamage, FailsWithTheNameOnly) {
    const DamageCase& c = GetParam();
    ScratchDir dir;
    OwnedFont owned(dir.Write("damaged.zft", c.bytes()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadFontFile(&owned.font));
    // The whole output is compared, so a second message for the same damage would fail too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    EXPECT_TRUE(test::HoldsNameOnly(owned.font));
}

INSTANTIATE_TEST_SUITE_P(Files, FontFileDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FontFile, DamageAfterLoadedGlyphsReleasesThem) {
    ScratchDir dir;
    FontBytes f = ProbeFont(2);
    f.description = "released";
    std::vector<uint8_t> bytes = f.Build();
    // Two bytes short, inside the pixel of glyph 255. By then the description and the stores of
    // 'A' and 'B' have been read, and the failing reader must give them all up.
    OwnedFont owned(dir.Write("late.zft", Cut(bytes, bytes.size() - 2)));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadFontFile(&owned.font));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(truncated)");
    EXPECT_TRUE(test::HoldsNameOnly(owned.font));
}

// Glyph stores count against the cache's pixel budget like every other
// store; a font that would pass it fails, and gives back what it took.
TEST(FontFile, GlyphsCountAgainstThePixelBudget) {
    ScratchDir dir;
    const std::string path = dir.Write("probe.zft", ProbeFont(2).Build());  // 140 + 4 + 4 bytes
    // 148 fits exactly, 147 fails at the last one-pixel glyph after 144 bytes were taken, and 100
    // fails at 'A', which alone needs 140.
    const struct { uint64_t budget; bool loads; const char* log; } cases[] = {
        {148, true, ""}, {147, false, "(over the pixel budget)"}, {100, false, "(over the pixel budget)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        // The count and the budget are global, so each case starts from zero.
        ResetPixelBytesHeld();
        SetPixelBudgetBytes(c.budget);
        {
            OwnedFont owned(path);
            testing::internal::CaptureStdout();
            EXPECT_EQ(ReadFontFile(&owned.font), c.loads);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
            // Checked while the record still exists: after a failure the reader itself has
            // returned the bytes, not the record's destructor.
            EXPECT_EQ(PixelBytesHeld(), c.loads ? 148u : 0u);
            EXPECT_EQ(test::HoldsNameOnly(owned.font), !c.loads);
        }
        // After a successful load it is the end of the block that brings the count back to 0.
        EXPECT_EQ(PixelBytesHeld(), 0u);
    }
    // Later tests in the same process would otherwise run with the last case's 100 bytes.
    SetPixelBudgetBytes(kDefaultPixelBudgetBytes);
}

TEST(FontFile, MissingFile) {
    ScratchDir dir;
    // The name points into the scratch folder, but no file is written there.
    OwnedFont owned(dir.Path("absent.zft"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadFontFile(&owned.font));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(not found)");
}

// The baker's writer against the field-by-field bytes, and back through the reader.
TEST(FontFileWriter, MatchesTheLayoutAndReadsBack) {
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const FontBytes expected = [&] {
            FontBytes f = ProbeFont(version);
            f.description = "round trip";
            f.baseline = 12;
            f.height = 15;
            f.lineStep = 17;
            // Set by hand as the identity, so the byte comparison below also checks what
            // IdentityCharMap returns.
            for (int i = 0; i < 256; ++i) f.charMap[i] = uint8_t(i);
            return f;
        }();
        baker::FontFileContents contents;
        contents.version = version;
        contents.description = expected.description;
        contents.baseline = 12;
        contents.height = 15;
        contents.lineStep = 17;
        contents.charMap = baker::IdentityCharMap();
        // Copies just the three probe glyphs; the other codes keep the writer's defaults, which
        // must encode as empty entries.
        for (const auto& [code, g] : expected.glyphs)
            contents.glyphs[code] = {g.yOffset, g.xOffset, g.third, g.width, g.height, g.pixels};
        std::string error;
        ASSERT_TRUE(baker::CheckFontFile(contents, &error)) << error;
        // Compares every byte, including the third field, which reading back could not check
        // because the reader ignores it.
        EXPECT_EQ(baker::EncodeFontFile(contents), expected.Build());

        ScratchDir dir;
        // The record's name serves as both the path written to and the path read from.
        OwnedFont owned(dir.Path("written.zft"));
        ASSERT_TRUE(baker::WriteFontFile(contents, owned.font.name, &error)) << error;
        ASSERT_TRUE(ReadFontFile(&owned.font));
        EXPECT_STREQ(owned.font.description, "round trip");
        EXPECT_EQ(owned.font.lineStep, 17);
        for (int code = 0; code < 256; ++code) {
            const baker::GlyphEntry& g = contents.glyphs[code];
            const Surface& s = owned.font.glyphs[code].surface;
            ASSERT_EQ(s.width, g.width);
            ASSERT_EQ(s.height, g.height);
            // For an empty glyph both pointers are null and the count is 0, so the range is empty
            // and equals the entry's empty list.
            EXPECT_EQ(std::vector<uint32_t>(s.pixels, s.pixels + g.pixels.size()), g.pixels);
        }
    }
}

TEST(FontFileWriter, RefusesWhatTheReaderWouldReject) {
    std::string error;
    baker::FontFileContents tooLong;
    // One character more than the longest description the reader accepts.
    tooLong.description = std::string(512, 'x');
    EXPECT_FALSE(baker::CheckFontFile(tooLong, &error));
    baker::FontFileContents tooWide;
    // The pixel count matches the sides, which leaves the width as the fault.
    tooWide.glyphs[1] = {0, 0, 0, 4097, 1, std::vector<uint32_t>(4097)};
    EXPECT_FALSE(baker::CheckFontFile(tooWide, &error));
    baker::FontFileContents shortPixels;
    // A 2 x 2 glyph needs 4 pixels. Written with 3, the entries after it would be read from the
    // wrong offset.
    shortPixels.glyphs[1] = {0, 0, 0, 2, 2, std::vector<uint32_t>(3)};
    EXPECT_FALSE(baker::CheckFontFile(shortPixels, &error));
    baker::FontFileContents badVersion;
    badVersion.version = 3;
    EXPECT_FALSE(baker::CheckFontFile(badVersion, &error));
}

}  // namespace
}  // namespace zyn
