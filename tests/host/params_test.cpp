// Parameter validation: invalid values are replaced, with exact log lines.
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "host/host.h"

namespace zyn {
namespace {

// Checks what ValidateVideoParams and ValidateAudioParams make of the values a game asks for: a
// row holds the input, the values expected afterwards and the exact text printed. Both functions
// change the HostInterface in place, and each test body creates the log ring before the call and
// frees it at the end. A refused request is replaced as a whole, not value by value: a height of
// -1 also loses its width of 1024.
struct VideoCase {
    int w, h, bpp, windowed;
    int expW, expH, expBpp, expWindowed;
    const char* log;
};

class VideoParamsTest : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoParamsTest, ValidatesOrForces) {
    const VideoCase& c = GetParam();
    // The empty braces zero the fields that this test does not set, so the result depends on the
    // row alone.
    HostInterface host{};
    host.videoWidth = c.w;
    host.videoHeight = c.h;
    host.videoBpp = c.bpp;
    host.windowed = static_cast<uint8_t>(c.windowed);
    // Created before the capture starts, so the compared text holds only what comes after it.
    CreateLogRing();
    testing::internal::CaptureStdout();
    ValidateVideoParams(host);
    // Line breaks count in this comparison: the text for a refused video mode ends without one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(host.videoWidth, c.expW);
    EXPECT_EQ(host.videoHeight, c.expH);
    EXPECT_EQ(host.videoBpp, c.expBpp);
    EXPECT_EQ(host.windowed, c.expWindowed);
    // The checks above are EXPECTs, which carry on after a failure, so the ring is freed in either
    // case.
    FreeLogRing();
}

// The budget rows sit right at the limit. 8192x8192 at 4 bytes a pixel is 256 MiB, and two such
// surfaces make exactly 512 MiB, which passes; one more row of pixels adds 64 KiB and is refused.
// The 2 GiB given for 16384x16384x24 means that 24-bit pixels count as 4 bytes too. With
// 2147483647 on both sides a 32-bit product would overflow, and the request must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoParamsTest,
    ::testing::Values(
        VideoCase{800, 600, 16, 0, 800, 600, 16, 0, "> video parms: 800x600x16 fullscreen\n"},
        VideoCase{16384, 1, 24, 1, 16384, 1, 24, 1, "> video parms: 16384x1x24 windowed\n"},
        VideoCase{1, 16384, 24, 0, 1, 16384, 24, 0, "> video parms: 1x16384x24 fullscreen\n"},
        // A frame buffer and back surface of 2 GiB are over the default pixel
        // budget of 512 MiB: as invalid as a size no display can make.
        VideoCase{16384, 16384, 24, 1, 640, 480, 32, 0,
                  "> video parms: 16384x16384x24 windowed ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{8192, 8192, 32, 0, 8192, 8192, 32, 0, "> video parms: 8192x8192x32 fullscreen\n"},
        VideoCase{8192, 8193, 32, 0, 640, 480, 32, 0,
                  "> video parms: 8192x8193x32 fullscreen ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{1, 1, 24, 1, 1, 1, 24, 1, "> video parms: 1x1x24 windowed\n"},
        // Sizes no display can make are invalid, in a window as in full screen.
        VideoCase{0, 0, 24, 1, 640, 480, 32, 0,
                  "> video parms: 0x0x24 windowed ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{-5, -5, 32, 1, 640, 480, 32, 0,
                  "> video parms: -5x-5x32 windowed ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{30000, 30000, 32, 1, 640, 480, 32, 0,
                  "> video parms: 30000x30000x32 windowed ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{2147483647, 2147483647, 32, 1, 640, 480, 32, 0,
                  "> video parms: 2147483647x2147483647x32 windowed ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{40000, 40000, 32, 0, 640, 480, 32, 0,
                  "> video parms: 40000x40000x32 fullscreen ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{0, 0, 8, 0, 640, 480, 32, 0,
                  "> video parms: 0x0x8 fullscreen ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"},
        VideoCase{1024, -1, 32, 0, 640, 480, 32, 0,
                  "> video parms: 1024x-1x32 fullscreen ... invalid => forcing ok\n"
                  "Prog Video parms: 640x480x32 fullscreen"}),
    [](const auto& test) {
        const VideoCase& c = test.param;
        // Built from the input alone, so two rows with the same size, depth and mode would clash,
        // as gtest wants unique names.
        std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp) +
                           (c.windowed ? "_windowed" : "_fullscreen");
        // gtest takes only letters, digits and underscores here, so -5x-5x32 becomes
        // minus5xminus5x32_windowed. The loop ends because the inserted word holds no minus sign.
        for (size_t at; (at = name.find('-')) != std::string::npos;) name.replace(at, 1, "minus");
        return name;
    });

// The channels are mixer channels, not speakers: the log says stereo output for 1 as well as for
// 8.
struct AudioCase {
    int rate, channels;
    int expRate, expChannels;
    const char* log;
};

class AudioParamsTest : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AudioParamsTest, ValidatesOrForces) {
    const AudioCase& c = GetParam();
    HostInterface host{};
    host.audioRate = c.rate;
    host.audioChannels = c.channels;
    CreateLogRing();
    testing::internal::CaptureStdout();
    ValidateAudioParams(host);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.log);
    EXPECT_EQ(host.audioRate, c.expRate);
    EXPECT_EQ(host.audioChannels, c.expChannels);
    FreeLogRing();
}

// One bad value replaces both: 48000 Hz with 16 channels becomes 44100 and 32, although 16 is an
// allowed count. Unlike the video check, a refusal ends with a line that names the offending value
// and what is allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioParamsTest,
    ::testing::Values(
        AudioCase{22050, 8, 22050, 8, "> audio parms: 22050Hz stereo output with 8 channels\n"},
        AudioCase{44100, 1, 44100, 1, "> audio parms: 44100Hz stereo output with 1 channels\n"},
        AudioCase{48000, 16, 44100, 32,
                  "> audio parms: 48000Hz stereo output with 16 channels ... invalid  => forcing ok\n"
                  "Progs Audio parms: 44100Hz stereo output with 32 channels ... ok\n"
                  "> audioRate 48000: allowed are 22050 and 44100\n"},
        AudioCase{44100, 0, 44100, 32,
                  "> audio parms: 44100Hz stereo output with 0 channels ... invalid  => forcing ok\n"
                  "Progs Audio parms: 44100Hz stereo output with 32 channels ... ok\n"
                  "> audioChannels 0: allowed are 1 and more (mixer channels)\n"}),
    [](const auto& test) {
        // Gives names such as 48000Hz_16_channels. A row with a negative number would need its
        // minus sign replaced, as the video names do.
        return std::to_string(test.param.rate) + "Hz_" + std::to_string(test.param.channels) + "_channels";
    });

}  // namespace
}  // namespace zyn
