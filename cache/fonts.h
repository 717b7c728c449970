// cache/fonts.h - the font part of the resource cache: CacheFont, the two
// font readers, the shutdown flush and the console font. Main thread only.
// Records live in the cache's font table until FlushFontCache.
#pragma once

#include <cstdint>
#include <string>

#include <zynor/font.h>
#include <zynor/image_tool.h>

namespace zyn {

// Never null: a font that fails to load stays in the table with its name.
// A loaded font's baseline, height and line step are brought within
// -kMaxFontMetric..kMaxFontMetric, with a line for each that was not.
BitmapFont* CacheFont(const char* path);

// Far beyond any real font (a glyph side is at most 4096 in a font file, an
// image side 16384), and small enough that no sum of them in drawing (the
// console adds 17 line steps and a height) can overflow.
inline constexpr int32_t kMaxFontMetric = 16384;
int32_t BoundedFontMetric(int32_t value);

// Font file of the record's name ("ZYN_Font_v1" or "ZYN_Font_v2"). On false
// the record holds its name only.
bool ReadFontFile(BitmapFont* font);

// Text descriptor naming a marker image; glyphs cut from the image. On false
// the record holds its name only, and *fault (when given) says which file
// is at fault and why, for the line after the failure.
bool ReadFontDescriptor(BitmapFont* font, const char* path, std::string* fault = nullptr);
// The same with a decoder given by the caller (tests, fuzzing).
bool ReadFontDescriptorWith(const ImageToolInterface* tool, BitmapFont* font, const char* path,
                            std::string* fault = nullptr);

// Shutdown: logs "-Bitmap HW Cache flush\n", releases leftover bitmap names,
// then every font's glyph stores, name and description.
void FlushFontCache();

// The font of the console and the frame-rate overlay: the first cached font,
// or null before any font is cached.
BitmapFont* ConsoleFont();

// Releases the glyph stores and the description of one record and zeroes
// everything but its name.
void ClearFontRecord(BitmapFont* font);

}  // namespace zyn
