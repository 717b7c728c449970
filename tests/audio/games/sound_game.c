/* A game program that caches and plays the sound named by ZT_SOUND through
 * the host's services and the mixer's table, logs what it got back and
 * quits after one frame. Written against the public headers only. */
#include <stdlib.h>

#include <zynor/zynor.h>

static ProgInterface prog;

static void Init(void) {
    HostInterface* host = prog.host;
    const AudioInterface* audio = (const AudioInterface*)host->Query("SOMX", "GetInterface");
    host->Log("sound: table %d version %d\n", audio != NULL, audio ? audio->version : 0);
    if (getenv("ZT_SOUND")) {
        SoundEntry* entry = host->CacheSound(getenv("ZT_SOUND"));
        host->Log("sound: entry %dHz %d channels length %u sample %d\n", entry->rate, entry->channels,
                  entry->length, entry->sample != NULL);
        if (entry->sample)
            host->Log("sound: sample kind %d length %d\n", entry->sample->kind, entry->sample->length);
        {
            /* In this order: the arguments of one call are taken in any order. */
            const int32_t id = host->PlaySound(entry, 1.0f, 0.0f);
            const int32_t looping = host->SetSoundLooping(2, true);
            const int32_t active = host->IsSoundActive(2);
            host->Log("sound: play %d looping %d active %d\n", id, looping, active);
        }
    }
    if (audio) host->Log("sound: sample of 0 %d\n", audio->SOMX_GetSample(0) != NULL);
}

static void Frame(float seconds) {
    (void)seconds;
    prog.host->Quit();
}

static void Shutdown(void) {}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* rate = getenv("ZT_RATE");
    prog.version = 1.0f;
    prog.params.videoWidth = 64;
    prog.params.videoHeight = 48;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = rate ? atoi(rate) : 22050;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Frame = Frame;
    prog.Shutdown = Shutdown;
    return &prog;
}
