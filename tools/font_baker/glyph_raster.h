// tools/font_baker/glyph_raster.h - renders the Latin-1 codes of a TrueType
// or OpenType font at one pixel size with FreeType: coverage bitmaps and
// metrics in whole pixels. One call, no state kept between calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn::baker {

inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 255;
inline constexpr int kMinPixelSize = 4;
inline constexpr int kMaxPixelSize = 256;

struct RasterGlyph {
    bool defined = false;     // the font has a glyph for this code
    int32_t advance = 0;      // pen movement in pixels
    int32_t left = 0;         // ink's left edge, right of the pen
    int32_t top = 0;          // ink's top edge, above the baseline
    int32_t width = 0;        // ink size
    int32_t rows = 0;
    std::vector<uint8_t> coverage;  // width * rows, rows from the top, 0..255
};

struct RasterFont {
    std::string family;
    std::string style;
    int32_t pixelSize = 0;
    int32_t ascender = 0;   // pixels above the baseline
    int32_t descender = 0;  // pixels below the baseline, positive
    int32_t lineStep = 0;   // the font's line height
    std::array<RasterGlyph, 256> glyphs;  // codes kFirstCode..kLastCode filled
};

// False with a message when the font cannot be opened or sized.
bool RasterizeFont(const std::string& path, int pixelSize, RasterFont* out, std::string* error);

}  // namespace zyn::baker
