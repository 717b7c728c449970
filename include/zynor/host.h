/* zynor/host.h - the two records that join a game program to the host.
 * The program exports ZP_GetInterface, returning its own ProgInterface (a
 * static object the host never copies or frees). The host writes `host`
 * before any callback and calls Init, then Frame/OnEvent, then Shutdown,
 * all on its main thread. Every service below is also main-thread only. */
#ifndef ZYNOR_HOST_H
#define ZYNOR_HOST_H

#include "abi.h"
#include "font.h"
#include "input.h"
#include "sound.h"
#include "surface.h"

#define HOST_INTERFACE_VERSION 2

/* Event passed by value to OnEvent, on the main thread. word1 is as wide as
 * a pointer, so that a console line's address fits on every target (on a
 * 32-bit target the record keeps its 16-byte layout). How to read it:
 *   kind 1 (EVENT_CHAR):         (unsigned char)(event.word1 & 0xFF), the
 *                                character code; the other bits mean nothing.
 *   kind 3 (EVENT_MOUSE_DOWN):   x = (int32_t)event.word1, y = event.word2, in
 *                                game pixels; event.word3 = 510, 511 or 512.
 *   kind 4 (EVENT_CONSOLE_LINE): (const char*)event.word1, the NUL-terminated
 *                                line, owned by the host and valid only during
 *                                the call: copy it to keep it.
 * Words a kind does not name hold no defined value. */
typedef struct ProgEvent {
    int32_t kind;
    intptr_t word1;
    int32_t word2;
    int32_t word3;
} ProgEvent;

#define EVENT_CHAR 1
#define EVENT_MOUSE_DOWN 3
#define EVENT_CONSOLE_LINE 4

/* Display and audio set-up asked for by the program; copied once at start-up
 * and then validated by the host (see HostInterface for the corrected copy). */
typedef struct ProgParams {
    int32_t videoWidth;
    int32_t videoHeight;
    int32_t videoBpp;
    uint8_t windowed;
    uint8_t spare0[3];
    int32_t audioRate;      /* 22050 or 44100 */
    int32_t audioChannels;  /* mixer channels, > 0 */
    uint8_t suspendAudioWhenInactive;
    uint8_t consoleOpen;
    uint8_t spare1[2];
} ProgParams;

typedef struct HostInterface HostInterface;

typedef struct ProgInterface {
    char title[256];            /* window caption, NUL-terminated */
    float version;              /* only logged */
    HostInterface* host;        /* written by the host right after loading */
    ProgParams params;
    void (*Init)(void);         /* required: once, before the first frame */
    void (*Shutdown)(void);     /* required: once, after the main loop */
    void (*Frame)(float seconds); /* required: once per frame step */
    void (*OnEvent)(ProgEvent event); /* may be null */
} ProgInterface;

/* Layout flags of SetTextLayout. */
#define TEXT_WRAP 0x01   /* wrap at spaces within the layout width */
#define TEXT_CENTER 0x20 /* centre each line on x */

/* Blend modes of SetBlendMode(mode, variant). */
#define BLEND_BOX 0, 0       /* outline of the bitmap's rectangle */
#define BLEND_NONE 0, 1      /* draw nothing */
#define BLEND_COPY 1, 0      /* opaque copy */
#define BLEND_ADD 1, 1       /* additive */
#define BLEND_SCALED_ADD 2, 1 /* additive scaled by the global alpha */
#define BLEND_ALPHA 2, 4     /* alpha blend with the global alpha */

struct HostInterface {
    int32_t version;            /* always 2 */
    /* Display and audio set-up, validated by the host. To change the display
     * at run time write the video fields and call ReInitVideo. */
    int32_t videoWidth;
    int32_t videoHeight;
    int32_t videoBpp;
    uint8_t windowed;
    uint8_t spare0[3];
    int32_t audioRate;
    int32_t audioChannels;
    uint8_t suspendAudioWhenInactive;
    uint8_t consoleOpen;        /* written by the host: 1 while the console is open */
    uint8_t spare1[2];

    void (*Log)(const char* format, ...);
    bool (*ReInitVideo)(void);                      /* false: refused or failed; the video
                                                       fields then describe the display kept */
    void* (*SetMouseCursor)(const char* name);      /* returns the previous cursor */
    int32_t (*GetInputState)(int32_t index);        /* clears bit 0 of the word */
    float (*GetInputValue)(int32_t index);          /* MOUSE_X, MOUSE_Y, and a gamepad's sticks
                                                       and triggers at PAD_VALUE(pad, PAD_LEFT_X...),
                                                       indices 960..1023 (zynor/input.h) */
    void (*SetInputState)(int32_t index, int32_t value);
    int32_t (*SetInputValue)(int32_t index, float value);
    void* reserved60;                               /* always null */
    Surface* (*CreateSurface)(const char* name, int32_t width, int32_t height);
    Surface* (*CacheBitmap)(const char* path);      /* never null; owned by the cache */
    SoundEntry* (*CacheSound)(const char* path);    /* never null; owned by the cache */
    BitmapFont* (*CacheFont)(const char* path);     /* never null; owned by the cache */
    void (*SelectFrame)(Surface* animation, int32_t frame);
    void (*SetMasterVolume)(float volume);
    int32_t (*PlaySound)(SoundEntry* sound, float volume, float pan); /* channel id or -1 */
    void (*StopSound)(int32_t channel);
    void (*SetSoundVolume)(int32_t channel, float volume);
    int32_t (*SetSoundLooping)(int32_t channel, bool loop);
    int32_t (*IsSoundActive)(int32_t channel);
    bool (*SetRenderTarget)(Surface* target);       /* null: the frame buffer */
    void (*FillRect)(int32_t x, int32_t y, int32_t width, int32_t height);
    bool (*SetBlendMode)(int32_t mode, int32_t variant);
    void (*SetAlpha)(float alpha);
    uint32_t (*SetColor)(float r, float g, float b, float a); /* returns 0xAARRGGBB */
    void (*SetTextLayout)(int32_t flags, int32_t width);
    void (*DrawBitmap)(Surface* bitmap, int32_t x, int32_t y);
    void (*DrawBitmapRegion)(Surface* bitmap, int32_t x, int32_t y,
                             int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    int32_t (*DrawText)(BitmapFont* font, int32_t x, int32_t y, const char* format, ...);
    void (*DrawLine)(int32_t ignored, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    intptr_t (*Query)(const char* module, const char* key); /* "SOMX","GetInterface" */
    FILE* (*OpenFile)(const char* path, const char* mode);
    int32_t (*CloseFile)(FILE* stream);
    void (*Quit)(void);         /* ends the main loop after this iteration */
};

/* The one export of a game program library (prog.so / prog.dll). */
typedef ProgInterface* (*ZP_GetInterfaceFn)(void);
ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void);

ZYN_OFF(ProgEvent, word1, 4, 8);
ZYN_OFF(ProgEvent, word2, 8, 16);
ZYN_OFF(ProgEvent, word3, 12, 20);
ZYN_SIZE(ProgEvent, 16, 24);
ZYN_SIZE(ProgParams, 28, 28);
ZYN_OFF(ProgInterface, version, 256, 256);
ZYN_OFF(ProgInterface, host, 260, 264);
ZYN_OFF(ProgInterface, params, 264, 272);
ZYN_OFF(ProgInterface, Init, 292, 304);
ZYN_OFF(ProgInterface, Shutdown, 296, 312);
ZYN_OFF(ProgInterface, Frame, 300, 320);
ZYN_OFF(ProgInterface, OnEvent, 304, 328);
ZYN_SIZE(ProgInterface, 308, 336);

ZYN_OFF(HostInterface, videoWidth, 4, 4);
ZYN_OFF(HostInterface, windowed, 16, 16);
ZYN_OFF(HostInterface, audioRate, 20, 20);
ZYN_OFF(HostInterface, suspendAudioWhenInactive, 28, 28);
ZYN_OFF(HostInterface, consoleOpen, 29, 29);
ZYN_OFF(HostInterface, Log, 32, 32);
ZYN_OFF(HostInterface, ReInitVideo, 36, 40);
ZYN_OFF(HostInterface, SetMouseCursor, 40, 48);
ZYN_OFF(HostInterface, GetInputState, 44, 56);
ZYN_OFF(HostInterface, GetInputValue, 48, 64);
ZYN_OFF(HostInterface, SetInputState, 52, 72);
ZYN_OFF(HostInterface, SetInputValue, 56, 80);
ZYN_OFF(HostInterface, reserved60, 60, 88);
ZYN_OFF(HostInterface, CreateSurface, 64, 96);
ZYN_OFF(HostInterface, CacheBitmap, 68, 104);
ZYN_OFF(HostInterface, CacheSound, 72, 112);
ZYN_OFF(HostInterface, CacheFont, 76, 120);
ZYN_OFF(HostInterface, SelectFrame, 80, 128);
ZYN_OFF(HostInterface, SetMasterVolume, 84, 136);
ZYN_OFF(HostInterface, PlaySound, 88, 144);
ZYN_OFF(HostInterface, StopSound, 92, 152);
ZYN_OFF(HostInterface, SetSoundVolume, 96, 160);
ZYN_OFF(HostInterface, SetSoundLooping, 100, 168);
ZYN_OFF(HostInterface, IsSoundActive, 104, 176);
ZYN_OFF(HostInterface, SetRenderTarget, 108, 184);
ZYN_OFF(HostInterface, FillRect, 112, 192);
ZYN_OFF(HostInterface, SetBlendMode, 116, 200);
ZYN_OFF(HostInterface, SetAlpha, 120, 208);
ZYN_OFF(HostInterface, SetColor, 124, 216);
ZYN_OFF(HostInterface, SetTextLayout, 128, 224);
ZYN_OFF(HostInterface, DrawBitmap, 132, 232);
ZYN_OFF(HostInterface, DrawBitmapRegion, 136, 240);
ZYN_OFF(HostInterface, DrawText, 140, 248);
ZYN_OFF(HostInterface, DrawLine, 144, 256);
ZYN_OFF(HostInterface, Query, 148, 264);
ZYN_OFF(HostInterface, OpenFile, 152, 272);
ZYN_OFF(HostInterface, CloseFile, 156, 280);
ZYN_OFF(HostInterface, Quit, 160, 288);
ZYN_SIZE(HostInterface, 164, 296);

#endif
