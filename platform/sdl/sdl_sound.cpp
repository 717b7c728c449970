// platform/sdl/sdl_sound.cpp - an SDL2 audio device whose callback pulls
// the shared software mix. SDL converts nothing: the device is opened in
// exactly the mix's format or not at all.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <cstdio>

#include "platform/soft/sound_system.h"

namespace zyn::plat {
namespace {

void Pull(void* heard, Uint8* stream, int len) {
    auto* frames = reinterpret_cast<int16_t*>(stream);
    MixSoundOutput(frames, static_cast<uint32_t>(len) / 4);
    if (heard) static_cast<SoundCapture*>(heard)->Heard(frames, static_cast<uint32_t>(len) / 4);
}

}  // namespace

bool SdlSound::Open(uint32_t rate, SoundCapture* heard) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "platform: no audio: %s\n", SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // About 23 ms at 44100 Hz: short enough to follow the game, long
    // enough not to starve on a loaded machine.
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = heard;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        fprintf(stderr, "platform: no audio device opens: %s\n", SDL_GetError());
        Close();
        return false;
    }
    heard_ = heard;
    if (heard_) heard_->Open(rate);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlSound::Close() {
    // SDL waits for a callback in progress before it closes.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (heard_) heard_->Close();
    heard_ = nullptr;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

}  // namespace zyn::plat
