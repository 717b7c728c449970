// platform/sdl/sdl_sound.h - the sound driver's output on an SDL2 audio
// device: 16-bit stereo at the output rate, pulled by SDL's audio thread
// through the shared mix. Opened and closed on the caller's thread.
#pragma once

#include <cstdint>

#include "platform/soft/run_capture.h"

namespace zyn::plat {

class SdlSound {
public:
    ~SdlSound() { Close(); }
    // False (with a line on standard error) when no audio device opens.
    // What the device is handed also goes to `heard` (may be null).
    bool Open(uint32_t rate, SoundCapture* heard);
    // Once this returns, SDL's thread no longer mixes.
    void Close();

private:
    uint32_t device_ = 0;
    SoundCapture* heard_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace zyn::plat
