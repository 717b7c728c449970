// games/demo/stroke_font.cpp - parsing of the glyph paths and their
// rasterisation. Coverage is the share of 5 x 5 points of a pixel that lie
// within the pen's radius of a stroke. The baseline, x-height, cap height
// and ascender, and each glyph's left and right ink edges, fall on pixel
// edges, so that stems and bars stay sharp at small sizes.
#include "games/demo/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zyn::demo {

namespace {

constexpr float kUnitsPerEm = 14.0f;
constexpr float kPi = 3.14159265f;
// Font units of the lowest and highest ink: descenders, capital accents.
constexpr float kBottom = -3.0f;
constexpr float kTop = 12.8f;
constexpr int kSamples = 5;

void AddArc(Stroke* stroke, float cx, float cy, float rx, float ry, float a0, float a1) {
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(a1 - a0) / 10.0f)));
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
        stroke->push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

// Pixel rows (downwards) of font-unit heights: piecewise linear through the
// snapped heights, so the ink of a bar at one of them begins on a pixel edge.
class VerticalMap {
public:
    VerticalMap(float scale, float radius, int ascender) : scale_(scale) {
        const float base = static_cast<float>(ascender) - radius;
        knots_ = {{kBottom, std::round(base - kBottom * scale + radius) - radius}, {0.0f, base}};
        for (float h : {7.0f, 10.0f, 10.5f}) knots_.push_back({h, std::round(base - h * scale - radius) + radius});
    }
    float operator()(float y) const {
        if (y <= knots_.front().units) return knots_.front().row + (knots_.front().units - y) * scale_;
        for (size_t i = 1; i < knots_.size(); ++i) {
            const Knot& a = knots_[i - 1];
            const Knot& b = knots_[i];
            if (y <= b.units) return a.row + (b.row - a.row) * (y - a.units) / (b.units - a.units);
        }
        return knots_.back().row - (y - knots_.back().units) * scale_;
    }

private:
    struct Knot {
        float units, row;
    };
    float scale_;
    std::vector<Knot> knots_;
};

float SegmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool Inked(const Path& path, Point p, float radius) {
    for (const Stroke& s : path) {
        // A dot is a little rounder than the pen, or it looks lighter than the strokes.
        if (s.size() == 1 && std::hypot(p.x - s[0].x, p.y - s[0].y) <= radius * 1.2f) return true;
        for (size_t i = 1; i < s.size(); ++i)
            if (SegmentDistance(p, s[i - 1], s[i]) <= radius) return true;
    }
    return false;
}

// The glyph's path with its marks in place, in font units.
Path Assemble(const GlyphShape& shape) {
    Path path = shape.path;
    float minX = 1e9f, maxX = -1e9f;
    for (const Stroke& s : shape.path)
        for (Point p : s) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    const float centre = (minX + maxX) / 2;
    for (const Mark& mark : shape.marks)
        for (Stroke s : mark.path) {
            for (Point& p : s) p = {p.x + centre, p.y + mark.baseY};
            path.push_back(std::move(s));
        }
    return path;
}

bool RasterizeGlyph(const GlyphShape& shape, const StrokeFontStyle& style, const VerticalMap& rows,
                    const baker::RasterFont& font, baker::RasterGlyph* out, std::string* error) {
    const float scale = static_cast<float>(style.pixelSize) / kUnitsPerEm;
    const float radius = style.penWidth / 2;
    Path path = Assemble(shape);
    out->defined = true;
    if (path.empty()) {
        out->advance = std::max(1, static_cast<int>(std::lround(shape.spaceAdvance * scale)));
        return true;
    }
    float minX = 1e9f, maxX = -1e9f;
    for (const Stroke& s : path)
        for (Point p : s) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
    // The ink's width rounded to whole pixels: both outer stems on the grid.
    const float span = maxX - minX;
    const float xScale = span > 0 ? std::max(1.0f, std::round(span * scale)) / span : scale;
    const float left = static_cast<float>(style.leftPad) + radius;
    const int32_t height = font.ascender + font.descender;
    for (Stroke& s : path)
        for (Point& p : s) {
            p = {left + (p.x - minX) * xScale, rows(p.y)};
            if (p.y - radius < -0.01f || p.y + radius > static_cast<float>(height) + 0.01f) {
                *error = "the ink of code " + std::to_string(shape.code) + " leaves its cell";
                return false;
            }
        }
    const int32_t width = static_cast<int32_t>(std::ceil(left + span * xScale + radius - 0.01f));
    out->width = width;
    out->rows = height;
    out->left = 0;
    out->top = font.ascender;
    out->advance = width + 1;  // the host steps a glyph's width and one more pixel
    out->coverage.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                  static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples};
                    hits += Inked(path, p, radius) ? 1 : 0;
                }
            out->coverage[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    return true;
}

}  // namespace

bool ParsePath(const char* text, Path* out) {
    Path path;
    std::istringstream in(text);
    std::string op;
    while (in >> op) {
        float v[6];
        const int count = op == "M" || op == "L" ? 2 : op == "O" ? 4 : op == "A" ? 6 : -1;
        if (count < 0) return false;
        for (int i = 0; i < count; ++i)
            if (!(in >> v[i])) return false;
        if (op == "M") {
            path.push_back({{v[0], v[1]}});
        } else if (op == "L") {
            if (path.empty()) return false;
            path.back().push_back({v[0], v[1]});
        } else if (op == "O") {
            path.emplace_back();
            AddArc(&path.back(), v[0], v[1], v[2], v[3], 0, 360);
        } else {
            if (path.empty()) path.emplace_back();
            AddArc(&path.back(), v[0], v[1], v[2], v[3], v[4], v[5]);
        }
    }
    *out = std::move(path);
    return true;
}

bool RasterizeStrokeFont(const std::vector<GlyphShape>& shapes, const StrokeFontStyle& style,
                         baker::RasterFont* out, std::string* error) {
    if (style.pixelSize < baker::kMinPixelSize || style.pixelSize > baker::kMaxPixelSize || style.penWidth <= 0 ||
        style.leftPad < 0) {
        *error = "bad font style";
        return false;
    }
    const float scale = static_cast<float>(style.pixelSize) / kUnitsPerEm;
    const float radius = style.penWidth / 2;
    baker::RasterFont font;
    font.family = "ZYNOR Demo Stroke";
    font.style = "Regular";
    font.pixelSize = style.pixelSize;
    font.ascender = static_cast<int32_t>(std::ceil(kTop * scale + 2 * radius + 0.5f));
    font.descender = static_cast<int32_t>(std::ceil(-kBottom * scale + 0.5f));
    font.lineStep = font.ascender + font.descender;
    const VerticalMap rows(scale, radius, font.ascender);
    for (const GlyphShape& shape : shapes) {
        if (shape.code < baker::kFirstCode || shape.code > baker::kLastCode) {
            *error = "code " + std::to_string(shape.code) + " is outside the font's range";
            return false;
        }
        if (!RasterizeGlyph(shape, style, rows, font, &font.glyphs[static_cast<size_t>(shape.code)], error))
            return false;
    }
    *out = std::move(font);
    return true;
}

}  // namespace zyn::demo
