// games/demo/stroke_font.h - the demo's own typeface: letters drawn as the
// centre lines of a round pen, rasterised with antialiasing into the glyph
// records the font baker lays out as a font file or a marker sheet. Build
// tool code; one call, no state kept.
//
// Path language, in font units (y up, baseline 0, cap height 10):
//   M x y                 start a stroke; a stroke of one point is a dot
//   L x y                 line to
//   A cx cy rx ry a0 a1   elliptic arc from angle a0 to a1 (degrees,
//                         counter-clockwise from +x), joined to the stroke
//   O cx cy rx ry         a whole ellipse, a stroke of its own
#pragma once

#include <string>
#include <vector>

#include "tools/font_baker/glyph_raster.h"

namespace zyn::demo {

struct Point {
    float x, y;
};
using Stroke = std::vector<Point>;
using Path = std::vector<Stroke>;

// A mark drawn over a letter, centred on the letter's ink, its y = 0 at baseY.
struct Mark {
    Path path;
    float baseY = 0;
};

struct GlyphShape {
    int code = 0;
    float spaceAdvance = 0;  // font units; only for glyphs without ink
    Path path;
    std::vector<Mark> marks;
};

// A glyph as written in the tables: its path in the language above.
struct StrokeGlyph {
    int code;
    float spaceAdvance;
    const char* path;
};

// False when the text is not in the language above.
bool ParsePath(const char* text, Path* out);

// Every glyph of the demo's typeface: codes 32..126 and the Latin-1 letters.
// False with a message when a table entry does not parse.
bool DemoGlyphShapes(std::vector<GlyphShape>* out, std::string* error);

struct StrokeFontStyle {
    int pixelSize = 16;     // pixels per 14 font units (an em)
    float penWidth = 1.4f;  // pixels
    int leftPad = 1;        // empty columns before the ink; the host adds one after
};

// Rasterises the shapes; codes without a shape stay undefined. False with a
// message when a glyph's ink would leave its cell.
bool RasterizeStrokeFont(const std::vector<GlyphShape>& shapes, const StrokeFontStyle& style,
                         baker::RasterFont* out, std::string* error);

}  // namespace zyn::demo
