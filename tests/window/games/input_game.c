/* A game program for the window and display integration tests, written
 * against the public headers only. Environment:
 *   ZT_PARAMS  "w,h,bpp,windowed"                     asked video set-up
 *   ZI_WATCH   "65,510,..."  state words read and logged every frame
 *   ZI_FILL    0xAARRGGBB   draw that colour everywhere (else a pattern)
 *   ZI_REINIT  "F:w,h,bpp,windowed;..."  ReInitVideo at the start of frame F
 *   ZI_TARGET  F            select another draw target at frame F
 *   ZI_SETMOUSE "F:x,y"     SetInputValue of MOUSE_X and MOUSE_Y at frame F
 *   ZI_CURSORS 1            compare the cursors of names in Init
 *   ZI_VALUES  "960,966,..."  input values read and logged every frame
 * Each frame logs "game: frame N ..." with the words and the mouse values;
 * events log "game: event ...". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

static ProgInterface prog;
static int frames;
static int watch[16];
static int watchCount;
static int values[16];
static int valueCount;
static Surface* other;

static int EnvInt(const char* name, int fallback) {
    const char* v = getenv(name);
    return v ? (int)strtol(v, NULL, 0) : fallback;
}

/* 0xAARRGGBB from position, or the one colour asked for. */
static uint32_t PatternAt(int x, int y) {
    const char* fill = getenv("ZI_FILL");
    if (fill) return (uint32_t)strtoul(fill, NULL, 0);
    return 0xFF000000u | (uint32_t)((x * 7) & 0xFF) << 16 | (uint32_t)((y * 13) & 0xFF) << 8 |
           (uint32_t)(((x + y) * 3) & 0xFF);
}

/* One picture per video size, drawn opaque over the whole target. */
static void DrawPicture(void) {
    HostInterface* h = prog.host;
    char name[64];
    int x, y;
    Surface* s;
    snprintf(name, sizeof name, "picture_%dx%d", h->videoWidth, h->videoHeight);
    s = h->CreateSurface(name, h->videoWidth, h->videoHeight);
    if (!s->pixels) return;
    for (y = 0; y < s->height; ++y)
        for (x = 0; x < s->width; ++x) s->pixels[y * s->width + x] = PatternAt(x, y);
    h->SetBlendMode(BLEND_COPY);
    h->DrawBitmap(s, 0, 0);
}

/* "F:a,b,c,d;F:..." items of this frame, at most four numbers each. */
static int ItemFor(const char* env, int frame, int out[4]) {
    const char* v = getenv(env);
    while (v && *v) {
        int f = 0, n = 0;
        out[0] = out[1] = out[2] = out[3] = 0;
        n = sscanf(v, "%d:%d,%d,%d,%d", &f, &out[0], &out[1], &out[2], &out[3]);
        if (n >= 1 && f == frame) return n - 1;
        v = strchr(v, ';');
        if (v) ++v;
    }
    return -1;
}

static void CompareCursors(void) {
    HostInterface* h = prog.host;
    void* arrow;
    void* lowerArrow;
    void* lowerFinger;
    void* finger;
    void* hidden;
    h->SetMouseCursor("ARROW");
    arrow = h->SetMouseCursor("arrow");           /* the arrow's handle */
    lowerArrow = h->SetMouseCursor("finger_point");
    lowerFinger = h->SetMouseCursor("FINGER_POINT");
    finger = h->SetMouseCursor(NULL);
    hidden = h->SetMouseCursor("ARROW");
    h->Log("game: cursors arrow=%d finger_point=%d FINGER_POINT=%d null=%d\n", lowerArrow == arrow,
           lowerFinger == arrow, finger != arrow && finger != NULL, hidden == NULL);
}

static void OnEvent(ProgEvent e) {
    if (e.kind == EVENT_MOUSE_DOWN)
        prog.host->Log("game: event 3 %d %d %d word %d\n", (int)e.word1, e.word2, e.word3,
                       prog.host->GetInputState(e.word3));
    else if (e.kind == EVENT_CHAR)
        prog.host->Log("game: event 1 %d\n", (int)(e.word1 & 0xFF));
    else
        prog.host->Log("game: event %d\n", e.kind);
}

static void Init(void) {
    const char* w = getenv("ZI_WATCH");
    prog.host->Log("game: video %dx%dx%d %d\n", prog.host->videoWidth, prog.host->videoHeight, prog.host->videoBpp,
                   prog.host->windowed);
    while (w && *w && watchCount < 16) {
        watch[watchCount++] = atoi(w);
        w = strchr(w, ',');
        if (w) ++w;
    }
    w = getenv("ZI_VALUES");
    while (w && *w && valueCount < 16) {
        values[valueCount++] = atoi(w);
        w = strchr(w, ',');
        if (w) ++w;
    }
    other = prog.host->CreateSurface("other target", 8, 8);
    if (EnvInt("ZI_CURSORS", 0)) CompareCursors();
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    char line[512];
    int i, n, item[4];
    (void)seconds;
    ++frames;
    if (ItemFor("ZI_REINIT", frames, item) == 4) {
        int ok;
        h->videoWidth = item[0];
        h->videoHeight = item[1];
        h->videoBpp = item[2];
        h->windowed = (uint8_t)item[3];
        ok = h->ReInitVideo();
        h->Log("game: reinit %d -> %dx%dx%d\n", ok, h->videoWidth, h->videoHeight, h->videoBpp);
    }
    if (EnvInt("ZI_TARGET", 0) == frames) h->Log("game: target %d\n", h->SetRenderTarget(other));
    if (ItemFor("ZI_SETMOUSE", frames, item) == 2) {
        h->SetInputValue(MOUSE_X, (float)item[0]);
        h->SetInputValue(MOUSE_Y, (float)item[1]);
    }
    n = snprintf(line, sizeof line, "game: frame %d", frames);
    for (i = 0; i < watchCount; ++i)
        n += snprintf(line + n, sizeof line - (size_t)n, " %d=%d", watch[i], h->GetInputState(watch[i]));
    for (i = 0; i < valueCount; ++i)
        n += snprintf(line + n, sizeof line - (size_t)n, " v%d=%.2f", values[i], h->GetInputValue(values[i]));
    snprintf(line + n, sizeof line - (size_t)n, " mouse %.2f %.2f\n", h->GetInputValue(MOUSE_X), h->GetInputValue(MOUSE_Y));
    h->Log("%s", line);
    DrawPicture();
}

static void Shutdown(void) { prog.host->Log("game: shutdown after %d frames\n", frames); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* params = getenv("ZT_PARAMS");
    int w = 320, h = 240, bpp = 32, windowed = 1;
    if (params) sscanf(params, "%d,%d,%d,%d", &w, &h, &bpp, &windowed);
    strcpy(prog.title, "Input Test");
    prog.version = 1.0f;
    prog.params.videoWidth = w;
    prog.params.videoHeight = h;
    prog.params.videoBpp = bpp;
    prog.params.windowed = (uint8_t)windowed;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    return &prog;
}
