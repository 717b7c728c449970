// render/text.cpp - text layout: plain, wrapped at spaces, centred, or
// nothing, tested in that order. Pen positions are kept in 64 bits so no
// coordinate the game passes can overflow; glyphs beyond int32 are skipped.
#include "render/text.h"

#include <cstdio>

#include <zynor/host.h>

#include "render/render.h"

namespace zyn {

namespace {

// Both fields start at zero, which DrawTextLayout treats as plain text, and each draw reads
// whatever SetTextLayout stored last.
TextLayout layout;
char formatBuffer[1024];

constexpr unsigned char kLineFeed = 10;

// The cast keeps the index in 0..255: where char is signed, the byte 0xE9 would otherwise index
// glyph -23.
const Glyph& GlyphOf(const BitmapFont* font, char c) {
    return font->glyphs[static_cast<unsigned char>(c)];
}

int32_t Clamp32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Sum of advances of text up to stop (exclusive) or the end.
int64_t AdvanceSum(const BitmapFont* font, const char* text, char stop) {
    int64_t sum = 0;
    // The terminator is tested first, so passing '\0' as stop measures the whole string.
    for (; *text && *text != stop; ++text) sum += GlyphOf(font, *text).advance;
    return sum;
}

// Draws one glyph with its offsets at the pen; returns its advance.
int64_t DrawGlyph(BitmapFont* font, int64_t penX, int64_t penY, char c) {
    Glyph& glyph = font->glyphs[static_cast<unsigned char>(c)];
    const int64_t x = penX + glyph.xOffset;
    const int64_t y = penY + glyph.yOffset;
    // A glyph outside the range is not drawn, but its advance is still returned, so the pen moves
    // on and later glyphs keep their places.
    if (x >= INT32_MIN && x <= INT32_MAX && y >= INT32_MIN && y <= INT32_MAX)
        DrawBitmap(&glyph.surface, static_cast<int32_t>(x), static_cast<int32_t>(y));
    return glyph.advance;
}

const char* SkipLineFeeds(const char* text) {
    while (static_cast<unsigned char>(*text) == kLineFeed) ++text;
    return text;
}

// Line feeds are passed over here without a glyph and without counting in the returned sum, unlike
// in TextWidth.
int64_t DrawPlain(BitmapFont* font, int64_t x, int64_t y, const char* text) {
    int64_t drawn = 0;
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) == kLineFeed) continue;
        const int64_t advance = DrawGlyph(font, x, y, *text);
        x += advance;
        drawn += advance;
    }
    return drawn;
}

int64_t DrawWrapped(BitmapFont* font, int64_t x, int64_t y, const char* text, int32_t width) {
    int64_t px = 0, py = 0, drawn = 0;
    while (*text) {
        // At a space the next word is measured ahead. With advances of 8 and width 40, "ab cdef"
        // has px 16 at the space and the word adds 32; 48 >= 40, so the space is dropped and the
        // word starts a new line. A word wider than the width is not split.
        if (*text == ' ' && px + AdvanceSum(font, text + 1, ' ') >= width) {
            py += font->lineStep;
            px = 0;
            ++text;
            continue;
        }
        const int64_t advance = DrawGlyph(font, x + px, y + py, *text);
        px += advance;
        drawn += advance;
        text = SkipLineFeeds(text + 1);
    }
    return drawn;
}

int64_t DrawCentred(BitmapFont* font, int64_t x, int64_t y, const char* text) {
    // x is the middle of the text: a sum of 25 moves the pen 12 to the left.
    x -= AdvanceSum(font, text, '\0') / 2;  // truncates toward zero
    int64_t drawn = 0;
    while (*text) {
        const int64_t advance = DrawGlyph(font, x, y, *text);
        x += advance;
        drawn += advance;
        text = SkipLineFeeds(text + 1);
    }
    return drawn;
}

}  // namespace

const TextLayout& GetTextLayout() { return layout; }

void SetTextLayout(int32_t flags, int32_t width) {
    layout.textFlags = flags;
    layout.wrapWidth = width;
}

int32_t DrawTextLayout(BitmapFont* font, int32_t x, int32_t y, const char* text) {
    if (!font || !text) return 0;
    int64_t drawn = 0;
    // The tests do not cover each combination: a wrap width with no flags, or TEXT_WRAP alone with
    // width 0, draws nothing and returns 0. When both flags are set, wrapping wins if the width is
    // positive.
    if (layout.wrapWidth == 0 && layout.textFlags == 0) {
        drawn = DrawPlain(font, x, y, text);
    } else if ((layout.textFlags & TEXT_WRAP) && layout.wrapWidth > 0) {
        drawn = DrawWrapped(font, x, y, text, layout.wrapWidth);
    } else if (layout.textFlags & TEXT_CENTER) {
        drawn = DrawCentred(font, x, y, text);
    }
    return Clamp32(drawn);
}

int32_t DrawTextV(BitmapFont* font, int32_t x, int32_t y, const char* format, va_list args) {
    if (!format) return 0;
    // vsnprintf terminates the text even when it cuts it, so the layout loops find their end.
    std::vsnprintf(formatBuffer, sizeof formatBuffer, format, args);
    return DrawTextLayout(font, x, y, formatBuffer);
}

int32_t DrawText(BitmapFont* font, int32_t x, int32_t y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t drawn = DrawTextV(font, x, y, format, args);
    va_end(args);
    return drawn;
}

int32_t TextWidth(const BitmapFont* font, const char* text) {
    return font && text ? Clamp32(AdvanceSum(font, text, '\0')) : 0;
}

}  // namespace zyn
