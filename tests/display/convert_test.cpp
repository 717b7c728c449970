// Pixel conversion: known pixels against the display formats, every vector
// path against the scalar reference, and frames written at a padded pitch.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "display/pixel_convert.h"

namespace zyn {
namespace {

// The paths come back with scalar first, and one that ConvertPathAvailable turns down is left out
// without a failure. A passing run therefore covers just the paths this machine reports.
std::vector<ConvertPath> AvailablePaths() {
    std::vector<ConvertPath> paths;
    for (ConvertPath p : {ConvertPath::scalar, ConvertPath::ssse3, ConvertPath::avx2})
        if (ConvertPathAvailable(p)) paths.push_back(p);
    return paths;
}

// The 16-bit format written out from its definition: top 5, 6, 5 bits.
uint16_t Expected565(uint32_t p) {
    // Alpha is dropped here. For 0xFF123456, r is 0x12, g 0x34 and b 0x56, which give 0x1000,
    // 0x01A0 and 0x000A, together 0x11AA.
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// The generator is std::mt19937 with a fixed seed, so a failing index names the same pixel on the
// next run. The top byte is random too, so alpha that leaks into a 16- or 24-bit result shows up.
std::vector<uint32_t> RandomPixels(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(n);
    for (auto& p : v) p = static_cast<uint32_t>(rng());
    return v;
}

// word565 is the value of the 16-bit word, while bgr lists the three bytes in memory order, blue
// first.
struct KnownPixel {
    uint32_t pixel;
    uint16_t word565;
    uint8_t bgr[3];
};

TEST(PixelConvert, KnownPixelsAtEveryPath) {
    // 0xFF070307 must become 0x0000 because the low bits are cut and not rounded: 0x07 >> 3 and
    // 0x03 >> 2 are both 0. The single-channel rows catch swapped or misplaced fields.
    const KnownPixel cases[] = {
        {0xFF123456u, 0x11AA, {0x56, 0x34, 0x12}},
        {0xFFFFFFFFu, 0xFFFF, {0xFF, 0xFF, 0xFF}},
        {0xFF070307u, 0x0000, {0x07, 0x03, 0x07}},
        {0x00F80000u, 0xF800, {0x00, 0x00, 0xF8}},  // alpha plays no part
        {0x0000FC00u, 0x07E0, {0x00, 0xFC, 0x00}},
        {0x800000F8u, 0x001F, {0xF8, 0x00, 0x00}},
    };
    for (ConvertPath path : AvailablePaths()) {
        const ConvertKernels& k = ConvertKernelsFor(path);
        for (const KnownPixel& c : cases) {
            // A row long enough to reach the vector loops, every pixel the same.
            std::vector<uint32_t> row(37, c.pixel);
            // 37 is no multiple of 4, 8 or 16, so pixels left over after whole steps of those
            // sizes are checked as well.
            std::vector<uint8_t> out16(row.size() * 2), out24(row.size() * 3);
            k.to16(out16.data(), row.data(), static_cast<int32_t>(row.size()));
            k.to24(out24.data(), row.data(), static_cast<int32_t>(row.size()));
            for (size_t x = 0; x < row.size(); ++x) {
                SCOPED_TRACE(testing::Message() << k.name << " pixel " << std::hex << c.pixel << " x " << x);
                // The low byte comes first: 0x11AA is stored as AA, then 11.
                EXPECT_EQ(out16[2 * x], c.word565 & 0xFF);
                EXPECT_EQ(out16[2 * x + 1], c.word565 >> 8);
                EXPECT_EQ(out24[3 * x + 0], c.bgr[0]);
                EXPECT_EQ(out24[3 * x + 1], c.bgr[1]);
                EXPECT_EQ(out24[3 * x + 2], c.bgr[2]);
            }
        }
    }
}

TEST(PixelConvert, ScalarMatchesTheFormatDefinition) {
    // The scalar kernels are the reference for the vector test below, so they are checked here
    // against a formula that shares no code with them.
    const std::vector<uint32_t> pixels = RandomPixels(4096, 1);
    std::vector<uint8_t> out16(pixels.size() * 2), out24(pixels.size() * 3);
    ScalarConvertKernels().to16(out16.data(), pixels.data(), static_cast<int32_t>(pixels.size()));
    ScalarConvertKernels().to24(out24.data(), pixels.data(), static_cast<int32_t>(pixels.size()));
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint16_t word = static_cast<uint16_t>(out16[2 * i] | (out16[2 * i + 1] << 8));
        ASSERT_EQ(word, Expected565(pixels[i])) << i;
        ASSERT_EQ(out24[3 * i] | (out24[3 * i + 1] << 8) | (out24[3 * i + 2] << 16), pixels[i] & 0xFFFFFF) << i;
    }
}

// Every length from 0 to past two vector steps, at odd destination offsets,
// with guard bytes after the row that must stay untouched.
TEST(PixelConvert, VectorPathsMatchScalarAtEveryLengthAndOffset) {
    // 200 pixels are enough for the longest read, 100 pixels starting at index 1.
    const std::vector<uint32_t> pixels = RandomPixels(200, 2);
    const ConvertKernels& ref = ScalarConvertKernels();
    for (ConvertPath path : AvailablePaths()) {
        const ConvertKernels& k = ConvertKernelsFor(path);
        for (int32_t n = 0; n <= 100; ++n) {
            for (int32_t offset : {0, 1, 3}) {
                for (int bpp : {16, 24}) {
                    const size_t bytes = static_cast<size_t>(n) * (bpp / 8);
                    // got starts as a copy of want, so comparing the whole vectors also covers the
                    // bytes before the offset and the 64 guard bytes after the row.
                    std::vector<uint8_t> want(offset + bytes + 64, 0xA5), got(want);
                    auto fn = [&](const ConvertKernels& kk) { return bpp == 16 ? kk.to16 : kk.to24; };
                    // Starting at the second pixel moves the source 4 bytes on, so a kernel cannot
                    // count on the alignment of the vector's storage.
                    fn(ref)(want.data() + offset, pixels.data() + 1, n);
                    fn(k)(got.data() + offset, pixels.data() + 1, n);
                    ASSERT_EQ(got, want) << k.name << " bpp " << bpp << " n " << n << " offset " << offset;
                }
            }
        }
    }
}

struct FrameCase {
    int32_t bpp;
    int32_t width;
    int32_t height;
    int32_t padBytes;  // pitch beyond the row's pixels
};

// Each row lands at its pitch, unsheared, and the padding is never written.
TEST(PixelConvert, FrameRowsLandAtThePitch) {
    // Pads such as 7 at 24 bits give a pitch that is no multiple of the pixel size: 37 * 3 + 7 =
    // 118 bytes. The one-pixel frame is too short for any vector step.
    const FrameCase cases[] = {
        {32, 37, 5, 0}, {32, 37, 5, 12}, {24, 37, 5, 0}, {24, 37, 5, 7},
        {16, 37, 5, 0}, {16, 37, 5, 6},  {16, 1, 1, 0},  {24, 64, 3, 128},
    };
    for (ConvertPath path : AvailablePaths()) {
        const ConvertKernels& k = ConvertKernelsFor(path);
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(testing::Message() << k.name << " bpp " << c.bpp << " w " << c.width << " pad " << c.padBytes);
            const int32_t bpp = BytesPerPixel(c.bpp);
            const int32_t pitch = c.width * bpp + c.padBytes;
            const std::vector<uint32_t> frame = RandomPixels(static_cast<size_t>(c.width) * c.height, 3);
            std::vector<uint8_t> surface(static_cast<size_t>(pitch) * c.height, 0xEE);
            // The pitch is in bytes, while the width and height are in pixels.
            ASSERT_TRUE(ConvertFrame(surface.data(), pitch, frame.data(), c.width, c.width, c.height, c.bpp, k));
            for (int32_t y = 0; y < c.height; ++y) {
                const uint8_t* row = surface.data() + static_cast<size_t>(y) * pitch;
                for (int32_t x = 0; x < c.width; ++x) {
                    const uint32_t p = frame[static_cast<size_t>(y) * c.width + x];
                    const uint8_t* px = row + x * bpp;
                    if (c.bpp == 32) {
                        uint32_t word;
                        // memcpy reads the word from the byte buffer without an aliasing or
                        // alignment problem. At 32 bits alpha must survive, so the whole word is
                        // compared.
                        std::memcpy(&word, px, 4);
                        ASSERT_EQ(word, p);
                    } else if (c.bpp == 24) {
                        ASSERT_EQ(px[0] | (px[1] << 8) | (px[2] << 16), p & 0xFFFFFF);
                    } else {
                        ASSERT_EQ(px[0] | (px[1] << 8), Expected565(p));
                    }
                }
                // The surface holds a full pitch for the last row too, so its padding is checked
                // like the others.
                for (int32_t i = c.width * bpp; i < pitch; ++i) ASSERT_EQ(row[i], 0xEE) << "padding byte " << i;
            }
        }
    }
}

TEST(PixelConvert, OtherDepthsWriteNothing) {
    const std::vector<uint32_t> frame(16, 0xFF123456u);
    // 15 and 31 sit just below depths that are converted, so a depth rounded up to its neighbour
    // would fail here. The surface is 4 rows of 16 bytes, compared whole.
    for (int32_t bpp : {0, 8, 15, 31}) {
        std::vector<uint8_t> surface(64, 0x5A);
        EXPECT_FALSE(ConvertFrame(surface.data(), 16, frame.data(), 4, 4, 4, bpp, ActiveConvertKernels()));
        EXPECT_EQ(surface, std::vector<uint8_t>(64, 0x5A)) << bpp;
    }
}

}  // namespace
}  // namespace zyn
