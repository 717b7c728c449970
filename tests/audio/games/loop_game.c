/* A game program that plays, from its start, the files named by ZT_LOOP
 * (loaded whole) and ZT_MUSIC (streamed when Ogg) through the mixer's table,
 * both looping at full volume and centre pan, then runs frames until the
 * host's frame limit, each taking ZT_FRAME_US microseconds of real time.
 * Written against the public headers only. */
#include <stdlib.h>
#include <time.h>

#include <zynor/zynor.h>

static ProgInterface prog;

static void PlayFile(const AudioInterface* audio, const char* setting, int32_t flags) {
    const char* name = getenv(setting);
    if (!name) return;
    const int32_t id = audio->SOMX_Play(audio->SOMX_LoadSample(name, flags), 1.0f, 0.0f, PLAY_LOOP);
    prog.host->Log("loop: %s playing %d\n", setting, id != 0);
}

static void Init(void) {
    const AudioInterface* audio = (const AudioInterface*)prog.host->Query("SOMX", "GetInterface");
    if (!audio) return;
    PlayFile(audio, "ZT_LOOP", 0);
    PlayFile(audio, "ZT_MUSIC", SAMPLE_LOAD_STREAM);
}

static void Frame(float seconds) {
    const char* us = getenv("ZT_FRAME_US");
    struct timespec pause;
    (void)seconds;
    if (!us) return;
    pause.tv_sec = 0;
    pause.tv_nsec = atol(us) * 1000L;
    nanosleep(&pause, NULL);
}

static void Shutdown(void) {}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    prog.version = 1.0f;
    prog.params.videoWidth = 64;
    prog.params.videoHeight = 48;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 22050;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Frame = Frame;
    prog.Shutdown = Shutdown;
    return &prog;
}
