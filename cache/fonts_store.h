// cache/fonts_store.h - allocation of what a font record owns: glyph pixel
// stores and text copies. Shared by the two readers and the flush.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyn {

// Null when the store cannot be had; release with ReleaseGlyphStore.
uint32_t* NewGlyphStore(size_t words);
void ReleaseGlyphStore(uint32_t* store);

// Owned copies of names and descriptions; null for a null text or no memory.
char* CopyText(const char* text);
void ReleaseText(char* text);

}  // namespace zyn
