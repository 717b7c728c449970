/* A first game to start from: a ship (a sprite from assets/ship.png) that the
 * arrow keys fly over a blue background, a line of text in a baked font
 * (fonts/text.zft), a sound on Space (assets/beep.wav), and a console
 * command: open the console with the key left of 1 and type "speed 400".
 * Escape quits. Copy this folder, rename the game in CMakeLists.txt and build
 * it against an installed kit (see README.md). Every slot used here is in
 * the reference, docs/host-interface.md (installed in share/doc/zynor/reference,
 * in the Windows kit in sdk/docs). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zynor/zynor.h>

static ProgInterface prog;
static Surface* ship;      /* owned by the host's cache, like the font and the sound */
static BitmapFont* font;
static SoundEntry* beep;
static float shipX = 300.0f, shipY = 220.0f;
static float speed = 200.0f; /* pixels per second; the console's "speed N" sets it */
static int beeps;

static void Init(void) {
    HostInterface* h = prog.host;
    h->Log("template: %s starts\n", prog.title);
    /* Paths are relative to the game folder. A missing file gives an empty
     * record and a log line saying why, never a null pointer. */
    ship = h->CacheBitmap("assets/ship.png");
    font = h->CacheFont("fonts/text.zft");
    beep = h->CacheSound("assets/beep.wav");
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    const float step = speed * seconds;
    if (h->GetInputState(KEY_ESCAPE) & INPUT_PRESSED) h->Quit();
    if (h->GetInputState(KEY_LEFT) & INPUT_DOWN) shipX -= step;
    if (h->GetInputState(KEY_RIGHT) & INPUT_DOWN) shipX += step;
    if (h->GetInputState(KEY_UP) & INPUT_DOWN) shipY -= step;
    if (h->GetInputState(KEY_DOWN) & INPUT_DOWN) shipY += step;
    if (h->GetInputState(KEY_SPACE) & INPUT_PRESSED) {
        /* Pan by where the ship is: -1 left .. 1 right. */
        const float pan = shipX / (float)h->videoWidth * 2.0f - 1.0f;
        h->PlaySound(beep, 1.0f, pan);
        ++beeps;
    }

    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    h->SetColor(0.1f, 0.2f, 0.4f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
    /* The sprite's own alpha: blend mode alpha at full global alpha. */
    h->SetBlendMode(BLEND_ALPHA);
    h->DrawBitmap(ship, (int)shipX, (int)shipY);
    h->DrawText(font, 16, 16, "Arrows fly, Space beeps (%d), Escape quits", beeps);
}

/* A line typed into the console (enable_console 1 in zynor.ini). */
static void OnEvent(ProgEvent event) {
    if (event.kind == EVENT_CONSOLE_LINE) {
        const char* line = (const char*)event.word1; /* valid during this call only */
        if (strncmp(line, "speed ", 6) == 0) {
            speed = (float)atof(line + 6);
            prog.host->Log("template: speed %.0f\n", (double)speed);
        } else {
            prog.host->Log("template: commands: speed N\n");
        }
    }
}

static void Shutdown(void) { prog.host->Log("template: shutdown after %d beeps\n", beeps); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    strcpy(prog.title, "Template game");
    prog.version = 1.0f;
    prog.params.videoWidth = 640;
    prog.params.videoHeight = 480;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    prog.Shutdown = Shutdown;
    return &prog;
}
