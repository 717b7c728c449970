// cache/fonts_store.cpp - the allocator behind font records: glyph stores
// with new[], texts with malloc, and the release of a record's belongings.
#include "cache/fonts_store.h"

#include "cache/fonts.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace zyn {

uint32_t* NewGlyphStore(size_t words) { return new (std::nothrow) uint32_t[words]; }

void ReleaseGlyphStore(uint32_t* store) { delete[] store; }

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

void ReleaseText(char* text) { std::free(text); }

void ClearFontRecord(BitmapFont* font) {
    for (Glyph& glyph : font->glyphs) ReleaseGlyphStore(glyph.surface.pixels);
    ReleaseText(font->description);
    char* name = font->name;
    std::memset(font, 0, sizeof *font);
    font->name = name;
}

}  // namespace zyn
