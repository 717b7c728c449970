// A small program on the SDL backend for the sound test under Xvfb: plays
// a looping ring of 1000 known frames (mono, never zero) for a while, then
// closes the device. Prints "CREATE <code>" and, when it played, "DONE".
// Which audio driver SDL uses (disk, dummy) is chosen by the environment.
#include <cstdio>

#include "platform/backend.h"
#include "platform/os.h"
#include "platform/sound.h"
#include "platform/window.h"

using namespace zyn::plat;

int main() {
    BackendOptions options;
    options.name = "sdl";
    if (!StartBackend(options)) return 1;
    SoundDevice* device = nullptr;
    const SoundResult created = DirectSoundCreate(&device);
    printf("CREATE 0x%x\n", static_cast<unsigned>(created));
    fflush(stdout);
    if (created != DS_OK) {
        StopBackend();
        return 0;
    }
    WaveFormat out{WAVE_FORMAT_PCM, 2, 44100, 4 * 44100, 4, 16};
    WaveFormat mono{WAVE_FORMAT_PCM, 1, 44100, 2 * 44100, 2, 16};
    SoundBuffer* primary = nullptr;
    SoundBuffer* ring = nullptr;
    bool ok = SetSoundCooperativeLevel(device, GetDesktopWindow(), DSSCL_PRIORITY) == DS_OK &&
              CreateSoundBuffer(device, SoundBufferDesc{20, DSBCAPS_PRIMARYBUFFER, 0, nullptr}, &primary) == DS_OK &&
              SetFormat(primary, out) == DS_OK;
    if (primary) ReleaseSoundBuffer(primary);
    ok = ok && CreateSoundBuffer(device, SoundBufferDesc{20, 0x180E0, 2000, &mono}, &ring) == DS_OK;
    void* p = nullptr;
    uint32_t n = 0;
    if (ok && LockSoundBuffer(ring, 0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER) == DS_OK) {
        for (uint32_t i = 0; i < n / 2; ++i) static_cast<int16_t*>(p)[i] = static_cast<int16_t>(i * 31 - 15001);
        ok = UnlockSoundBuffer(ring, p, n, nullptr, 0) == DS_OK && PlaySoundBuffer(ring, 0, 0, DSBPLAY_LOOPING) == DS_OK;
    }
    SleepMs(500);
    if (ring) {
        StopSoundBuffer(ring);
        ReleaseSoundBuffer(ring);
    }
    ReleaseSoundDevice(device);
    printf(ok ? "DONE\n" : "FAILED\n");
    fflush(stdout);
    StopBackend();
    return 0;
}
