// tools/font_baker/glyph_raster.cpp - FreeType rendering of codes 32..255.
// Latin-1 codes equal their Unicode code points, so the Unicode charmap
// serves them directly. Hinted metrics keep advances on whole pixels.
#include "tools/font_baker/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cstdio>

namespace zyn::baker {

namespace {

// Loads a font with FreeType and fills a RasterFont with whole-pixel metrics and one coverage
// bitmap per code. RasterizeFont checks the size and path, opens library and face, then loads,
// renders and copies each glyph through CopyCoverage before the next load reuses FreeType's glyph
// slot. The caller's RasterFont is reset only once the face is open and sized, so earlier failures
// leave it unchanged. FreeType metrics count 64 units to the pixel, and Round26_6 rounds halves
// up: 95 gives 1, 96 gives 2.
int32_t Round26_6(FT_Pos v) { return static_cast<int32_t>((v + 32) >> 6); }

// Copies any FreeType bitmap as 8-bit coverage rows from the top.
bool CopyCoverage(FT_Library library, const FT_Bitmap& source, RasterGlyph* glyph) {
    // The conversion allocates this bitmap's buffer, so it must be initialized first and released
    // on both ways out.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    if (FT_Bitmap_Convert(library, &source, &gray, 1) != 0) {
        FT_Bitmap_Done(library, &gray);
        return false;
    }
    const int32_t width = static_cast<int32_t>(gray.width);
    const int32_t rows = static_cast<int32_t>(gray.rows);
    // Converted pixels run from 0 to num_grays - 1. With 256 grays the divisor is 255 and values
    // stay as they are; with 2 grays it is 1, so a set pixel becomes 255. The fallback of 1 keeps
    // the divisor above zero.
    const int levels = gray.num_grays > 1 ? gray.num_grays - 1 : 1;
    const int32_t pitch = gray.pitch < 0 ? -gray.pitch : gray.pitch;
    glyph->width = width;
    glyph->rows = rows;
    glyph->coverage.assign(static_cast<size_t>(width) * rows, 0);
    for (int32_t y = 0; y < rows; ++y) {
        // A negative pitch stores the rows bottom-up.
        const int32_t memoryRow = gray.pitch < 0 ? rows - 1 - y : y;
        const unsigned char* row = gray.buffer + static_cast<size_t>(memoryRow) * pitch;
        for (int32_t x = 0; x < width; ++x)
            glyph->coverage[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(row[x] * 255 / levels);
    }
    FT_Bitmap_Done(library, &gray);
    return true;
}

}  // namespace

bool RasterizeFont(const std::string& path, int pixelSize, RasterFont* out, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (pixelSize < kMinPixelSize || pixelSize > kMaxPixelSize)
        return fail("pixel size " + std::to_string(pixelSize) + " is outside " +
                    std::to_string(kMinPixelSize) + ".." + std::to_string(kMaxPixelSize));
    // Opening the file here first lets a missing path get its own message, apart from a file that
    // is no font.
    if (FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        return fail("font '" + path + "' not found or not readable");
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return fail("FreeType could not start");
    FT_Face face = nullptr;
    bool ok = false;
    // The result of fail is dropped in these branches: ok is still false, and control must reach
    // the cleanup below.
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        fail("'" + path + "' is not a font FreeType can read");
    } else if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        fail("'" + path + "' has no size " + std::to_string(pixelSize) + " px");
    } else {
        // Fonts without a Unicode map keep their default one.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        *out = RasterFont{};
        out->family = face->family_name ? face->family_name : "";
        out->style = face->style_name ? face->style_name : "";
        out->pixelSize = pixelSize;
        out->ascender = Round26_6(face->size->metrics.ascender);
        // FreeType gives the descender as negative below the baseline; -256 units round to -4 and
        // are stored as 4.
        out->descender = -Round26_6(face->size->metrics.descender);
        out->lineStep = Round26_6(face->size->metrics.height);
        ok = true;
        for (int code = kFirstCode; code <= kLastCode && ok; ++code) {
            const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
            // Index 0 means the font has no glyph for the code, so the entry keeps defined ==
            // false.
            if (index == 0) continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
                continue;  // an unrenderable glyph stays undefined
            }
            const FT_GlyphSlot slot = face->glyph;
            RasterGlyph& glyph = out->glyphs[code];
            glyph.defined = true;
            glyph.advance = Round26_6(slot->advance.x);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            if (!CopyCoverage(library, slot->bitmap, &glyph))
                ok = fail("glyph " + std::to_string(code) + " could not be converted");
        }
    }
    // The face belongs to the library and goes first; it is null when opening failed.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace zyn::baker
