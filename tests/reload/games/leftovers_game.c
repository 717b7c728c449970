/* A game program that leaves pointers into itself in the host, built in two
 * roles, written against the public headers only. ROLE 1 runs first: with
 * ZL_ACTS (a list of words) it
 *   sink         sets a mixer log sink of its own (lines "first sink: ...")
 *   host-table   writes a Log function of its own into the host's table
 *   audio-table  writes SOMX_Play, SOMX_SetActive and SOMX_ShutdownAudio
 *                wrappers of its own into the mixer's table
 *   target       draws into a Surface in its own memory, as the render target
 *   state        leaves blend mode "none" and alpha 0 behind every frame
 *   sample       plays, from its Shutdown, a looping Sample in its own memory
 *   list         makes the mixer's record "music" a list whose segment is a
 *                Sample in its own memory
 * and, with ZL_SWAP=F, renames next.so over ./prog.so at its frame F. It fills
 * the screen red. ROLE 2 is the rebuilt program: it loads the sample
 * "second" (the mixer logs), plays a cached sound and the record "music",
 * logs every frame through the table's Log, and fills the screen green
 * without choosing a blend mode or an alpha. Each line starts "leftovers N:". */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

#ifndef ROLE
#define ROLE 1
#endif

static ProgInterface prog;
static int frames;
static AudioInterface* mixer;

static int Acts(const char* act) {
    const char* acts = getenv("ZL_ACTS");
    const size_t n = strlen(act);
    for (const char* at = acts; at && (at = strstr(at, act)) != NULL; at += n)
        if ((at == acts || at[-1] == ',') && (at[n] == ',' || at[n] == '\0')) return 1;
    return 0;
}

/* ---- role 1: what it leaves behind ---- */

static void (*hostLog)(const char* format, ...);
static int32_t (*mixerPlay)(Sample* sample, float volume, float pan, uint32_t flags);
static void (*mixerSetActive)(bool active);
static void (*mixerShutdown)(void);

static int32_t OwnSink(const char* text) {
    hostLog("first sink: %s", text);
    return 0;
}

static void OwnLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    hostLog("%s", line);
}

static int32_t OwnPlay(Sample* sample, float volume, float pan, uint32_t flags) {
    return mixerPlay(sample, volume, pan, flags);
}
static void OwnSetActive(bool active) { mixerSetActive(active); }
static void OwnShutdown(void) { mixerShutdown(); }

static uint32_t ownPixels[16 * 16];
static Surface ownTarget;
static int16_t ownPcm[4096];
static Sample ownSample;
static Sample ownSegment;

static void MakeOwnSample(Sample* s) {
    s->kind = SAMPLE_PCM;
    s->channels = 1;
    s->bits = 16;
    s->rate = 22050;
    s->data = (uint8_t*)ownPcm;
    s->length = (int32_t)sizeof ownPcm;
}

static void InitFirst(HostInterface* h) {
    hostLog = h->Log;
    if (Acts("sink")) mixer->SOMX_SetLogCallback(OwnSink);
    if (Acts("host-table")) h->Log = OwnLog;
    if (Acts("audio-table")) {
        mixerPlay = mixer->SOMX_Play;
        mixerSetActive = mixer->SOMX_SetActive;
        mixerShutdown = mixer->SOMX_ShutdownAudio;
        mixer->SOMX_Play = OwnPlay;
        mixer->SOMX_SetActive = OwnSetActive;
        mixer->SOMX_ShutdownAudio = OwnShutdown;
    }
    ownTarget.width = 16;
    ownTarget.height = 16;
    ownTarget.pixels = ownPixels;
    MakeOwnSample(&ownSample);
    MakeOwnSample(&ownSegment);
    if (Acts("list")) {
        Sample* music = mixer->SOMX_LoadSample("music", SAMPLE_LOAD_NULL);
        music->channels = 1;
        music->rate = 22050;
        music->segments[0] = &ownSegment;
        music->segmentCount = 1;
        music->kind = SAMPLE_DYNAMIC;
    }
}

static void SwapAt(int frame) {
    const char* at = getenv("ZL_SWAP");
    if (at && atoi(at) == frame) {
        const int failed = rename("next.so", "prog.so");
        prog.host->Log("leftovers 1: swapped in next.so%s\n", failed ? " (failed)" : "");
    }
}

static void FrameFirst(HostInterface* h) {
    SwapAt(frames);
    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    h->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
    if (Acts("target")) {
        h->SetRenderTarget(&ownTarget);
        h->FillRect(0, 0, 16, 16);
    }
    if (Acts("state")) {
        h->SetBlendMode(BLEND_NONE);
        h->SetAlpha(0.0f);
    }
}

static void ShutdownFirst(void) {
    if (Acts("sample")) mixer->SOMX_Play(&ownSample, 1.0f, 0.0f, PLAY_LOOP);
}

/* ---- role 2: what it does with a clean host ---- */

static void InitSecond(HostInterface* h) {
    (void)h;
    mixer->SOMX_LoadSample("second", SAMPLE_LOAD_NULL);
}

static void FrameSecond(HostInterface* h) {
    if (frames == 1) {
        h->PlaySound(h->CacheSound("missing.wav"), 1.0f, 0.0f);
        mixer->SOMX_Play(mixer->SOMX_LoadSample("music", SAMPLE_LOAD_NULL), 1.0f, 0.0f, 0);
    }
    h->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
}

/* ---- both ---- */

static void Init(void) {
    HostInterface* h = prog.host;
    mixer = (AudioInterface*)h->Query("SOMX", "GetInterface");
    if (ROLE == 1) InitFirst(h);
    else InitSecond(h);
    h->Log("leftovers %d: init\n", ROLE);
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    h->Log("leftovers %d: frame %d\n", ROLE, frames);
    if (ROLE == 1) FrameFirst(h);
    else FrameSecond(h);
}

static void Shutdown(void) {
    prog.host->Log("leftovers %d: shutdown after %d frames\n", ROLE, frames);
    if (ROLE == 1) ShutdownFirst();
}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    snprintf(prog.title, sizeof prog.title, "Leftovers %d", ROLE);
    prog.version = 1.0f;
    prog.params.videoWidth = 320;
    prog.params.videoHeight = 240;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    return &prog;
}
