// tests/image_tool/decode_test.cpp - the plug-in's decoders against pictures
// the build makes (tests/support/make_images.sh), checked pixel for pixel
// against ImageMagick's own reading of the same files; cut copies, hostile
// headers, missing files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decode.h"

namespace fs = std::filesystem;
using zyn::imagetool::DecodeImage;
using zyn::imagetool::LoadImageFile;
using zyn::imagetool::ReleaseImage;

namespace {

using Bytes = std::vector<uint8_t>;

// File names are appended directly, so the macro has to end in a slash. It must stay above
// kRealImages, whose paths are built from it during start-up in order of definition.
const std::string kImages = TEST_IMAGES_DIR;

// A picture and what the decoder must report about it. bitsPerPixel describes the stored file and
// not the result: a 2-bit palette gives 2 and four channels of 16 bits give 64, yet the decoded
// pixels are 4 bytes each in every case.
struct RealImage {
    std::string path;
    int32_t width, height, bitsPerPixel;
    bool hasAlpha;
    int tolerance;       // largest difference per byte from ImageMagick's reading
    size_t trailerBytes; // bytes after the pixel data that a cut may lose harmlessly
};

const RealImage kRealImages[] = {
    {kImages + "rgb.png", 23, 42, 24, false, 0, 0},
    {kImages + "interlaced.png", 91, 69, 32, true, 0, 0},
    {kImages + "palette.png", 72, 27, 8, false, 0, 0},
    {kImages + "palette_2bit.png", 16, 16, 2, false, 0, 0},
    {kImages + "rgba_16bit.png", 16, 16, 64, true, 1, 0},  // 16 bits rounded to 8 each its own way
    {kImages + "progressive.jpg", 23, 42, 24, false, 0, 0},
    {kImages + "rgb.bmp", 23, 42, 24, false, 0, 0},
    {kImages + "palette.bmp", 23, 42, 8, false, 0, 0},
    {kImages + "alpha.bmp", 32, 32, 32, true, 0, 0},
    {kImages + "rle.tga", 23, 42, 24, false, 0, 26},  // run-length, with the 26-byte footer
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of RealImage.
// Failures then show the path instead of the raw bytes of the struct.
void PrintTo(const RealImage& image, std::ostream* os) { *os << image.path; }

// A file that can't be opened gives an empty vector and no error, so the callers have to check the
// size.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ImageMagick's decoding of the file as 8-bit RGBA rows from the top (a TGA
// stored bottom-up is turned the right way up by -auto-orient).
Bytes ReferencePixels(const std::string& path) {
    // The path goes through the shell in single quotes and must not contain one itself.
    std::string command = "convert '" + path + "' -auto-orient -depth 8 rgba:-";
    FILE* pipe = popen(command.c_str(), "r");
    Bytes out;
    // Empty means failure. If convert can't run, popen may still succeed and the output is empty
    // too; the size check in MatchesImageMagick catches both.
    if (!pipe) return out;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.insert(out.end(), chunk, chunk + got);
    pclose(pipe);
    return out;
}

// A folder of its own for one test, removed with its contents when the object goes out of scope,
// also after a failed ASSERT.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's folder.
        path_ = fs::temp_directory_path() / ("zynor_image_" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        std::string file = (path_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when its path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
    std::string Path() const { return path_.string(); }
private:
    fs::path path_;
};

// True only if the decoder reports success and also hands over pixels. The record is released on
// failure as well.
bool Decodes(const Bytes& bytes) {
    ImageRecord record;
    bool ok = DecodeImage(bytes.data(), bytes.size(), &record);
    // Has to be read before the release, which sets the pointer to null.
    bool pixels = record.pixels != nullptr;
    ReleaseImage(&record);
    return ok && pixels;
}

class RealImageTest : public ::testing::TestWithParam<RealImage> {};

TEST_P(RealImageTest, MatchesImageMagick) {
    const RealImage& image = GetParam();
    ASSERT_TRUE(fs::exists(image.path)) << image.path << " missing: the build makes it";
    ImageRecord record;
    ASSERT_TRUE(LoadImageFile(&record, image.path.c_str()));
    EXPECT_EQ(record.width, image.width);
    EXPECT_EQ(record.height, image.height);
    EXPECT_EQ(record.bitsPerPixel, image.bitsPerPixel);
    EXPECT_EQ((record.flags & IMAGE_HAS_ALPHA) != 0, image.hasAlpha);
    ASSERT_NE(record.pixels, nullptr);

    Bytes reference = ReferencePixels(image.path);
    // Must hold before the loop, which uses the reference's size as its bound for both buffers.
    // For rgb.png this is 23 * 42 * 4 = 3864 bytes.
    ASSERT_EQ(reference.size(), size_t(image.width) * image.height * 4) << "ImageMagick could not read the file";
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        int diff = std::abs(int(record.pixels[i]) - int(reference[i]));
        // Strictly greater, so worstAt stays at the first byte with the largest difference.
        if (diff > worst) worst = diff, worstAt = i;
    }
    // Four bytes a pixel: byte 9, for example, is reported as pixel 2, channel 1 (green).
    EXPECT_LE(worst, image.tolerance) << "pixel " << worstAt / 4 << " channel " << worstAt % 4;
    ReleaseImage(&record);
    EXPECT_EQ(record.pixels, nullptr);
}

TEST_P(RealImageTest, CutCopiesFail) {
    const RealImage& image = GetParam();
    Bytes whole = ReadBytes(image.path);
    // Makes sure that each fixed cut below, the largest being 40, lies inside the file and really
    // shortens it.
    ASSERT_GT(whole.size(), 64u);
    // The last cut takes one byte more than can be lost harmlessly: just the final byte of most
    // files, but 27 bytes of rle.tga, the footer and one byte of pixel data.
    const size_t cuts[] = {0, 1, 2, 8, 17, 40, whole.size() / 4, whole.size() / 2,
                           whole.size() - image.trailerBytes - 1};
    for (size_t cut : cuts) {
        Bytes part(whole.begin(), whole.begin() + cut);
        EXPECT_FALSE(Decodes(part)) << "cut at " << cut << " of " << whole.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RealImageTest, ::testing::ValuesIn(kRealImages),
                         [](const auto& test) {
                             std::string name = fs::path(test.param.path).filename().string();
                             // Test names may hold only letters, digits and underscores, so
                             // rgb.png becomes rgb_png. The extension is kept because rgb.png and
                             // rgb.bmp would otherwise get the same name.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// --- hostile headers: real files with one field rewritten ---

uint32_t Crc32(const uint8_t* data, size_t size) {
    // The CRC-32 that PNG chunks use, worked out bit by bit. It has to be right, or the decoder
    // could refuse a rewritten file for its checksum and never look at the size under test.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The byte at bit `shift` of v.
uint8_t ByteOf(uint32_t v, int shift) { return static_cast<uint8_t>(v >> shift); }
void PutBE32(uint8_t* p, uint32_t v) { p[0] = ByteOf(v, 24), p[1] = ByteOf(v, 16), p[2] = ByteOf(v, 8), p[3] = ByteOf(v, 0); }
// Writes the low 16 bits and drops the rest, which PutLE32 relies on when it passes the whole
// value first.
void PutLE16(uint8_t* p, uint32_t v) { p[0] = ByteOf(v, 0), p[1] = ByteOf(v, 8); }
void PutLE32(uint8_t* p, uint32_t v) { PutLE16(p, v), PutLE16(p + 2, v >> 16); }
// The top byte is widened to unsigned before its shift, since as an int a value of 0x80 or more
// would run into the sign bit.
uint32_t GetLE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// IHDR sits right after the signature; its CRC covers type and data.
Bytes PngWithSize(uint32_t width, uint32_t height) {
    Bytes png = ReadBytes(kImages + "rgb.png");
    // 8 signature bytes, 4 of length and 4 of type put the width at 16 and the height at 20. The
    // 13 data bytes end at 29, where the CRC goes; it covers 4 + 13 = 17 bytes from the type at
    // 12.
    PutBE32(&png[16], width);
    PutBE32(&png[20], height);
    PutBE32(&png[29], Crc32(&png[12], 17));
    return png;
}

Bytes JpegWithSize(uint32_t width, uint32_t height) {
    Bytes jpeg = ReadBytes(kImages + "progressive.jpg");
    // Starts after the two-byte start-of-image marker and looks for a baseline (C0) or progressive
    // (C2) frame header. The bound keeps the writes up to i + 8 inside the file.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // After the marker come 2 bytes of length and 1 of precision, then the height before
            // the width, each 16 bits with the high byte first.
            jpeg[i + 5] = ByteOf(height, 8), jpeg[i + 6] = ByteOf(height, 0);
            jpeg[i + 7] = ByteOf(width, 8), jpeg[i + 8] = ByteOf(width, 0);
            break;
        }
    }
    return jpeg;
}

// The file up to `scanBytes` bytes into its first scan's data, then the
// end-of-image marker: a cut file that still ends as a whole one does.
Bytes JpegCutInFirstScan(size_t scanBytes, uint32_t width = 23, uint32_t height = 42) {
    Bytes jpeg = JpegWithSize(width, height);
    for (size_t i = 2; i + 4 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF || jpeg[i + 1] != 0xDA) continue;
        // The segment's length counts its own two bytes but not the marker, so a length of 12 puts
        // the first data byte at i + 14.
        const size_t dataStart = i + 2 + (size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
        // With scanBytes 0 nothing of the scan remains, only the headers and the end marker added
        // below.
        jpeg.resize(dataStart + scanBytes);
        jpeg.push_back(0xFF);
        jpeg.push_back(0xD9);
        return jpeg;
    }
    // No scan found. HostileHeaders refuses an empty result, so the case can't pass by accident.
    return {};
}

// Stray bytes before the end-of-image marker: libjpeg warns and the picture
// is whole.
Bytes JpegWithBytesBeforeTheEnd() {
    Bytes jpeg = ReadBytes(kImages + "progressive.jpg");
    // A file that doesn't end in the marker would get the bytes in the wrong place, so it is given
    // up as empty.
    if (jpeg.size() < 2 || jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9) return {};
    jpeg.insert(jpeg.end() - 2, {0x12, 0x34, 0x56, 0x78});
    return jpeg;
}

// Overwrites one 32-bit header field. The cases use offset 10 for the start of the pixel data, 18
// for the width and 22 for the height, which is signed: negative means rows stored from the top.
Bytes BmpWith(size_t offset, uint32_t value) {
    Bytes bmp = ReadBytes(kImages + "rgb.bmp");
    PutLE32(&bmp[offset], value);
    return bmp;
}

Bytes TgaWithSize(uint32_t width, uint32_t height) {
    Bytes tga = ReadBytes(kImages + "rle.tga");
    // The TGA header holds both sides as 16-bit numbers, so 65535 is the largest that can be
    // claimed.
    PutLE16(&tga[12], width);
    PutLE16(&tga[14], height);
    return tga;
}

// palette.bmp's 24 colours with its palette cut from 256 entries to them;
// `index` (if any) replaces its first pixel.
Bytes BmpWithShortPalette(int index) {
    const Bytes bmp = ReadBytes(kImages + "palette.bmp");
    // File header and info header, 54 bytes together; the palette follows at 4 bytes an entry.
    constexpr size_t kHeaders = 14 + 40, kEntries = 24;
    // The cut is only right if the pixels start behind a full palette, at 54 + 1024 = 1078; any
    // other layout gives an empty result.
    if (bmp.size() < kHeaders || GetLE32(&bmp[10]) != kHeaders + 256 * 4) return {};
    // Keeps the headers and 24 entries, 54 + 96 = 150 bytes, then adds everything from 1078 on.
    // The file size at 2 and the data offset at 10 are rewritten to match.
    Bytes cut(bmp.begin(), bmp.begin() + kHeaders + kEntries * 4);
    cut.insert(cut.end(), bmp.begin() + kHeaders + 256 * 4, bmp.end());
    PutLE32(&cut[2], uint32_t(cut.size()));
    PutLE32(&cut[10], uint32_t(kHeaders + kEntries * 4));
    PutLE32(&cut[46], kEntries);  // colours used
    // Indexes 0 to 23 have a colour, so 200 points past the palette. A negative index leaves the
    // pixels alone for the control case.
    if (index >= 0) cut[kHeaders + kEntries * 4] = uint8_t(index);
    return cut;
}

// Found by the fuzz target: a tEXt chunk whose length claims 1.8 GB, which
// libpng allocated before reading. Text chunks are now skipped unread.
Bytes PngTextClaimingGigabytes() {
    return Bytes{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x87, 0xdf, 0x8e,
    0xc9, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4d, 0x41, 0x0b, 0xfc, 0x00, 0x61, 0x00, 0xb1, 0x8f,
    0x05, 0x00, 0x00, 0x00, 0x20, 0x63, 0x48, 0x52, 0x4d, 0x00, 0x7a, 0x00, 0xbf, 0x07, 0x5b, 0xf7,
    0xf7, 0xff, 0x00, 0x07, 0x74, 0x49, 0x4d, 0x45, 0x07, 0xea, 0xf9, 0xed, 0x00, 0x7a, 0x80, 0x00,
    0x26, 0x84, 0x01, 0x00, 0x60, 0xc0, 0x00, 0x03, 0x57, 0x69, 0x80, 0x0f, 0x34, 0x70, 0x00, 0x00,
    0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61, 0x74, 0x54, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
    };
}

// A complete file with 9 MiB of text before its pixels still decodes.
Bytes PngWithLargeText() {
    Bytes png = ReadBytes(kImages + "rgb.png");
    // 12 bytes for length, type and CRC, 8 for the keyword and its 0 byte, then 9 MiB of filler.
    Bytes chunk(12 + 8 + (9u << 20), 'x');
    // The length field counts the data alone, without the 12 bytes around it: 8 + 9437184 =
    // 9437192.
    const uint32_t length = uint32_t(chunk.size() - 12);
    PutBE32(&chunk[0], length);
    std::memcpy(&chunk[4], "tEXtComment", 12);  // type, keyword and its 0 byte
    PutBE32(&chunk[8 + length], Crc32(&chunk[4], length + 4));
    // 33 is the end of the header chunk (8 signature bytes and 25 for IHDR), which has to remain
    // the first chunk.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// make is a plain function pointer, so the lambdas in the table must not capture anything. The
// bytes are built only when the test runs.
struct HostileCase {
    const char* name;
    Bytes (*make)();
    bool decodes;
};

// The controls go through the same rewriting with acceptable values and must decode, which shows
// that the others fail for the value and not for the rewriting. 16385 is one past the longest
// side; 16384 x 16384 keeps both sides in bounds but not their product; 230 x 420 asks for a
// hundred times the pixels that the TGA holds.
const HostileCase kHostile[] = {
    {"png_sane_control", [] { return PngWithSize(23, 42); }, true},
    {"png_huge_sides", [] { return PngWithSize(100000, 100000); }, false},
    {"png_side_over_bound", [] { return PngWithSize(16385, 1); }, false},
    {"png_total_over_bound", [] { return PngWithSize(16384, 16384); }, false},
    {"jpeg_sane_control", [] { return JpegWithSize(23, 42); }, true},
    {"jpeg_huge_sides", [] { return JpegWithSize(65000, 65000); }, false},
    {"jpeg_headers_and_end_marker", [] { return JpegCutInFirstScan(0); }, false},
    {"jpeg_scan_cut_before_end_marker", [] { return JpegCutInFirstScan(12); }, false},
    {"jpeg_large_headers_and_end_marker", [] { return JpegCutInFirstScan(0, 16384, 4096); }, false},
    {"jpeg_stray_bytes_before_end_control", JpegWithBytesBeforeTheEnd, true},
    {"bmp_huge_width", [] { return BmpWith(18, 100000); }, false},
    {"bmp_zero_width", [] { return BmpWith(18, 0); }, false},
    {"bmp_most_negative_height", [] { return BmpWith(22, 0x80000000u); }, false},
    {"bmp_top_down_control", [] { return BmpWith(22, uint32_t(-42)); }, true},
    {"bmp_data_offset_past_end", [] { return BmpWith(10, 0xFFFFFF00u); }, false},
    {"bmp_short_palette_control", [] { return BmpWithShortPalette(-1); }, true},
    {"bmp_stray_palette_index", [] { return BmpWithShortPalette(200); }, false},
    {"tga_huge_sides", [] { return TgaWithSize(65535, 65535); }, false},
    {"tga_more_pixels_than_data", [] { return TgaWithSize(230, 420); }, false},
    {"png_text_claiming_gigabytes", PngTextClaimingGigabytes, false},
    {"png_large_text_skipped", PngWithLargeText, true},
    {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}; }, false},
    {"gif_not_ours", [] { return ReadBytes(kImages + "palette.gif"); }, false},
};

TEST(ImageDecodeTest, HostileHeaders) {
    for (const HostileCase& c : kHostile) {
        Bytes bytes = c.make();
        // An empty result means that the picture could not be built, and it would otherwise pass
        // as a correct refusal.
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_EQ(Decodes(bytes), c.decodes) << c.name;
    }
}

TEST(ImageDecodeTest, TopDownBmpHasTheSameRowsAsBottomUp) {
    Bytes bottomUp = ReadBytes(kImages + "rgb.bmp");
    Bytes topDown = bottomUp;
    // Only the sign changes, which tells the reader that the first stored row is the top one.
    PutLE32(&topDown[22], uint32_t(-42));
    // flip the stored rows so that both files hold the same picture
    const size_t rowBytes = 72, start = GetLE32(&bottomUp[10]);
    // A row is 23 * 3 = 69 bytes, padded to 72. Row 0 gets the old row 41, row 1 the old row 40
    // and so on; without this the two files would show mirrored pictures.
    for (int y = 0; y < 42; ++y)
        std::memcpy(&topDown[start + y * rowBytes], &bottomUp[start + (41 - y) * rowBytes], rowBytes);
    ImageRecord a, b;
    ASSERT_TRUE(DecodeImage(bottomUp.data(), bottomUp.size(), &a));
    ASSERT_TRUE(DecodeImage(topDown.data(), topDown.size(), &b));
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, 23 * 42 * 4), 0);
    ReleaseImage(&a);
    ReleaseImage(&b);
}

TEST(ImageDecodeTest, UnreadablePathsFail) {
    TempDir dir;
    const std::string empty = dir.Write("empty.png", {});
    // A name that doesn't exist, a folder, a file without content and an empty path.
    const std::string paths[] = {dir.Path() + "/missing.png", dir.Path(), empty, ""};
    for (const std::string& path : paths) {
        ImageRecord record;
        // Fills the record with junk, so that the null pointer checked below must have been
        // written by the failed load.
        std::memset(&record, 0xAB, sizeof record);
        EXPECT_FALSE(LoadImageFile(&record, path.c_str())) << path;
        EXPECT_EQ(record.pixels, nullptr) << path;
    }
    ImageRecord record;
    EXPECT_FALSE(LoadImageFile(&record, nullptr));
    EXPECT_FALSE(LoadImageFile(nullptr, empty.c_str()));
}

TEST(ImageDecodeTest, ReleaseTakesBackAndForgetsTheStore) {
    ImageRecord record;
    ASSERT_TRUE(LoadImageFile(&record, (kImages + "rgb.png").c_str()));
    ReleaseImage(&record);
    EXPECT_EQ(record.pixels, nullptr);
    ReleaseImage(&record);  // a second release has nothing to free
    ReleaseImage(nullptr);
}

}  // namespace
