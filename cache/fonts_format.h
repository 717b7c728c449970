// cache/fonts_format.h - constants of the font file format, shared by the
// host's reader and the font baker's writer. Header only, no state.
// Limits here are what the reader accepts; the writer stays within them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyn::fontfile {

inline constexpr char kMagicV1[] = "ZYN_Font_v1";
inline constexpr char kMagicV2[] = "ZYN_Font_v2";
inline constexpr size_t kMagicBytes = 11;
// The byte after the magic is skipped by readers and written as 0.
inline constexpr size_t kHeaderBytes = kMagicBytes + 1;
// Longest description, its 0 byte not counted.
inline constexpr size_t kMaxDescriptionBytes = 511;
inline constexpr int kGlyphCount = 256;
// A glyph side beyond this is taken as a damaged or hostile file.
inline constexpr uint32_t kMaxGlyphSide = 4096;

}  // namespace zyn::fontfile
