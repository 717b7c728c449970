// tools/font_baker/font_layout.h - turns rendered glyphs into what the host
// reads: a version 2 font file, or a marker sheet for a font descriptor.
// Pure functions; the host's rules they follow are noted in the .cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/font_baker/font_file_writer.h"
#include "tools/font_baker/glyph_raster.h"

namespace zyn::baker {

struct LayoutReport {
    int clippedGlyphs = 0;    // glyphs whose ink was wider than their cell
    uint64_t inkTotal = 0;    // sum of all coverage
    uint64_t inkClipped = 0;  // coverage that did not fit
};

FontFileContents LayoutFontFile(const RasterFont& font, const std::string& description,
                                LayoutReport* report);

// One row of glyph cells for codes kFirstCode..kLastCode with a marker row
// below: RGBA bytes, rows from the top.
struct MarkerSheet {
    int32_t width = 0;
    int32_t height = 0;
    int firstCode = kFirstCode;
    int lastCode = kLastCode;
    std::vector<uint8_t> rgba;
};

MarkerSheet LayoutMarkerSheet(const RasterFont& font, LayoutReport* report);

// The descriptor text: image path, first code, last code, CR LF line ends.
std::string DescriptorText(const std::string& imagePath, const MarkerSheet& sheet);

}  // namespace zyn::baker
