// platform/sdl/sdl_sound.h - the sound driver's output on an SDL2 audio
// device: 16-bit stereo at the output rate, pulled by SDL's audio thread
// through the shared mix. Opened and closed on the caller's thread.
#pragma once

#include <cstdint>

namespace zyn::plat {

class SdlSound {
public:
    ~SdlSound() { Close(); }
    // False (with a line on standard error) when no audio device opens.
    bool Open(uint32_t rate);
    // Once this returns, SDL's thread no longer mixes.
    void Close();

private:
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace zyn::plat
