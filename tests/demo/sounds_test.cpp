// The demo's synthesized sounds: the ambience loops without a seam, music
// segments start and end in silence so they join in any order, the Ogg
// files decode to exactly the frames written, and every build writes the
// same files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "games/demo/demo_sounds.h"

namespace zyn::demo {
namespace {

const std::vector<DemoSound>& Sounds() {
    static const std::vector<DemoSound> sounds = SynthesizeDemoSounds();
    return sounds;
}

const DemoSound* Find(const std::string& file) {
    for (const DemoSound& s : Sounds())
        if (s.file == file) return &s;
    return nullptr;
}

int16_t At(const Pcm& pcm, size_t frame, int channel) {
    return pcm.samples[frame * static_cast<size_t>(pcm.channels) + static_cast<size_t>(channel)];
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/zynor-sounds-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

TEST(DemoSounds, AmbienceLoopsWithoutASeam) {
    const DemoSound* ambience = Find("ambience.ogg");
    ASSERT_NE(ambience, nullptr);
    const Pcm& pcm = ambience->pcm;
    const size_t n = pcm.Frames();
    ASSERT_GT(n, 44100u);
    for (int c = 0; c < pcm.channels; ++c) {
        // The step from the last frame to the first is one the sound takes
        // anyway; a cut loop jumps between two unrelated values.
        double stepSquares = 0;
        for (size_t i = 1; i < n; ++i) {
            const double d = At(pcm, i, c) - At(pcm, i - 1, c);
            stepSquares += d * d;
        }
        const double rmsStep = std::sqrt(stepSquares / static_cast<double>(n - 1));
        const double seam = std::fabs(static_cast<double>(At(pcm, 0, c)) - At(pcm, n - 1, c));
        EXPECT_LE(seam, 4 * rmsStep) << "channel " << c << ": rms step " << rmsStep;
    }
}

TEST(DemoSounds, MusicSegmentsMatchTheirListAndJoinSilently) {
    for (const char* list : {"calm_", "lively_"}) {
        int segments = 0;
        for (const DemoSound& s : Sounds()) {
            if (s.file.rfind(list, 0) != 0) continue;
            ++segments;
            // Every segment of a list has the list's format.
            EXPECT_EQ(s.pcm.channels, 2) << s.file;
            EXPECT_EQ(s.pcm.rate, 44100) << s.file;
            const size_t last = s.pcm.Frames() - 1;
            for (int c = 0; c < 2; ++c) {
                EXPECT_LE(std::abs(At(s.pcm, 0, c)), 100) << s.file << " starts with a click";
                EXPECT_LE(std::abs(At(s.pcm, last, c)), 100) << s.file << " ends with a click";
            }
        }
        EXPECT_GE(segments, 2) << list;
    }
}

TEST(DemoSounds, OggFilesDecodeToTheFramesWritten) {
    TempDir dir;
    for (const DemoSound& s : Sounds()) {
        if (s.file.find(".ogg") == std::string::npos) continue;
        std::ofstream(dir.File(s.file), std::ios::binary) << [&] {
            const std::vector<uint8_t> bytes = DemoSoundFile(s);
            return std::string(bytes.begin(), bytes.end());
        }();
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(dir.File(s.file).c_str(), &vf), 0) << s.file;
        const vorbis_info* info = ov_info(&vf, -1);
        EXPECT_EQ(info->channels, s.pcm.channels) << s.file;
        EXPECT_EQ(info->rate, s.pcm.rate) << s.file;
        // Exact length: a segment one frame short or long breaks a gapless join.
        EXPECT_EQ(ov_pcm_total(&vf, -1), static_cast<ogg_int64_t>(s.pcm.Frames())) << s.file;
        std::vector<int16_t> decoded(s.pcm.samples.size());
        size_t bytes = 0;
        int section = 0;
        for (;;) {
            const long r = ov_read(&vf, reinterpret_cast<char*>(decoded.data()) + bytes,
                                   static_cast<int>(decoded.size() * 2 - bytes), 0, 2, 1, &section);
            if (r <= 0) break;
            bytes += static_cast<size_t>(r);
        }
        ov_clear(&vf);
        EXPECT_EQ(bytes, s.pcm.samples.size() * 2) << s.file;
        // Lossy (noise the most), but the same sound in the same channels: over 10 dB
        // of signal to error, where swapped channels or a wrong scale give none.
        double signal = 0, noise = 0;
        for (size_t i = 0; i < decoded.size(); ++i) {
            const double a = s.pcm.samples[i], d = decoded[i] - a;
            signal += a * a;
            noise += d * d;
        }
        EXPECT_GT(10 * std::log10(signal / std::max(noise, 1.0)), 10.0) << s.file;
    }
}

TEST(DemoSounds, SameFilesOnEveryBuild) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteDemoSounds(dir.File("a-"), &error)) << error;
    ASSERT_TRUE(WriteDemoSounds(dir.File("b-"), &error)) << error;
    for (const DemoSound& s : Sounds()) {
        std::ifstream a(dir.File("a-" + s.file), std::ios::binary), b(dir.File("b-" + s.file), std::ios::binary);
        const std::string bytesA{std::istreambuf_iterator<char>(a), {}}, bytesB{std::istreambuf_iterator<char>(b), {}};
        EXPECT_FALSE(bytesA.empty()) << s.file;
        EXPECT_EQ(bytesA, bytesB) << s.file;
    }
}

}  // namespace
}  // namespace zyn::demo
