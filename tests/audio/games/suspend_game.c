/* A game program that plays the sound named by ZT_SOUND once at start and
 * logs, at each change, whether it is still playing, at which Frame call
 * and after how many seconds of frames (the host passes only the time of
 * active passes). ZT_SUSPEND=1 asks the host to suspend audio while the window is
 * inactive. Quits at Frame call ZT_CALLS. Written against the public
 * headers only. */
#include <stdlib.h>

#include <zynor/zynor.h>

static ProgInterface prog;
static int32_t id = -1;
static int32_t calls = 0;
static int32_t last = -1;
static double activeSeconds = 0.0;

static void Init(void) {
    SoundEntry* entry = prog.host->CacheSound(getenv("ZT_SOUND"));
    id = prog.host->PlaySound(entry, 1.0f, 0.0f);
    prog.host->Log("suspend: play %d\n", id > 0);
}

static void Frame(float seconds) {
    calls += 1;
    activeSeconds += seconds;
    const int32_t active = prog.host->IsSoundActive(id);
    if (active != last) prog.host->Log("suspend: sound active %d at call %d after %.3f s\n", active, calls, activeSeconds);
    last = active;
    if (calls >= atoi(getenv("ZT_CALLS"))) prog.host->Quit();
}

static void Shutdown(void) {}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* suspend = getenv("ZT_SUSPEND");
    prog.version = 1.0f;
    prog.params.videoWidth = 64;
    prog.params.videoHeight = 48;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 22050;
    prog.params.audioChannels = 8;
    prog.params.suspendAudioWhenInactive = (uint8_t)(suspend && atoi(suspend) != 0);
    prog.Init = Init;
    prog.Frame = Frame;
    prog.Shutdown = Shutdown;
    return &prog;
}
