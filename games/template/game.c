/* A game program to start from: a square that the arrow keys move over a
 * blue background; Escape quits. Copy this folder, rename the game in
 * CMakeLists.txt and build it inside the zynor tree or against an installed
 * kit (see README.md). */
#include <string.h>
#include <zynor/zynor.h>

static ProgInterface prog;
static float squareX = 300.0f, squareY = 220.0f;

static void Init(void) { prog.host->Log("template: %s starts\n", prog.title); }

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    const float step = 200.0f * seconds; /* pixels per second */
    if (h->GetInputState(KEY_ESCAPE) & INPUT_PRESSED) h->Quit();
    if (h->GetInputState(KEY_LEFT) & INPUT_DOWN) squareX -= step;
    if (h->GetInputState(KEY_RIGHT) & INPUT_DOWN) squareX += step;
    if (h->GetInputState(KEY_UP) & INPUT_DOWN) squareY -= step;
    if (h->GetInputState(KEY_DOWN) & INPUT_DOWN) squareY += step;

    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    h->SetColor(0.1f, 0.2f, 0.4f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
    h->SetColor(1.0f, 0.8f, 0.2f, 1.0f);
    h->FillRect((int)squareX, (int)squareY, 40, 40);
}

static void Shutdown(void) { prog.host->Log("template: shutdown\n"); }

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
    prog.Shutdown = Shutdown;
    return &prog;
}
