// tests/audio/test_sounds.h - the playback tests' sounds: the build's tones
// and, for byte comparisons, ramps whose every sample differs from its
// neighbours, written as WAV or Ogg through the build's sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sound_files/sound_files.h"

namespace zyn::test {

using sound_files::Tone;

// Never 0 and never equal to the sample before: a copy can be found again
// in the ring's bytes, and neither a gap nor a repeat can hide.
inline std::vector<int16_t> Ramp(int32_t frames, int32_t channels, int16_t first) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    int32_t v = first;
    for (auto& s : out) {
        if (v <= 0 || v > 30000) v = 1;
        s = static_cast<int16_t>(v++);
    }
    return out;
}

inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate) {
    sound_files::WavHeader header;
    header.channels = static_cast<uint16_t>(channels);
    header.rate = static_cast<uint32_t>(rate);
    return sound_files::WavBytes(header, sound_files::PcmBytes(samples));
}

inline std::vector<uint8_t> OggBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate) {
    return sound_files::EncodeOgg(samples, channels, rate);
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    sound_files::WriteFile(path, bytes);
}

}  // namespace zyn::test
