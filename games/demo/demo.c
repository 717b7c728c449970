/* The demo game: a small showcase of the host's services, written only
 * against include/zynor/. Escape quits; the mouse moves the box; clicks
 * drop sparks; typed characters appear on screen. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <zynor/zynor.h>

#define MAX_SPARKS 64

typedef struct Spark {
    float x, y, vx, vy, life;
} Spark;

static ProgInterface prog;
static HostInterface* host;
static BitmapFont* font;
static Surface* ball;
static Spark sparks[MAX_SPARKS];
static int nextSpark;
static char typed[64];
static float elapsed;
static int frames;

/* A round sprite with soft alpha, drawn once into a blank cached surface. */
static void MakeBall(void) {
    int size = 32, x, y;
    ball = host->CreateSurface("demo:ball", size, size);
    if (!ball->pixels) return;
    ball->hasAlpha = 1;
    for (y = 0; y < size; ++y)
        for (x = 0; x < size; ++x) {
            float dx = x - 15.5f, dy = y - 15.5f;
            float d = sqrtf(dx * dx + dy * dy) / 16.0f;
            float a = d >= 1.0f ? 0.0f : 1.0f - d * d;
            uint32_t alpha = (uint32_t)(a * 255.0f);
            ball->pixels[y * size + x] = (alpha << 24) | 0x00FFC040u;
        }
}

static void Init(void) {
    host = prog.host;
    host->Log("demo: %dx%d, %d-bit, %s\n", host->videoWidth, host->videoHeight, host->videoBpp,
              host->windowed ? "windowed" : "full screen");
    font = host->CacheFont("demo.zft");
    MakeBall();
    host->SetMouseCursor("FINGER_POINT");
}

static void OnEvent(ProgEvent event) {
    if (event.kind == EVENT_CHAR) {
        size_t n = strlen(typed);
        unsigned char c = (unsigned char)(event.word1 & 0xFF);
        if (c == 8 && n > 0) typed[n - 1] = '\0';
        else if (c >= 32 && n + 1 < sizeof typed) { typed[n] = (char)c; typed[n + 1] = '\0'; }
    } else if (event.kind == EVENT_MOUSE_DOWN) {
        int i;
        for (i = 0; i < 8; ++i) {
            Spark* s = &sparks[nextSpark++ % MAX_SPARKS];
            float angle = (float)i * 0.785f;
            s->x = (float)event.word1;
            s->y = (float)event.word2;
            s->vx = cosf(angle) * 120.0f;
            s->vy = sinf(angle) * 120.0f;
            s->life = 1.0f;
        }
    }
}

static void Frame(float seconds) {
    int w = host->videoWidth, h = host->videoHeight, i;
    float bx, by;
    elapsed += seconds;
    ++frames;
    if (host->GetInputState(KEY_ESCAPE) & INPUT_PRESSED) host->Quit();

    /* Background: a dark gradient of filled bands. */
    host->SetBlendMode(BLEND_COPY);
    for (i = 0; i < 8; ++i) {
        host->SetColor(0.05f, 0.05f + 0.02f * (float)i, 0.15f + 0.05f * (float)i, 1.0f);
        host->FillRect(0, i * h / 8, w, h / 8 + 1);
    }
    /* A spinning fan of lines. */
    host->SetColor(0.3f, 0.8f, 1.0f, 1.0f);
    for (i = 0; i < 12; ++i) {
        float a = elapsed + (float)i * 0.5236f;
        host->DrawLine(0, w / 2, h / 2, w / 2 + (int)(cosf(a) * (float)h * 0.4f),
                       h / 2 + (int)(sinf(a) * (float)h * 0.4f));
    }
    /* A translucent box that follows the mouse. */
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(0.5f);
    host->SetColor(1.0f, 0.3f, 0.3f, 1.0f);
    host->FillRect((int)host->GetInputValue(MOUSE_X) - 20, (int)host->GetInputValue(MOUSE_Y) - 20, 40, 40);
    /* Bouncing sprites and sparks, added on top. */
    host->SetAlpha(1.0f);
    for (i = 0; i < 5; ++i) {
        bx = (float)(w - 32) * (0.5f + 0.5f * sinf(elapsed * (0.7f + 0.2f * (float)i)));
        by = (float)(h - 32) * fabsf(sinf(elapsed * 1.3f + (float)i));
        host->DrawBitmap(ball, (int)bx, (int)by);
    }
    host->SetBlendMode(BLEND_SCALED_ADD);
    for (i = 0; i < MAX_SPARKS; ++i) {
        Spark* s = &sparks[i];
        if (s->life <= 0.0f) continue;
        s->x += s->vx * seconds;
        s->y += s->vy * seconds;
        s->life -= seconds;
        host->SetAlpha(s->life > 0.0f ? s->life : 0.0f);
        host->DrawBitmapRegion(ball, (int)s->x - 12, (int)s->y - 12, 4, 4, 28, 28);
    }
    /* Text: a title, what was typed, and wrapped help. */
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(font, w / 2, 8, "%s - frame %d", prog.title, frames);
    host->SetTextLayout(0, 0);
    host->DrawText(font, 8, h - 40, "> %s", typed);
    host->SetTextLayout(TEXT_WRAP, w / 2);
    host->DrawText(font, 8, 40, "Move the mouse, click for sparks, type some text. Escape quits.");
    host->SetTextLayout(0, 0);
}

static void Shutdown(void) { host->Log("demo: %d frames in %.1f s\n", frames, elapsed); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    strcpy(prog.title, "ZYNOR demo");
    prog.version = 0.1f;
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
