/* A game program for the tests of the host in a real SDL window, written
 * against the public headers only. The frame is one colour: blue until R
 * is pressed, red after. Mouse presses are logged with their game
 * coordinates, characters with their code and console lines with their
 * text; Escape quits. A green mark sits at (40, 40), 20 x 10. */
#include <zynor/zynor.h>

#define KEY_R (65 + 17)
#define READY_FRAME 5

static ProgInterface prog;
static int frames;
static int red;

static void OnEvent(ProgEvent e) {
    if (e.kind == EVENT_MOUSE_DOWN) prog.host->Log("sdl: click %d %d\n", (int)e.word1, e.word2);
    if (e.kind == EVENT_CHAR) prog.host->Log("sdl: char %d\n", (int)(e.word1 & 0xFF));
    if (e.kind == EVENT_CONSOLE_LINE) prog.host->Log("sdl: line [%s]\n", (const char*)e.word1);
}

static void Init(void) {}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    if (h->GetInputState(KEY_R) & 1) {
        red = 1;
        h->Log("sdl: key R\n");
    }
    if (h->GetInputState(KEY_ESCAPE) & 1) h->Quit();
    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    if (red)
        h->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    else
        h->SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
    /* A mark away from the points the tests sample, so that pictures of
     * the frame are not all one colour. */
    h->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    h->FillRect(40, 40, 20, 10);
    /* Logged in the frame after the one that drew, so a drawn frame has
     * been presented by the time the line is read. */
    if (frames == READY_FRAME) h->Log("sdl: ready\n");
}

static void Shutdown(void) { prog.host->Log("sdl: shutdown\n"); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char title[] = "SDL Host Test";
    unsigned i;
    for (i = 0; i < sizeof title; ++i) prog.title[i] = title[i];
    prog.version = 1.0f;
    prog.params.videoWidth = 320;
    prog.params.videoHeight = 240;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    return &prog;
}
