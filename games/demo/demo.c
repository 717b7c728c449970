/* The demo game: a showcase of every service the host gives a game, written
 * only against include/zynor/. Every picture, descriptor and font it opens
 * was made by the build (make_demo_assets.cpp and the font baker).
 * Keys: see the help lines at the bottom of the screen. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <zynor/zynor.h>

#define MAX_SPARKS 96
#define WATCHED 9

typedef struct Spark {
    float x, y, vx, vy, life;
} Spark;

/* The blend modes, each shown with a sprite, a half-transparent fill and a line. */
static const struct {
    const char* name;
    int mode, variant;
} kModes[] = {
    {"box (0,0)", 0, 0},   {"none (0,1)", 0, 1},       {"copy (1,0)", 1, 0},
    {"add (1,1)", 1, 1},   {"scaled add (2,1)", 2, 1}, {"alpha (2,4)", 2, 4},
};

static const char* const kCursors[] = {"FINGER_POINT", "ARROW", "CROSS", "IBEAM", "WAIT"};

/* State words shown on screen: keys by virtual-key code, then the mouse buttons. */
static const struct {
    const char* name;
    int index;
} kWatched[WATCHED] = {
    {"left", KEY_LEFT},   {"right", KEY_RIGHT},  {"up", KEY_UP},         {"down", KEY_DOWN}, {"space", KEY_SPACE},
    {"mouse L", MOUSE_LEFT}, {"R", MOUSE_RIGHT}, {"M", MOUSE_MIDDLE},    {"esc", KEY_ESCAPE},
};

static ProgInterface prog;
static HostInterface* host;
static BitmapFont* font;   /* font file: the first font cached, so also the console's */
static BitmapFont* small;  /* text descriptor with a marker image */
static Surface* ship;
static Surface* glow;
static Surface* tiles;
static Surface* spin;      /* animation */
static Spark sparks[MAX_SPARKS];
static int nextSpark;
static int words[WATCHED];
static int cursor;
static char typed[48];
static float elapsed;
static float spinX = 560.0f, spinY = 96.0f;
static int frames;

static void Init(void) {
    host = prog.host;
    host->Log("demo: %dx%d, %d-bit, %s\n", host->videoWidth, host->videoHeight, host->videoBpp,
              host->windowed ? "windowed" : "full screen");
    font = host->CacheFont("demo.zft");
    small = host->CacheFont("small.fnt");
    ship = host->CacheBitmap("ship.png");
    glow = host->CacheBitmap("glow.png");
    tiles = host->CacheBitmap("tiles.png");
    spin = host->CacheBitmap("spin.zan");
    host->SetMouseCursor(kCursors[cursor]);
    host->Log("demo: type help in the console (the key left of 1)\n");
}

static void Burst(float x, float y) {
    int i;
    for (i = 0; i < 12; ++i) {
        Spark* s = &sparks[nextSpark++ % MAX_SPARKS];
        float angle = (float)i * 0.5236f + elapsed;
        s->x = x;
        s->y = y;
        s->vx = cosf(angle) * 140.0f;
        s->vy = sinf(angle) * 140.0f;
        s->life = 1.0f;
    }
}

/* The demo's own console commands; the host only hands the lines over. */
static void Command(const char* line) {
    float volume;
    if (strcmp(line, "help") == 0) {
        host->Log("demo: commands: help, volume V (0 to 1), music next, quit\n");
        host->Log("demo: F1 switches the frame rate; Page Up, Page Down and End scroll the log\n");
    } else if (sscanf(line, "volume %f", &volume) == 1) {
        host->SetMasterVolume(volume);
        host->Log("demo: master volume %.2f\n", (double)volume);
    } else if (strcmp(line, "music next") == 0) {
        /* SOUND: the music switch goes here once the demo has sound. */
        host->Log("demo: no music in this build yet\n");
    } else if (strcmp(line, "quit") == 0) {
        host->Quit();
    } else if (line[0]) {
        host->Log("demo: unknown command '%s' (try help)\n", line);
    }
}

static void OnEvent(ProgEvent event) {
    if (event.kind == EVENT_CHAR) {
        size_t n = strlen(typed);
        unsigned char c = (unsigned char)(event.word1 & 0xFF);
        if (c >= '1' && c < '1' + (int)(sizeof kCursors / sizeof kCursors[0])) {
            cursor = c - '1';
            host->SetMouseCursor(kCursors[cursor]);
        }
        if (c == 8 && n > 0) typed[n - 1] = '\0';
        else if (c >= 32 && n + 1 < sizeof typed) { typed[n] = (char)c; typed[n + 1] = '\0'; }
    } else if (event.kind == EVENT_MOUSE_DOWN) {
        Burst((float)(int32_t)event.word1, (float)event.word2);
    } else if (event.kind == EVENT_CONSOLE_LINE) {
        Command((const char*)event.word1);
    }
}

static void ReadInput(float seconds) {
    int i;
    for (i = 0; i < WATCHED; ++i) words[i] = host->GetInputState(kWatched[i].index);
    if (words[8] & INPUT_PRESSED) host->Quit();
    if (words[0] & INPUT_DOWN) spinX -= 120.0f * seconds;
    if (words[1] & INPUT_DOWN) spinX += 120.0f * seconds;
    if (words[2] & INPUT_DOWN) spinY -= 120.0f * seconds;
    if (words[3] & INPUT_DOWN) spinY += 120.0f * seconds;
    if (words[4] & INPUT_PRESSED) Burst(spinX + 16.0f, spinY + 16.0f);
}

static void DrawBackground(int w, int h) {
    int i;
    host->SetBlendMode(BLEND_COPY);
    for (i = 0; i < 8; ++i) {
        host->SetColor(0.05f, 0.05f + 0.02f * (float)i, 0.15f + 0.04f * (float)i, 1.0f);
        host->FillRect(0, i * h / 8, w, h / 8 + 1);
    }
    /* A slowly turning fan of lines behind everything. */
    host->SetColor(0.15f, 0.3f, 0.45f, 1.0f);
    for (i = 0; i < 16; ++i) {
        float a = elapsed * 0.3f + (float)i * 0.3927f;
        host->DrawLine(0, w / 2, h / 2, w / 2 + (int)(cosf(a) * 200.0f), h / 2 + (int)(sinf(a) * 200.0f));
    }
}

/* One row per blend mode: the sprite over tiles at alpha 1, a fill at alpha
 * 0.5 (only copy and alpha draw one), and a line (lines ignore the mode). */
static void DrawBlendModes(int top) {
    int i;
    host->SetTextLayout(0, 0);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawText(font, 8, top, "Blend modes");
    host->DrawText(small, 120, top + 6, "sprite a=1");
    host->DrawText(small, 196, top + 6, "fill a=0.5");
    host->DrawText(small, 262, top + 6, "line");
    for (i = 0; i < 6; ++i) {
        int y = top + 24 + i * 38;
        host->SetBlendMode(BLEND_ALPHA);
        host->SetAlpha(1.0f);
        host->DrawText(small, 8, y + 10, "%s", kModes[i].name);
        host->SetBlendMode(BLEND_COPY);
        host->DrawBitmap(tiles, 112, y);
        host->DrawBitmapRegion(tiles, 188, y, 0, 0, 64, 32);
        host->SetBlendMode(kModes[i].mode, kModes[i].variant);
        host->DrawBitmap(ship, 120, y);
        host->SetColor(0.2f, 0.9f, 0.4f, 1.0f);
        host->SetAlpha(0.5f);
        host->FillRect(196, y + 4, 48, 24);
        host->SetColor(1.0f, 0.8f, 0.2f, 1.0f);
        host->DrawLine(0, 262, y + 28, 300, y + 4);
    }
}

static void DrawFontsAndText(int x, int top) {
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(0, 0);
    host->DrawText(font, x, top, "demo.zft: a font file");
    host->DrawText(small, x, top + 22, "small.fnt: a text descriptor and its marker image");
    host->SetTextLayout(TEXT_WRAP, 300);
    host->DrawText(small, x, top + 44,
                   "Wrapped text breaks at spaces within the layout width: this paragraph is "
                   "three hundred pixels wide, whatever the length of its lines.");
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(font, x + 150, top + 96, "centred on its x");
    host->SetTextLayout(0, 0);
    /* Latin-1 text: the bytes index the fonts' glyphs directly. */
    host->DrawText(small, x, top + 124,
                   "Latin-1: Gr\xF6\xDF" "e, ma\xF1" "ana, fa\xE7" "ade, na\xEFve, \xC6r\xF8sk\xF8" "bing");
}

static void DrawAnimation(void) {
    if (spinX < 0.0f) spinX = 0.0f;
    if (spinX > 600.0f) spinX = 600.0f;
    if (spinY < 30.0f) spinY = 30.0f;
    if (spinY > 420.0f) spinY = 420.0f;
    host->SelectFrame(spin, (int)(elapsed * 12.0f) % 8);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawBitmap(spin, (int)spinX, (int)spinY);
    host->DrawText(small, (int)spinX - 20, (int)spinY + 34, "spin.zan");
}

static void DrawSprites(float seconds) {
    int i;
    float mx = host->GetInputValue(MOUSE_X), my = host->GetInputValue(MOUSE_Y);
    /* The ship follows the mouse; its alpha is per pixel. */
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawBitmap(ship, (int)mx - 24, (int)my - 16);
    /* Sparks add light, fading with their life through the global alpha. */
    host->SetBlendMode(BLEND_SCALED_ADD);
    for (i = 0; i < MAX_SPARKS; ++i) {
        Spark* s = &sparks[i];
        if (s->life <= 0.0f) continue;
        s->x += s->vx * seconds;
        s->y += s->vy * seconds;
        s->vy += 90.0f * seconds;
        s->life -= seconds;
        host->SetAlpha(s->life > 0.0f ? s->life : 0.0f);
        host->DrawBitmap(glow, (int)s->x - 16, (int)s->y - 16);
    }
}

static void DrawInput(int x, int top) {
    char line[160];
    int i, n = 0;
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(0, 0);
    host->DrawText(font, x, top, "Input");
    for (i = 0; i < WATCHED && n < (int)sizeof line; ++i)
        n += snprintf(line + n, sizeof line - (size_t)n, "%s %d  ", kWatched[i].name, words[i]);
    host->DrawText(small, x, top + 22, "%s", line);
    host->DrawText(small, x, top + 38, "mouse %.0f, %.0f   cursor %s   typed: %s", host->GetInputValue(MOUSE_X),
                   host->GetInputValue(MOUSE_Y), kCursors[cursor], typed);
    host->DrawText(small, x, top + 54, "state words: 0 up, 3 pressed (not yet read), 2 held");
}

static void DrawHelp(int w, int h) {
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(0.6f);
    host->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    host->FillRect(0, h - 40, w, 40);
    host->SetAlpha(1.0f);
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(small, w / 2, h - 36,
                   "Mouse: the ship follows, click: sparks.  Arrows: the spinner.  Space: sparks.  "
                   "1-5: cursor.  Esc: quit.");
    host->DrawText(small, w / 2, h - 19,
                   "Console: the key left of 1.  Try help, volume 0.5, music next, quit.  "
                   "F1 there: frame rate.");
    host->SetTextLayout(0, 0);
}

static void Frame(float seconds) {
    int w = host->videoWidth, h = host->videoHeight;
    elapsed += seconds;
    ++frames;
    ReadInput(seconds);
    DrawBackground(w, h);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(font, w / 2, 6, "%s - frame %d", prog.title, frames);
    DrawBlendModes(34);
    DrawFontsAndText(320, 150);
    DrawInput(8, 330);
    DrawAnimation();
    DrawSprites(seconds);
    DrawHelp(w, h);
}

static void Shutdown(void) { host->Log("demo: %d frames in %.1f s\n", frames, (double)elapsed); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    strcpy(prog.title, "ZYNOR showcase");
    prog.version = 0.2f;
    prog.params.videoWidth = 640;
    prog.params.videoHeight = 480;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    return &prog;
}
