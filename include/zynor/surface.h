/* zynor/surface.h - the pixel surface record and rectangles.
 * Pixels are 32-bit words 0xAARRGGBB, rows from the top, stride = width words.
 * Surfaces are owned by the host's resource cache and live until shutdown;
 * the game borrows pointers and may read every field. */
#ifndef ZYNOR_SURFACE_H
#define ZYNOR_SURFACE_H

#include "abi.h"

typedef struct Surface Surface;

struct Surface {
    char* name;             /* cache key (owned by the cache), null when unnamed */
    int32_t width;          /* pixels per row */
    int32_t height;         /* rows */
    uint8_t hasAlpha;       /* 1: blitters look at the alpha channel */
    uint8_t alphaIsMask;    /* 1: every alpha is 0 or 255 */
    uint8_t decoderOwned;   /* 1: the store goes back to the image plug-in */
    uint8_t spare;
    uint32_t* pixels;       /* width * height words, or null */
    uint32_t hwSurface;     /* reserved, 0 */
    Surface* animFrames;    /* frames of an animation, null otherwise */
    int32_t animFrameCount; /* records in animFrames */
};

/* left, top, right, bottom; right and bottom exclusive. */
typedef struct Rect {
    int32_t left, top, right, bottom;
} Rect;

ZYN_OFF(Surface, name, 0, 0);
ZYN_OFF(Surface, width, 4, 8);
ZYN_OFF(Surface, height, 8, 12);
ZYN_OFF(Surface, hasAlpha, 12, 16);
ZYN_OFF(Surface, alphaIsMask, 13, 17);
ZYN_OFF(Surface, decoderOwned, 14, 18);
ZYN_OFF(Surface, pixels, 16, 24);
ZYN_OFF(Surface, hwSurface, 20, 32);
ZYN_OFF(Surface, animFrames, 24, 40);
ZYN_OFF(Surface, animFrameCount, 28, 48);
ZYN_SIZE(Surface, 32, 56);
ZYN_SIZE(Rect, 16, 16);

#endif
