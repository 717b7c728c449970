/* A game program that tries to make a cached sound play another file: it
 * caches a WAV the mixer rejects and a good one, plays the rejected entry,
 * then shuts the mixer down and opens it again itself, caches a third file
 * and plays the good entry; last it fills the sample table, caches one more
 * sound and builds a list in the spare record the next overflow gets. It
 * logs what each play started and quits after one frame. Public headers
 * only. */
#include <stdio.h>

#include <zynor/zynor.h>

static ProgInterface prog;

static const char* Playing(const AudioInterface* audio, int32_t id) {
    static char text[64];
    Sample* sample = id > 0 ? audio->SOMX_GetSample(id) : NULL;
    if (!sample) return "nothing";
    if (sample->name) return sample->name;
    snprintf(text, sizeof text, "an unnamed record of kind %d", (int)sample->kind);
    return text;
}

static void Init(void) {
    HostInterface* host = prog.host;
    const AudioInterface* audio = (const AudioInterface*)host->Query("SOMX", "GetInterface");
    SoundEntry* rejected = host->CacheSound("rejected.wav");
    SoundEntry* good = host->CacheSound("good.wav");
    int32_t id = host->PlaySound(rejected, 1.0f, 0.0f);
    host->Log("reuse: rejected entry plays %s\n", Playing(audio, id));
    host->StopSound(id);

    audio->SOMX_ShutdownAudio();
    host->Log("reuse: reopened %d\n", audio->SOMX_InitAudio(22050, 8, 0));
    host->CacheSound("other.wav");
    id = host->PlaySound(good, 1.0f, 0.0f);
    host->Log("reuse: good entry plays %s\n", Playing(audio, id));
    host->Log("reuse: good entry %dHz %d channels\n", good->rate, good->channels);
    host->StopSound(id);

    {
        char name[32];
        int i;
        SoundEntry* late;
        Sample* spare;
        for (i = 0; i < 512; ++i) {
            snprintf(name, sizeof name, "null%d", i);
            audio->SOMX_LoadSample(name, 8);
        }
        late = host->CacheSound("late.wav");
        spare = audio->SOMX_LoadSample("list", 8);
        spare->kind = SAMPLE_DYNAMIC;
        spare->channels = 1;
        spare->rate = 22050;
        spare->segments[0] = good->sample;
        spare->segmentCount = 1;
        id = host->PlaySound(late, 1.0f, 0.0f);
        host->Log("reuse: late entry plays %s\n", Playing(audio, id));
    }
}

static void Frame(float seconds) {
    (void)seconds;
    prog.host->Quit();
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
