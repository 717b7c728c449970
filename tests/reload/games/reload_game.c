/* A game program for the reload tests, built in variants (VARIANT 'A', 'B',
 * 'C' with other video and audio parameters, 'N' whose export returns null),
 * written against the public headers only. Each fills the screen with its
 * own colour and logs "reload X: ..." lines. Variant A also swaps files in:
 *   ZR_SWAP  "F:file;F:=file"  at its frame F, renames file over ./prog.so
 * as a build would replace the library; "=file" instead rewrites prog.so in
 * place with file's bytes, as a plain copy would. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

#ifndef VARIANT
#define VARIANT 'A'
#endif

static ProgInterface prog;
static int frames;

static int CopyOver(const char* from, const char* to) {
    char buffer[4096];
    size_t n;
    FILE* in = fopen(from, "rb");
    FILE* out = in ? fopen(to, "wb") : NULL;
    if (!out) {
        if (in) fclose(in);
        return -1;
    }
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
    fclose(in);
    return fclose(out);
}

static void SwapFiles(void) {
    const char* v = getenv("ZR_SWAP");
    while (v && *v) {
        int frame = 0;
        char file[256] = "";
        if (sscanf(v, "%d:%255[^;]", &frame, file) == 2 && frame == frames) {
            int failed = file[0] == '=' ? CopyOver(file + 1, "prog.so") : rename(file, "prog.so");
            prog.host->Log("reload %c: swapped in %s%s\n", VARIANT, file, failed ? " (failed)" : "");
        }
        v = strchr(v, ';');
        if (v) ++v;
    }
}

static void Init(void) {
    HostInterface* h = prog.host;
    Surface* keep = h->CreateSurface("kept across reloads", 4, 4);
    if (VARIANT == 'A' && keep->pixels) keep->pixels[0] = 0xFF123456u;
    h->Log("reload %c: init host=%p keep=%p pixel=%08x\n", VARIANT, (void*)h, (void*)keep,
           keep->pixels ? (unsigned)keep->pixels[0] : 0u);
}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    h->Log("reload %c: frame %d\n", VARIANT, frames);
    if (VARIANT == 'A') SwapFiles();
    h->SetBlendMode(BLEND_COPY);
    h->SetAlpha(1.0f);
    if (VARIANT == 'A') h->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    else if (VARIANT == 'B') h->SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    else h->SetColor(0.0f, 1.0f, 0.0f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
}

static void Shutdown(void) { prog.host->Log("reload %c: shutdown after %d frames\n", VARIANT, frames); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    snprintf(prog.title, sizeof prog.title, "Reload Test %c", VARIANT);
    prog.version = 1.0f;
    prog.params.videoWidth = VARIANT == 'C' ? 640 : 320;
    prog.params.videoHeight = VARIANT == 'C' ? 480 : 240;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = VARIANT == 'C' ? 22050 : 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    return VARIANT == 'N' ? NULL : &prog;
}
