/* zynor/font.h - bitmap fonts as cached by CacheFont.
 * Owned by the resource cache until shutdown; the game reads them. Each of the
 * 256 character codes has one glyph; a glyph without pixels draws nothing. */
#ifndef ZYNOR_FONT_H
#define ZYNOR_FONT_H

#include "surface.h"

typedef struct Glyph {
    int16_t yOffset;  /* added to the pen's y when drawn */
    int16_t xOffset;  /* added to the pen's x when drawn */
    int16_t advance;  /* pen movement after the glyph */
    Surface surface;  /* the glyph's pixels (the record itself) */
} Glyph;

typedef struct BitmapFont {
    char* name;          /* path given to CacheFont */
    char* description;   /* font file description, or null */
    int32_t baseline;
    int32_t height;      /* cell height in pixels */
    int32_t lineStep;    /* distance between lines of wrapped text */
    uint8_t charMap[256];
    Glyph glyphs[256];   /* indexed by character code */
} BitmapFont;

ZYN_OFF(Glyph, yOffset, 0, 0);
ZYN_OFF(Glyph, xOffset, 2, 2);
ZYN_OFF(Glyph, advance, 4, 4);
ZYN_OFF(Glyph, surface, 8, 8);
ZYN_SIZE(Glyph, 40, 64);
ZYN_OFF(BitmapFont, description, 4, 8);
ZYN_OFF(BitmapFont, baseline, 8, 16);
ZYN_OFF(BitmapFont, height, 12, 20);
ZYN_OFF(BitmapFont, lineStep, 16, 24);
ZYN_OFF(BitmapFont, charMap, 20, 28);
ZYN_OFF(BitmapFont, glyphs, 276, 288);
ZYN_SIZE(BitmapFont, 10516, 16672);

#endif
