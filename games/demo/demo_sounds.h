// games/demo/demo_sounds.h - the demo's sounds, synthesized: short effects,
// a seamless ambience loop, and two lists of music segments that join
// without a gap. Build tool code; pure functions of their names.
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

struct DemoSound {
    std::string file;  // name in the game's folder; .wav or .ogg
    Pcm pcm;
};

// Every sound the demo opens, in the order it lists them.
std::vector<DemoSound> SynthesizeDemoSounds();

// The Ogg quality the demo's files are written at.
inline constexpr float kOggQuality = 0.4f;

// The file's bytes: a plain WAV, or Ogg Vorbis at kOggQuality. Empty when
// the encoder refuses the sound.
std::vector<uint8_t> DemoSoundFile(const DemoSound& sound);

// Writes them all into dir (ending in '/').
bool WriteDemoSounds(const std::string& dir, std::string* error);

}  // namespace zyn::demo
