// games/demo/sound_files.h - 16-bit PCM and its files: WAV with the plain
// 44-byte header the mixer reads, and Ogg Vorbis through libvorbisenc.
// Build tool code; no state kept between calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::demo {

struct Pcm {
    int32_t rate = 44100;
    int32_t channels = 1;
    std::vector<int16_t> samples;  // interleaved frames
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// The file's bytes: RIFF header, a 16-byte format chunk, the data chunk.
std::vector<uint8_t> EncodeWav(const Pcm& pcm);
bool WriteWav(const std::string& path, const Pcm& pcm, std::string* error);

// Variable bit rate at quality -0.1..1; the stream's serial number is fixed,
// so the same sound gives the same file on every build.
bool WriteOgg(const std::string& path, const Pcm& pcm, float quality, std::string* error);

}  // namespace zyn::demo
