// games/demo/demo_sounds.h - the demo's sounds, synthesized: short effects,
// a seamless ambience loop, and two lists of music segments that join
// without a gap. Build tool code; pure functions of their names.
#pragma once

#include <string>
#include <vector>

#include "games/demo/sound_files.h"

namespace zyn::demo {

struct DemoSound {
    std::string file;  // name in the game's folder; .wav or .ogg
    Pcm pcm;
};

// Every sound the demo opens, in the order it lists them.
std::vector<DemoSound> SynthesizeDemoSounds();

// Writes them into dir (ending in '/'): WAV as they are, Ogg at a fixed quality.
bool WriteDemoSounds(const std::string& dir, std::string* error);

}  // namespace zyn::demo
