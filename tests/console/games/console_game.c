/* A game program for the console tests, written against the public headers
 * only. It fills the screen with one opaque colour every frame and logs what
 * it sees. Environment:
 *   ZC_FONT   path of the first font cached (the console's); unset: none
 *   ZC_QUIET  1: log nothing per frame or per character, so that the log
 *             ring stays the same from frame to frame
 *   ZC_WRITE_LINE_STEP  a line step the program writes into the font record
 *             after it logged the font
 *   ZC_SIZE   WxH, the frame's size (default 640x480)
 * Lines: "game: font LINESTEP HEIGHT", "game: frame N open=O 112=S 65=S",
 * "game: char C", "game: line LENGTH [TEXT]". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

static ProgInterface prog;
static int frames;
static int quiet;

static void OnEvent(ProgEvent e) {
    if (e.kind == EVENT_CONSOLE_LINE) {
        const char* line = (const char*)e.word1;
        prog.host->Log("game: line %d [%s]\n", (int)strlen(line), line);
    } else if (e.kind == EVENT_CHAR && !quiet) {
        prog.host->Log("game: char %d\n", (int)(e.word1 & 0xFF));
    }
}

static void Init(void) {
    const char* font = getenv("ZC_FONT");
    const char* q = getenv("ZC_QUIET");
    quiet = q && atoi(q);
    if (font) {
        BitmapFont* f = prog.host->CacheFont(font);
        const char* written = getenv("ZC_WRITE_LINE_STEP");
        prog.host->Log("game: font %d %d\n", f->lineStep, f->height);
        if (written) f->lineStep = (int32_t)strtol(written, NULL, 10);
    }
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    if (!quiet)
        h->Log("game: frame %d open=%d 112=%d 65=%d\n", frames, h->consoleOpen, h->GetInputState(KEY_F1),
               h->GetInputState('A'));
    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    h->SetColor(0.8f, 0.1f, 0.3f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
}

static void Shutdown(void) {}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* size = getenv("ZC_SIZE");
    int w = 640, h = 480;
    if (size) sscanf(size, "%dx%d", &w, &h);
    strcpy(prog.title, "Console Test");
    prog.version = 1.0f;
    prog.params.videoWidth = w;
    prog.params.videoHeight = h;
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
