// tools/font_baker/font_layout.cpp - glyph placement for the host's text
// rules. The host advances a font-file glyph by its stored width + 1 and a
// descriptor glyph by its cell width, so those widths carry the font's
// advances; ink outside them is clipped and counted.
#include "tools/font_baker/font_layout.h"

#include <algorithm>

namespace zyn::baker {

namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;

uint64_t InkSum(const RasterGlyph& ink) {
    uint64_t sum = 0;
    for (uint8_t alpha : ink.coverage) sum += alpha;
    return sum;
}

// Left edge, relative to the pen, of the width columns of ink that keep the
// most coverage.
int32_t BestWindow(const RasterGlyph& ink, int32_t width) {
    std::vector<uint32_t> columnSum(ink.width, 0);
    for (int32_t y = 0; y < ink.rows; ++y)
        for (int32_t x = 0; x < ink.width; ++x)
            columnSum[x] += ink.coverage[static_cast<size_t>(y) * ink.width + x];
    uint64_t best = 0;
    int32_t bestStart = 0;
    for (int32_t start = 0; start + width <= ink.width; ++start) {
        uint64_t kept = 0;
        for (int32_t x = start; x < start + width; ++x) kept += columnSum[x];
        if (kept > best) {
            best = kept;
            bestStart = start;
        }
    }
    return ink.left + bestStart;
}

// Font file glyph: surface width advance - 1, the ink at its own left edge
// when it fits, otherwise the best-covered columns of it.
GlyphEntry FileGlyph(const RasterFont& font, const RasterGlyph& ink, LayoutReport* report) {
    GlyphEntry entry;
    if (!ink.defined) return entry;
    const int32_t advance = std::max(ink.advance, 1);
    const int32_t width = advance - 1;
    entry.advanceHint = static_cast<int16_t>(advance);
    entry.width = static_cast<uint16_t>(width);
    if (width == 0 || ink.rows == 0 || ink.width == 0) return entry;

    int32_t xOffset = ink.left;
    if (ink.width > width) {
        xOffset = BestWindow(ink, width);
        ++report->clippedGlyphs;
    }
    entry.xOffset = static_cast<int16_t>(xOffset);
    entry.yOffset = static_cast<int16_t>(font.ascender - ink.top);
    entry.height = static_cast<uint16_t>(ink.rows);
    entry.pixels.assign(static_cast<size_t>(width) * ink.rows, kWhite);
    uint64_t kept = 0;
    for (int32_t y = 0; y < ink.rows; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t inkX = x + xOffset - ink.left;
            if (inkX < 0 || inkX >= ink.width) continue;
            const uint32_t alpha = ink.coverage[static_cast<size_t>(y) * ink.width + inkX];
            entry.pixels[static_cast<size_t>(y) * width + x] = kWhite | (alpha << 24);
            kept += alpha;
        }
    }
    report->inkClipped += InkSum(ink) - kept;
    return entry;
}

// Descriptor cells have no offsets: each is the advance wide (undefined codes
// one pixel) and the font's height tall, baseline at the ascender.
int32_t CellWidth(const RasterGlyph& ink) { return ink.defined ? std::max(ink.advance, 1) : 1; }

}  // namespace

FontFileContents LayoutFontFile(const RasterFont& font, const std::string& description,
                                LayoutReport* report) {
    LayoutReport unused;
    if (!report) report = &unused;
    FontFileContents file;
    file.version = 2;
    file.description = description;
    file.baseline = font.ascender;
    file.height = font.ascender + font.descender;
    file.lineStep = font.lineStep;
    file.charMap = IdentityCharMap();
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        file.glyphs[code] = FileGlyph(font, font.glyphs[code], report);
        report->inkTotal += InkSum(font.glyphs[code]);
    }
    return file;
}

MarkerSheet LayoutMarkerSheet(const RasterFont& font, LayoutReport* report) {
    LayoutReport unused;
    if (!report) report = &unused;
    MarkerSheet sheet;
    const int32_t cellHeight = font.ascender + font.descender;
    // The marker row lies below the glyphs so that no ink can pass for a marker.
    sheet.height = cellHeight + 1;
    sheet.width = 1;
    for (int code = sheet.firstCode; code <= sheet.lastCode; ++code)
        sheet.width += CellWidth(font.glyphs[code]) + 1;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);

    auto pixel = [&](int32_t x, int32_t y) {
        return &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
    };
    auto mark = [&](int32_t x) {
        uint8_t* p = pixel(x, sheet.height - 1);
        p[0] = p[1] = p[2] = p[3] = 255;
    };

    int32_t cellLeft = 1;
    mark(0);
    for (int code = sheet.firstCode; code <= sheet.lastCode; ++code) {
        const RasterGlyph& ink = font.glyphs[code];
        const int32_t cellWidth = CellWidth(ink);
        report->inkTotal += InkSum(ink);
        bool clipped = false;
        for (int32_t y = 0; y < ink.rows; ++y) {
            const int32_t cellY = font.ascender - ink.top + y;
            for (int32_t x = 0; x < ink.width; ++x) {
                const uint8_t alpha = ink.coverage[static_cast<size_t>(y) * ink.width + x];
                if (alpha == 0) continue;
                const int32_t cellX = ink.left + x;
                if (cellX < 0 || cellX >= cellWidth || cellY < 0 || cellY >= cellHeight) {
                    clipped = true;
                    report->inkClipped += alpha;
                    continue;
                }
                uint8_t* p = pixel(cellLeft + cellX, cellY);
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha;
            }
        }
        if (clipped) ++report->clippedGlyphs;
        cellLeft += cellWidth;
        mark(cellLeft);
        ++cellLeft;
    }
    return sheet;
}

std::string DescriptorText(const std::string& imagePath, const MarkerSheet& sheet) {
    return imagePath + "\r\n" + std::to_string(sheet.firstCode) + "\r\n" +
           std::to_string(sheet.lastCode) + "\r\n";
}

}  // namespace zyn::baker
