// tools/font_baker/font_file_writer.h - encodes fonts in the host's font
// file format (versions 1 and 2). Used by the baker and by tests that need
// font files; pure functions apart from WriteFontFile's one file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn::baker {

struct GlyphEntry {
    int16_t yOffset = 0;
    int16_t xOffset = 0;      // written in version 2 only
    int16_t advanceHint = 0;  // the entry's third field; readers ignore it
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> pixels;  // width * height words 0xAARRGGBB, or empty
};

struct FontFileContents {
    int version = 2;
    std::string description;  // at most 511 bytes, no 0 byte
    int32_t baseline = 0;
    int32_t height = 0;
    int32_t lineStep = 0;
    std::array<uint8_t, 256> charMap{};
    std::array<GlyphEntry, 256> glyphs;
};

// Identity character map, as the baker writes it.
std::array<uint8_t, 256> IdentityCharMap();

// False with a message when the contents do not fit the format (bad version,
// description too long or with a 0 byte, glyph side too large, pixel count
// not width * height).
bool CheckFontFile(const FontFileContents& font, std::string* error);

// The file's bytes; call CheckFontFile first.
std::vector<uint8_t> EncodeFontFile(const FontFileContents& font);

bool WriteFontFile(const FontFileContents& font, const std::string& path, std::string* error);

}  // namespace zyn::baker
