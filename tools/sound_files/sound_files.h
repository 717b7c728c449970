// tools/sound_files/sound_files.h - sound files made by the build for tests,
// fuzz seeds and the demo: synthesized PCM, written as WAV with the fixed
// 44-byte header or encoded as Ogg Vorbis (libvorbisenc). No outside audio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::sound_files {

// Interleaved 16-bit PCM: a sine of `hz` at about half scale, with the
// right channel a fifth above so the two sides differ.
std::vector<int16_t> Tone(int32_t frames, int32_t channels, int32_t rate, double hz);

// The header's fields as written; defaults describe the PCM given.
struct WavHeader {
    uint32_t formatBytes = 16;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint32_t bytesPerSec = 0;   // 0: rate x channels x bits / 8
    uint16_t bits = 16;
    int64_t dataBytes = -1;     // -1: the PCM's size
};
std::vector<uint8_t> WavBytes(const WavHeader& header, const std::vector<uint8_t>& pcm);
std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& samples);

// Ogg Vorbis of interleaved PCM; empty on an encoder failure.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int32_t channels, int32_t rate,
                               float quality = 0.1f);

// Rewrites the granule position of the last page (what the decoder reads as
// the stream's length in frames) and that page's checksum. False when the
// bytes hold no page.
bool SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zyn::sound_files
