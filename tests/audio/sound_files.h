// tests/audio/sound_files.h - sounds made by the tests themselves: tones and
// counting ramps as 16-bit PCM, written as WAV files or encoded to Ogg
// Vorbis through libvorbisenc. Nothing is downloaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyn::test {

// frames x channels samples of a sine at hz, amplitude 0..32767.
std::vector<int16_t> Tone(int32_t frames, int32_t channels, int32_t rate, double hz, int32_t amplitude);
// Every sample different from its neighbours and never 0, starting at `first`:
// a copy of it can be found again in captured bytes and a gap cannot hide.
std::vector<int16_t> Ramp(int32_t frames, int32_t channels, int16_t first);

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate);
// Ogg Vorbis at a middle quality; decodes to exactly the same frame count.
std::vector<uint8_t> OggBytes(const std::vector<int16_t>& samples, int32_t channels, int32_t rate);

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zyn::test
