/* bench/frame_probe.c - a game program that runs the demo inside it and
 * times the frames as the host drives them: from one Frame call to the next
 * (the whole frame: the game's drawing, the console, presentation and the
 * host's own pass) and the game's Frame alone. At Shutdown it prints one
 * line to standard error. scripts/bench.sh runs it headless on the virtual
 * clock with the demo's assets beside it. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <zynor/zynor.h>

enum { kWarmFrames = 60 };

static ProgInterface probe;
static ProgInterface* demo;
static double last, wholeSum, drawSum;
static long frames;

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void Init(void) {
    demo->host = probe.host;
    demo->Init();
}

static void Frame(float seconds) {
    const double start = Now();
    if (frames > kWarmFrames) wholeSum += start - last;
    demo->Frame(seconds);
    const double end = Now();
    if (frames >= kWarmFrames) drawSum += end - start;
    last = start;
    ++frames;
}

static void OnEvent(ProgEvent event) {
    if (demo->OnEvent) demo->OnEvent(event);
}

static void Shutdown(void) {
    const long timed = frames - kWarmFrames - 1;
    if (timed > 0)
        fprintf(stderr, "frame_probe: %ld frames, whole frame %.1f us, game's drawing %.1f us\n", timed,
                wholeSum / (double)timed * 1e6, drawSum / (double)(timed + 1) * 1e6);
    demo->Shutdown();
}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    void* library = dlopen(FRAME_PROBE_GAME, RTLD_NOW | RTLD_LOCAL);
    ProgInterface* (*get)(void) = NULL;
    if (library) *(void**)&get = dlsym(library, "ZP_GetInterface");
    if (!get || !(demo = get())) {
        fprintf(stderr, "frame_probe: cannot load %s\n", FRAME_PROBE_GAME);
        return NULL;
    }
    probe = *demo;
    probe.Init = Init;
    probe.Frame = Frame;
    probe.Shutdown = Shutdown;
    probe.OnEvent = demo->OnEvent ? OnEvent : NULL;
    return &probe;
}
