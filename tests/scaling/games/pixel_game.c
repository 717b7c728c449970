/* tests/scaling/games/pixel_game.c - a game program for the scaling tests,
 * built for Linux (prog.so) and Windows (prog.dll) from the public headers
 * only. Every frame shows one picture in which every pixel differs from its
 * neighbours: red = x * 7, green = y * 13, blue = (x + y) * 3 (each mod 256),
 * so a picture read back from the screen tells where each game pixel went.
 * Set by environment variables:
 *   PIXEL_GAME_WINDOWED 1|0 (default 1), PIXEL_GAME_SIZE WxH (default 320x240)
 * It logs "pixel: ready" once frames are on the screen, "pixel: windowed N"
 * whenever the windowed field reads N anew (with the video fields and
 * whether the frame buffer is the one it started with), and mouse presses
 * in game pixels. Q quits. */
#include <stdio.h>
#include <stdlib.h>

#include <zynor/zynor.h>

#define READY_FRAME 5

static ProgInterface prog;
static Surface* picture;
static Surface* startFrameBuffer;
static uint32_t* startPixels;
static int frames;
static int shownWindowed = -1;

static void Init(void) {
    HostInterface* h = prog.host;
    int x, y;
    picture = h->CreateSurface("pixel picture", h->videoWidth, h->videoHeight);
    for (y = 0; picture && picture->pixels && y < picture->height; ++y)
        for (x = 0; x < picture->width; ++x)
            picture->pixels[y * picture->width + x] = 0xFF000000u | (uint32_t)((x * 7) & 0xFF) << 16 |
                                                      (uint32_t)((y * 13) & 0xFF) << 8 | (uint32_t)(((x + y) * 3) & 0xFF);
    startFrameBuffer = h->CacheBitmap("ZYN_FRAME_BUFFER");
    startPixels = startFrameBuffer->pixels;
    h->Log("pixel: init %dx%dx%d %s\n", h->videoWidth, h->videoHeight, h->videoBpp, h->windowed ? "windowed" : "full screen");
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    if (h->windowed != shownWindowed) {
        const Surface* frameBuffer = h->CacheBitmap("ZYN_FRAME_BUFFER");
        shownWindowed = h->windowed;
        h->Log("pixel: windowed %d, %dx%dx%d, frame buffer %s\n", shownWindowed, h->videoWidth, h->videoHeight,
               h->videoBpp, frameBuffer == startFrameBuffer && frameBuffer->pixels == startPixels ? "kept" : "new");
    }
    if (h->GetInputState('Q') & 1) h->Quit();
    h->SetRenderTarget(NULL);
    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    h->DrawBitmap(picture, 0, 0);
    /* Logged in the frame after the one that drew, so a drawn frame has
     * been presented by the time the line is read. */
    if (frames == READY_FRAME) h->Log("pixel: ready\n");
}

static void OnEvent(ProgEvent e) {
    if (e.kind == EVENT_MOUSE_DOWN) prog.host->Log("pixel: click %d %d\n", (int)e.word1, e.word2);
}

static void Shutdown(void) { prog.host->Log("pixel: shutdown\n"); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* windowed = getenv("PIXEL_GAME_WINDOWED");
    const char* size = getenv("PIXEL_GAME_SIZE");
    int w = 320, h = 240;
    if (size) sscanf(size, "%dx%d", &w, &h);
    snprintf(prog.title, sizeof prog.title, "%s", "Pixel Game");
    prog.version = 1.0f;
    prog.params.videoWidth = w;
    prog.params.videoHeight = h;
    prog.params.videoBpp = 32;
    prog.params.windowed = (uint8_t)(windowed ? atoi(windowed) != 0 : 1);
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    return &prog;
}
