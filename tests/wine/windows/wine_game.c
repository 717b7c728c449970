/* tests/wine/windows/wine_game.c - the game program of the Wine tests, a
 * prog.dll built for 32-bit Windows from C against include/zynor/ only,
 * plus the system's own PostQuitMessage. Set by environment variables:
 *   WINE_GAME_WINDOWED 1|0, WINE_GAME_SIZE WxHxBPP (default 1x320x240x32)
 *   WINE_GAME_QUIT_AFTER N   quit after N frames: host Quit, or with
 *   WINE_GAME_EXIT_CODE K    the system's quit message with exit code K.
 *   WINE_GAME_SOUND FILE     play FILE once from the third frame and say
 *                            when its channel is no longer active.
 *   WINE_GAME_RESIZE WxH[f]  at the fifth frame rebuild the display as a
 *                            window of W x H, or with f full screen (ReInitVideo).
 * The key Q quits through the host at any time.
 * Every frame paints four quadrants: red, green, blue, white. Input it sees
 * is logged ("game: ..."), so a test can follow keys and clicks. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <zynor/host.h>

static ProgInterface prog;
static int frames;
static int quitAfter;
static int exitCode = -1;
static const char* soundFile;
static SoundEntry* sound;
static int32_t soundChannel = -1;
static int soundEnded;
static int resizeWidth, resizeHeight;
static int resizeWindowed = 1;

static void Init(void) {
    prog.host->Log("game: init %dx%dx%d\n", prog.host->videoWidth, prog.host->videoHeight, prog.host->videoBpp);
    if (soundFile) sound = prog.host->CacheSound(soundFile);
}

static void WatchSound(void) {
    if (!sound) return;
    if (frames == 3) {
        soundChannel = prog.host->PlaySound(sound, 1.0f, 0.0f);
        prog.host->Log("game: sound %s\n", soundChannel >= 0 ? "playing" : "not played");
    } else if (frames > 3 && soundChannel >= 0 && !soundEnded && !prog.host->IsSoundActive(soundChannel)) {
        soundEnded = 1;
        prog.host->Log("game: sound ended\n");
    }
}

static void Shutdown(void) { prog.host->Log("game: shutdown after %d frames\n", frames); }

static void Quadrant(int x, int y, int w, int h, float r, float g, float b) {
    prog.host->SetColor(r, g, b, 1.0f);
    prog.host->FillRect(x, y, w, h);
}

static void WatchKey(int index, const char* name) {
    const int32_t word = prog.host->GetInputState(index);
    if (word & 1) prog.host->Log("game: %s pressed, state 0x%x\n", name, (unsigned)word);
}

/* The first pad's stick and whether it is there, when they change. */
static void WatchPad(void) {
    static float x, connected;
    const float nx = prog.host->GetInputValue(PAD_VALUE(0, PAD_LEFT_X));
    const float nc = prog.host->GetInputValue(PAD_VALUE(0, PAD_CONNECTED));
    if (nx != x || nc != connected) prog.host->Log("game: pad x %.2f connected %.0f\n", (double)nx, (double)nc);
    x = nx;
    connected = nc;
}

static void Frame(float seconds) {
    HostInterface* host = prog.host;
    const int w = host->videoWidth, h = host->videoHeight;
    (void)seconds;
    ++frames;
    host->SetRenderTarget(NULL);
    host->SetBlendMode(BLEND_COPY);
    host->SetAlpha(1.0f);
    Quadrant(0, 0, w / 2, h / 2, 1, 0, 0);
    Quadrant(w / 2, 0, w - w / 2, h / 2, 0, 1, 0);
    Quadrant(0, h / 2, w / 2, h - h / 2, 0, 0, 1);
    Quadrant(w / 2, h / 2, w - w / 2, h - h / 2, 1, 1, 1);
    WatchSound();
    if (frames == 5 && resizeWidth > 0) {
        host->videoWidth = resizeWidth;
        host->videoHeight = resizeHeight;
        host->windowed = (uint8_t)resizeWindowed;
        host->Log("game: rebuilt %d\n", host->ReInitVideo() ? 1 : 0);
        return;
    }
    WatchKey('A', "A");
    WatchKey(VK_SPACE, "SPACE");
    WatchKey(VK_LEFT, "LEFT");
    WatchPad();
    WatchKey(510, "left button");
    if (host->GetInputState('Q') & 1) {
        host->Log("game: Q pressed, quitting\n");
        host->Quit();
    }
    if (quitAfter > 0 && frames == quitAfter) {
        host->Log("game: quitting after %d frames\n", frames);
        if (exitCode >= 0) {
            PostQuitMessage(exitCode);
        } else {
            host->Quit();
        }
    }
}

static void OnEvent(ProgEvent event) {
    if (event.kind == EVENT_CHAR) {
        prog.host->Log("game: char %d\n", (int)(event.word1 & 0xFF));
    } else if (event.kind == EVENT_MOUSE_DOWN) {
        prog.host->Log("game: mouse down %d at %d,%d\n", (int)event.word3, (int)event.word1, (int)event.word2);
    } else if (event.kind == EVENT_CONSOLE_LINE) {
        prog.host->Log("game: line [%s]\n", (const char*)event.word1);
    }
}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* windowed = getenv("WINE_GAME_WINDOWED");
    const char* size = getenv("WINE_GAME_SIZE");
    const char* quit = getenv("WINE_GAME_QUIT_AFTER");
    const char* code = getenv("WINE_GAME_EXIT_CODE");
    soundFile = getenv("WINE_GAME_SOUND");
    const char* resize = getenv("WINE_GAME_RESIZE");
    if (resize) {
        char full = 0;
        if (sscanf(resize, "%dx%d%c", &resizeWidth, &resizeHeight, &full) == 3 && full == 'f') resizeWindowed = 0;
    }
    int w = 320, h = 240, bpp = 32;
    if (size) sscanf(size, "%dx%dx%d", &w, &h, &bpp);
    snprintf(prog.title, sizeof prog.title, "%s", "Wine test game");
    prog.version = 1.0f;
    prog.params.videoWidth = w;
    prog.params.videoHeight = h;
    prog.params.videoBpp = bpp;
    prog.params.windowed = (uint8_t)(windowed ? atoi(windowed) != 0 : 1);
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    quitAfter = quit ? atoi(quit) : 0;
    exitCode = code ? atoi(code) : -1;
    return &prog;
}
