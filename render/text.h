// render/text.h - text drawing: the layout state (flags, wrap width), the
// one 1024-byte format buffer, measuring and drawing glyph by glyph through
// DrawBitmap. Main thread only; the format buffer is not reentrant.
#pragma once

#include <cstdarg>
#include <cstdint>

#include <zynor/font.h>

namespace zyn {

struct TextLayout {
    int32_t textFlags = 0;  // TEXT_WRAP (1), TEXT_CENTER (0x20)
    int32_t wrapWidth = 0;  // pixels at which wrapped text breaks
};

const TextLayout& GetTextLayout();
void SetTextLayout(int32_t flags, int32_t width);

// Formats into the format buffer (text beyond 1023 characters is cut), then
// DrawTextLayout; returns the sum of the advances drawn.
int32_t DrawText(BitmapFont* font, int32_t x, int32_t y, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t DrawTextV(BitmapFont* font, int32_t x, int32_t y, const char* format, va_list args);

// Draws already formatted text in the current layout; null font or text: 0.
int32_t DrawTextLayout(BitmapFont* font, int32_t x, int32_t y, const char* text);

// Sum of the advances of every character, line feeds and spaces included.
int32_t TextWidth(const BitmapFont* font, const char* text);

}  // namespace zyn
