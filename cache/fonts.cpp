// cache/fonts.cpp - CacheFont, the console font and the font flush over the
// cache's font table. Main thread only; a record, once named, keeps its
// address and name until FlushFontCache.
#include "cache/fonts.h"

#include <cstring>

#include "base/log.h"
#include "cache/cache.h"
#include "cache/fault_lines.h"
#include "cache/storage.h"

namespace zyn {

namespace {

// One metric brought within the bound, with a line when it was outside.
void Bound(const char* what, int32_t* metric) {
    const int32_t bounded = BoundedFontMetric(*metric);
    if (bounded == *metric) return;
    Log("(%s %d outside %d..%d, using %d) ", what, *metric, -kMaxFontMetric, kMaxFontMetric, bounded);
    *metric = bounded;
}

}  // namespace

int32_t BoundedFontMetric(int32_t value) {
    return value < -kMaxFontMetric ? -kMaxFontMetric : value > kMaxFontMetric ? kMaxFontMetric : value;
}

void ClearFontRecord(BitmapFont* font) {
    for (Glyph& glyph : font->glyphs)
        ReleaseBudgetedPixelStore(glyph.surface.pixels, glyph.surface.width, glyph.surface.height);
    ReleaseName(font->description);
    char* name = font->name;
    std::memset(font, 0, sizeof *font);
    font->name = name;
}

BitmapFont* CacheFont(const char* path) {
    if (!path) return SpareRecord<BitmapFont>();
    if (BitmapFont* found = FindFont(path)) return found;
    BitmapFont* font = NextFontRecord(path);
    if (IsSpareRecord(font)) return font;  // full table: stays empty, draws nothing

    std::memset(font, 0, sizeof *font);
    font->name = CopyName(path);
    Log("..caching font '%s' ", path);
    const bool fontFile = std::strstr(path, ".zft") != nullptr;
    std::string fault;
    const bool loaded = fontFile ? ReadFontFile(font) : ReadFontDescriptor(font, path, &fault);
    if (loaded) {
        Bound("baseline", &font->baseline);
        Bound("height", &font->height);
        Bound("line step", &font->lineStep);
        Log("(%dpx)\n", font->height);
    } else {
        ClearFontRecord(font);
        Log("failed: bad or unfound file\n");
        LogFault(fontFile ? OpenFault(path) : fault);
    }
    return font;
}

BitmapFont* ConsoleFont() {
    CacheStorage& cache = GetCacheStorage();
    return cache.fontCount > 0 ? &cache.fonts[0] : nullptr;
}

void FlushFontCache() {
    Log("-Bitmap HW Cache flush\n");
    ReleaseBitmapNames();
    CacheStorage& cache = GetCacheStorage();
    const int32_t inUse = cache.fontCount < kFontRecords ? cache.fontCount : kFontRecords;
    for (int32_t i = 0; i < inUse; ++i) {
        BitmapFont& font = cache.fonts[i];
        ClearFontRecord(&font);
        ReleaseName(font.name);
        font.name = nullptr;
    }
}

}  // namespace zyn
