/* A game program whose behaviour the integration tests choose through
 * environment variables, written against the public headers only. */
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

/* Acts as a small game whose title, parameters, length of run and extra actions come from ZT_
   environment variables, and reports what it sees in log lines starting with "test: ".
   ZP_GetInterface fills the one static ProgInterface and returns its address. The callbacks reach
   the host through prog.host, which nothing here sets, so the host must store it before calling
   Init. */
static ProgInterface prog;
static int frames;
static int quitAfter;  /* frames before Quit; 0: never */
static int watchedKey; /* ZT_WATCH_KEY: a key whose state word is logged while nonzero */

static int EnvInt(const char* name, int fallback) {
    /* A variable that is set but holds no number gives atoi's 0, not the fallback. */
    const char* v = getenv(name);
    return v ? atoi(v) : fallback;
}

static void Init(void) {
    prog.host->Log("test: init title '%s'\n", prog.title);
    prog.host->Log("test: host version %d slot60 %s\n", prog.host->version,
                   prog.host->reserved60 ? "set" : "null");
    prog.host->Log("test: params %dx%dx%d %d %d %d\n", prog.host->videoWidth, prog.host->videoHeight,
                   prog.host->videoBpp, prog.host->windowed, prog.host->audioRate,
                   prog.host->audioChannels);
    /* Asking in upper and lower case shows whether the host tells them apart; the comparison turns
       each result into 0 or 1. */
    prog.host->Log("test: query %d %d\n", prog.host->Query("SOMX", "GetInterface") != 0,
                   prog.host->Query("somx", "GetInterface") != 0);
    if (getenv("ZT_CACHE_BITMAP")) {
        Surface* s = prog.host->CacheBitmap(getenv("ZT_CACHE_BITMAP"));
        prog.host->Log("test: bitmap %dx%d\n", s->width, s->height);
    }
    if (EnvInt("ZT_QUIT_IN_INIT", 0)) prog.host->Quit();
}

static void Frame(float seconds) {
    /* Counted first, so frames are numbered from 1 and a quitAfter of 3 quits during the third. */
    ++frames;
    prog.host->Log("test: frame %d %s\n", frames, seconds >= 0.0f && seconds <= 1.0f ? "ok" : "bad");
    prog.host->Log("test: dt %.4f\n", (double)seconds);
    if (watchedKey) {
        const int32_t word = prog.host->GetInputState(watchedKey);
        if (word) prog.host->Log("test: key %d state %d in frame %d\n", watchedKey, word, frames);
    }
    /* A frame that changes from one to the next, for pictures to tell apart. */
    prog.host->SetBlendMode(BLEND_COPY);
    /* The red part repeats every 8 frames, so frame 9 has the background of frame 1; the moving
       yellow rectangle still tells them apart. */
    prog.host->SetColor((float)(frames % 8) / 8.0f, 0.25f, 0.5f, 1.0f);
    prog.host->FillRect(0, 0, prog.host->videoWidth, prog.host->videoHeight);
    prog.host->SetColor(1.0f, 1.0f, 0.0f, 1.0f);
    prog.host->FillRect(frames % prog.host->videoWidth, 10, 7, 5);
    if (quitAfter && frames == quitAfter) {
        prog.host->Quit();
        /* Appears only if Quit returns to its caller, so it shows whether the rest of the frame
           still runs. */
        prog.host->Log("test: after quit in frame %d\n", frames);
    }
}

static void Shutdown(void) { prog.host->Log("test: shutdown after %d frames\n", frames); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* title = getenv("ZT_TITLE");
    const char* params = getenv("ZT_PARAMS");
    int w = 320, h = 240, bpp = 32, windowed = 1, rate = 44100, channels = 16;
    if (EnvInt("ZT_NULL_INTERFACE", 0)) return NULL;
    if (title && strcmp(title, "LONG") == 0)
        memset(prog.title, 'T', sizeof prog.title);
    else if (title && strcmp(title, "LASTNUL") == 0) {
        /* LONG leaves the title without a terminator; here 255 letters are followed by one at
           index 255. */
        memset(prog.title, 'L', sizeof prog.title);
        prog.title[255] = '\0';
    } else
        strcpy(prog.title, title ? title : "Test Game");
    /* Values are stored from the left, so "640,480" changes the size and keeps the other defaults. */
    if (params) sscanf(params, "%d,%d,%d,%d,%d,%d", &w, &h, &bpp, &windowed, &rate, &channels);
    prog.version = 1.25f;
    prog.params.videoWidth = w;
    prog.params.videoHeight = h;
    prog.params.videoBpp = bpp;
    prog.params.windowed = (uint8_t)windowed;
    prog.params.audioRate = rate;
    prog.params.audioChannels = channels;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    quitAfter = EnvInt("ZT_QUIT_AFTER", 3);
    watchedKey = EnvInt("ZT_WATCH_KEY", 0);
    return &prog;
}
