/* A game program that tries to make a cached sound play another file: it
 * caches a WAV the mixer rejects and a good one, plays the rejected entry,
 * then shuts the mixer down and opens it again itself, caches a third file
 * and plays the good entry. It logs the name of the sample each play
 * started and quits after one frame. Public headers only. */
#include <zynor/zynor.h>

static ProgInterface prog;

static const char* Playing(const AudioInterface* audio, int32_t id) {
    Sample* sample = id > 0 ? audio->SOMX_GetSample(id) : NULL;
    return sample && sample->name ? sample->name : "nothing";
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
